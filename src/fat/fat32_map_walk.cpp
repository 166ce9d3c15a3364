#include "fat/fat32_map_walk.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "core/editor_state.h"
#include "disk/worker_progress.h"
#include "fat/fat32_volume.h"
#include "fat/logical_drive.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/map_progress_ids.h"

namespace kelvor {
namespace {

struct MapWalk {
  // Set by the window thread before the walk starts.
  HFILE handle = NULLHANDLE;
  BIOSPARAMETERBLOCK bpb = {};
  Fat32BootSector boot;
  unsigned rows = 0;
  unsigned columns = 0;
  // Written by the window thread, read by the walk once a run.
  std::atomic<bool> stopRequested{false};
  // Written by the walk.
  std::atomic<std::uint32_t> clustersRead{0};
  std::atomic<bool> finished{false};
  Fat32Map map;
  // The progress window, once it shows: the walk's end ticks its clock at
  // once, so that the window closes without waiting for the next tick.
  std::atomic<HWND> window{NULLHANDLE};
};

void TickProgressClock(HWND window) { WinPostMsg(window, WM_TIMER, MPFROMSHORT(kProgressTimer), MPVOID); }

void Walk(MapWalk& walk) {
  Fat32FatRuns reader(walk.handle, walk.bpb, walk.boot);
  walk.map = ClassifyFat32Map(walk.boot.clusterCount, walk.rows, walk.columns, std::ref(reader),
                              [&walk](std::uint32_t done, std::uint32_t) {
                                walk.clustersRead.store(done);
                                return !walk.stopRequested.load();
                              });
  walk.finished.store(true);
  // A window that shows after this sees the walk finished itself.
  if (const HWND window = walk.window.load(); window != NULLHANDLE) TickProgressClock(window);
}

void APIENTRY MapWorker(ULONG) { Walk(*static_cast<MapWalk*>(editor.handedMapWalk)); }

void ShowClustersRead(HWND dialog, MapWalk& walk, std::uint32_t& shown) {
  if (walk.window.exchange(dialog) == NULLHANDLE && walk.finished.load()) TickProgressClock(dialog);
  const std::uint32_t read = walk.clustersRead.load();
  if (read == shown && read != 0) return;
  shown = read;
  char line[96];
  std::snprintf(line, sizeof line, "Reading the FAT of drive %c:  %lu of %lu clusters", editor.driveSpec[0],
                static_cast<unsigned long>(read), static_cast<unsigned long>(walk.boot.clusterCount));
  WinSetDlgItemText(dialog, ID_MAP_PROGRESS_LINE, line);
}

// The walk on a worker while the progress window shows; false when it was
// stopped or the worker could not start.
bool WalkWithProgress(MapWalk& walk) {
  TID thread = 0;
  editor.handedMapWalk = &walk;
  const APIRET rc = StartWorkerThread(thread, MapWorker, 0);
  if (rc != NO_ERROR) {
    editor.handedMapWalk = nullptr;
    ReportSystemError(rc, kLocationMapWorkerStart, editor.frameWindow);
    return false;
  }
  std::uint32_t shown = 0;
  WorkerWatch watch = {[&walk] { return walk.finished.load(); },
                       [&walk, &shown](HWND dialog) { ShowClustersRead(dialog, walk, shown); },
                       [&walk] { walk.stopRequested.store(true); }};
  ForgetWindowError();
  const ULONG result = WinDlgBox(HWND_DESKTOP, editor.frameWindow, WorkerProgressProcedure, NULLHANDLE,
                                 IDD_MAP_PROGRESS, &watch);
  if (result == DID_ERROR) ReportWindowError(kLocationMapProgressDialog, editor.frameWindow);
  // However the window ended, the walk ends now, and only then is its map read.
  if (result != DID_OK) walk.stopRequested.store(true);
  DosWaitThread(&thread, DCWW_WAIT);
  editor.handedMapWalk = nullptr;
  return !walk.map.stopped;
}

}  // namespace

std::optional<Fat32Map> WalkFat32Map(unsigned rows, unsigned columns) {
  MapWalk walk;
  walk.bpb = editor.fatVolume.bpb;
  walk.boot = editor.fatVolume.fat32.boot;
  walk.rows = rows;
  walk.columns = columns;
  const APIRET rc = OpenDrive(false, walk.handle);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationMapDriveOpen, editor.frameWindow);
    return std::nullopt;
  }
  bool whole = true;
  if (walk.boot.clusterCount > kFat32MapWindowClusters) {
    whole = WalkWithProgress(walk);
  } else {
    Walk(walk);
  }
  DosClose(walk.handle);
  if (!whole) return std::nullopt;
  return std::move(walk.map);
}

}  // namespace kelvor
