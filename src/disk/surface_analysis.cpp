#include "disk/surface_analysis.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "disk/physical_disk.h"
#include "core/sector_location.h"
#include "core/text_window.h"
#include "disk/track_layout.h"
#include "disk/worker_progress.h"
#include "messages/check_range.h"
#include "messages/entry_numbers.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/surface_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

using SurfaceFlag = std::remove_reference_t<decltype(editor.surfaceBusy[0])>;


// The track buffer starts on a page, as dd's buffers do, so that the
// system's copy of a track into it runs as fast as dd's.
constexpr std::align_val_t kTrackBufferAlignment{4096};

// The progress line follows the worker on the window's clock
// (disk/worker_progress.h). Posted by the worker after its last track: the line shows that track now.
constexpr ULONG kShowLastTrack = WM_USER + 1;

// A track as the worker publishes it: cylinder << 16 | head. No head reaches
// 65535, so kNoTrack names none: nothing read yet.
constexpr std::uint32_t kNoTrack = 0xFFFFFFFF;

// The analysis record: made by the window thread, handed to the worker, and
// shared with the two dialogs. The fields both threads touch are atomic; the
// record is freed by whichever of the worker and the progress window ends
// last.
struct SurfaceRecord {
  char kind = 'A';  // 'A' a diskette, '0' a hard disk
  unsigned char* trackBuffer = nullptr;
  USHORT firstCylinder = 0;
  std::atomic<USHORT> lastCylinder{0};
  std::atomic<USHORT> currentCylinder{0};
  std::atomic<std::uint32_t> trackInProgress{kNoTrack};  // written by the worker
  std::uint32_t shownTrack = kNoTrack;                    // the progress window's line (window thread)
  std::atomic<ULONG> running{0};
  USHORT cylinders = 0;
  ULONG totalSectors = 0;  // the medium's end: no track at or past it is read
  USHORT heads = 0;
  USHORT sectorsPerTrack = 0;
  USHORT sectorSize = 512;  // checked under Options when the analysis starts
  TID threadId = 0;
  HFILE handle = 0;  // the DASD handle of a diskette
  char targetName[3] = {0, 0, 0};
  std::atomic<HWND> progressWindow{NULLHANDLE};
  // Set once the progress window exists (or could not be made), so that the
  // worker writes no line before there is a window to hold it.
  std::atomic<bool> windowReady{false};
  HAB anchorBlock = NULLHANDLE;
  HMQ messageQueue = NULLHANDLE;
  SurfaceFlag* runningFlags = nullptr;
  HWND owner = NULLHANDLE;
  EditorMode* mode = nullptr;
  std::atomic<int> holders{2};  // the worker and the progress window
};

// The records handed to workers, by target: a thread's one parameter is a
// 32-bit number, too narrow for a pointer.
std::atomic<SurfaceRecord*> handedRecords[kSurfaceTargets];

// Turns the record back into its index in surfaceBusy, so targetName must be filled in before the
// call. Disk digit "3" gives 2, and the mask keeps a disk index within 0 to 3; a diskette letter
// other than B counts as A.
unsigned TargetOf(const SurfaceRecord& record) {
  if (record.kind == '0') return static_cast<unsigned>(record.targetName[0] - '1') & 3;
  return record.targetName[0] == 'B' ? kSurfaceDisketteB : kSurfaceDisketteA;
}

void Beep(ULONG frequency, ULONG duration) { DosBeep(frequency, duration); }

// fetch_sub returns the count before the subtraction: the first caller sees 2 and leaves the
// record alone, the second sees 1 and deletes it.
void ReleaseRecord(SurfaceRecord* record) {
  if (record->holders.fetch_sub(1) == 1) delete record;
}

// The flag of the record's own target: disk digit "1"-"4" or letter A/B.
void ClearRunningFlag(SurfaceRecord* record) { record->runningFlags[TargetOf(*record)] = 0; }

// The workers that still use the program's state, so that the shutdown can
// stop them and wait for them before anything they use goes. A record is
// listed from before its worker starts until the worker's last use of it.
struct ActiveWorkers {
  std::mutex mutex;
  std::condition_variable left;
  std::vector<SurfaceRecord*> records;
};
ActiveWorkers& Workers() {
  static ActiveWorkers workers;
  return workers;
}
// Every worker started and perhaps not yet ended (window thread only).
std::vector<TID> startedWorkers;

void ListWorker(SurfaceRecord* record) {
  ActiveWorkers& workers = Workers();
  std::lock_guard<std::mutex> guard(workers.mutex);
  workers.records.push_back(record);
}

void UnlistWorker(SurfaceRecord* record) {
  ActiveWorkers& workers = Workers();
  std::lock_guard<std::mutex> guard(workers.mutex);
  std::erase(workers.records, record);
  workers.left.notify_all();
}

// The worker ends after the track it reads: no further cylinder is read.
void RequestStop(SurfaceRecord* record) {
  record->lastCylinder = record->currentCylinder.load();
  record->running = 0;
}

void ForgetEndedWorkers() {
  std::erase_if(startedWorkers, [](TID thread) {
    TID asked = thread;
    return DosWaitThread(&asked, DCWW_NOWAIT) != ERROR_THREAD_NOT_TERMINATED;
  });
}

// The value is stored before the wake-up because the waiting worker checks it again. A repeated
// call does no harm, which StartSurfaceAnalysis relies on once the dialog has ended.
void MarkWindowReady(SurfaceRecord* record) {
  record->windowReady = true;
  record->windowReady.notify_all();
}

// Checks a cylinder field against 0 ... cylinders - 1 and reads it.
bool ReadCylinderField(HWND dialog, ULONG field, const SurfaceRecord& record, USHORT& value) {
  if (!CheckRange(dialog, field, 0, record.cylinders - 1u)) return false;
  char text[kEntryTextRoom];
  ReadEntryText(dialog, field, text);
  value = ReadWordEntry(text);
  return true;
}

MRESULT EXPENTRY RangeProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  auto* record = static_cast<SurfaceRecord*>(WinQueryWindowPtr(dialog, QWL_USER));
  switch (message) {
    case WM_INITDLG: {
      record = static_cast<SurfaceRecord*>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(dialog, QWL_USER, record);
      WinSetWindowText(dialog, textTable[kTextSurfaceTitle]);
      if (!WinSetDlgItemText(dialog, DID_OK, textTable[kTextContinue])) {
        ReportWindowError(kLocationSurfaceOkText, dialog);
      }
      if (!WinSetDlgItemText(dialog, ID_SURFACE_FROM, "0")) ReportWindowError(kLocationSurfaceFromText, dialog);
      char text[32];
      std::snprintf(text, sizeof text, "%u", record->cylinders - 1u);
      if (!WinSetDlgItemText(dialog, ID_SURFACE_TO, text)) ReportWindowError(kLocationSurfaceToText, dialog);
      std::snprintf(text, sizeof text, "Maximum = %u", record->cylinders - 1u);
      if (!WinSetDlgItemText(dialog, ID_SURFACE_MAXIMUM, text)) ReportWindowError(kLocationSurfaceMaximumText, dialog);
      TrimSystemMenu(dialog, false);
      return MRFROMSHORT(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK: {
          USHORT last = 0;
          USHORT first = 0;
          if (!ReadCylinderField(dialog, ID_SURFACE_TO, *record, last)) return MRFROMSHORT(TRUE);
          if (!ReadCylinderField(dialog, ID_SURFACE_FROM, *record, first)) return MRFROMSHORT(TRUE);
          record->lastCylinder = last;
          record->firstCylinder = first;
          record->running = 1;
          WinDismissDlg(dialog, 0);
          return MRFROMSHORT(TRUE);
        }
        case DID_CANCEL:
          WinDismissDlg(dialog, 1);
          return MRFROMSHORT(TRUE);
        default:
          return MRFROMSHORT(TRUE);
      }
    case WM_CLOSE:
      WinDismissDlg(dialog, 1);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// The button, Cancel or closing: the worker stops after the track it reads.
void StopFromProgressWindow(HWND dialog, SurfaceRecord* record) {
  RequestStop(record);
  ClearRunningFlag(record);
  record->progressWindow = NULLHANDLE;
  WinDismissDlg(dialog, 0);
}

// The progress line names the track the worker reads, when it has changed.
void ShowTrackInProgress(HWND dialog, SurfaceRecord* record) {
  const std::uint32_t track = record->trackInProgress.load(std::memory_order_acquire);
  if (track == kNoTrack || track == record->shownTrack) return;
  record->shownTrack = track;
  const bool disk = record->kind == '0';
  const char name = disk ? static_cast<char>(record->targetName[0] - 1) : record->targetName[0];
  char line[64];
  std::snprintf(line, sizeof line, "Disk %c, Track = %d, Head = %d ", name, static_cast<int>(track >> 16),
                static_cast<int>(track & 0xFFFF));
  WinSetDlgItemText(dialog, ID_SURFACE_PROGRESS_LINE, line);
}

MRESULT EXPENTRY ProgressProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  auto* record = static_cast<SurfaceRecord*>(WinQueryWindowPtr(dialog, QWL_USER));
  switch (message) {
    case WM_INITDLG: {
      const MRESULT result = WinDefDlgProc(dialog, message, mp1, mp2);
      record = static_cast<SurfaceRecord*>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(dialog, QWL_USER, record);
      WinSendMsg(dialog, WM_SETICON, MPFROMLONG(editor.programIcon), MPVOID);
      WinSetWindowText(dialog, textTable[kTextSurfaceTitle]);
      if (!WinSetDlgItemText(dialog, DID_OK, textTable[kTextStopAnalysis])) {
        ReportWindowError(kLocationSurfaceStopText, dialog);
      }
      record->progressWindow = dialog;
      // Staggered by the worker's thread number, and always on the screen.
      const LONG step = static_cast<LONG>((record->threadId + 8) % 10);
      const LONG x = step * WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 10;
      const LONG y = step * WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 10;
      if (!WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_SHOW | SWP_MOVE)) {
        ReportWindowError(kLocationSurfacePlacing, dialog);
      }
      TrimSystemMenu(dialog, false);
      StartProgressTimer(dialog);
      MarkWindowReady(record);
      return result;
    }
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) != kProgressTimer) return WinDefDlgProc(dialog, message, mp1, mp2);
      ShowTrackInProgress(dialog, record);
      return MRFROMSHORT(0);
    case kShowLastTrack:
      ShowTrackInProgress(dialog, record);
      StopProgressTimer(dialog);
      return MRFROMSHORT(0);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
        case DID_CANCEL:
          StopFromProgressWindow(dialog, record);
          return MRFROMSHORT(TRUE);
        default:
          return MRFROMSHORT(TRUE);
      }
    case WM_CLOSE:
      StopFromProgressWindow(dialog, record);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// The worker's error lines go to the progress window while it is open, each
// in turn, waited for: none is lost or overtaken.
void AppendErrorLine(SurfaceRecord* record, const char* line) {
  const HWND window = record->progressWindow.load();
  if (window == NULLHANDLE) return;
  WinSendDlgItemMsg(window, ID_SURFACE_ERROR_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line));
}

// Reads the record's cylinder range track by track.
void ReadTracks(SurfaceRecord* record, USHORT physicalHandle, TrackLayoutPacket& packet, ULONG dataLength) {
  const bool disk = record->kind == '0';
  // The loop counter is wider than a cylinder number, so that a last
  // cylinder of 65535 still ends the loop.
  for (ULONG cylinder = record->firstCylinder; cylinder <= record->lastCylinder.load(); ++cylinder) {
    record->currentCylinder = static_cast<USHORT>(cylinder);
    for (USHORT head = 0; head < record->heads; ++head) {
      // A track past the medium's end is not read (nor listed); the last,
      // partial track is read for the sectors it has.
      const unsigned long long trackStart =
          (static_cast<unsigned long long>(cylinder) * record->heads + head) * record->sectorsPerTrack;
      if (trackStart >= record->totalSectors) break;
      const unsigned long long left = record->totalSectors - trackStart;
      const USHORT sectors = left < record->sectorsPerTrack ? static_cast<USHORT>(left) : record->sectorsPerTrack;
      record->trackInProgress.store(static_cast<std::uint32_t>(cylinder << 16 | head), std::memory_order_release);
      SetTrackLayoutHeader(packet, 0, TrackPosition{static_cast<USHORT>(cylinder), head, 0}, sectors);
      ULONG parameterLength = TrackLayoutLength(packet);
      const ULONG trackLength =
          sectors == record->sectorsPerTrack ? dataLength : dataLength / record->sectorsPerTrack * sectors;
      ULONG length = trackLength;
      const APIRET rc =
          disk ? DosDevIOCtl(physicalHandle, IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet.bytes,
                             TrackLayoutLength(packet), &parameterLength, record->trackBuffer, trackLength, &length)
               : DosDevIOCtl(record->handle, IOCTL_DISK, DSK_READTRACK, packet.bytes, TrackLayoutLength(packet),
                             &parameterLength, record->trackBuffer, trackLength, &length);
      if (rc != NO_ERROR) {
        Beep(100, 100);
        if (rc == ERROR_CRC || rc == ERROR_SECTOR_NOT_FOUND || rc == ERROR_GEN_FAILURE) {
          char line[32];
          std::snprintf(line, sizeof line, "C=%d H=%d", static_cast<int>(cylinder), head);
          AppendErrorLine(record, line);
        } else {
          ReportSystemError(rc, disk ? kLocationSurfaceDiskRead : kLocationSurfaceDisketteRead, record->owner);
        }
      }
      if (record->running.load() == 0) break;
    }
  }
  // The line that stays is the last track read. Posted after every error
  // line was sent, so that it comes after them; the worker does not wait.
  const HWND window = record->progressWindow.load();
  if (window != NULLHANDLE) WinPostMsg(window, kShowLastTrack, MPVOID, MPVOID);
}

void APIENTRY SurfaceWorker(ULONG parameter) {
  SurfaceRecord* record = handedRecords[parameter % kSurfaceTargets].exchange(nullptr);
  if (record == nullptr) return;
  record->anchorBlock = WinInitialize(0);
  record->messageQueue = WinCreateMsgQueue(record->anchorBlock, 0);
  record->windowReady.wait(false);

  const bool disk = record->kind == '0';
  USHORT physicalHandle = 0;
  bool handleOpen = false;
  TrackLayoutPacket packet = BuildTrackLayout(record->sectorsPerTrack, record->sectorSize);
  // The buffer holds a whole track of the sector size the table asks for.
  const ULONG dataLength = static_cast<ULONG>(record->sectorsPerTrack) * TrackLayoutSectorSize(packet);
  if (packet.bytes != nullptr) {
    record->trackBuffer = new (kTrackBufferAlignment, std::nothrow) unsigned char[dataLength];
  }
  if (packet.bytes != nullptr && record->trackBuffer == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationSurfaceTrackMemory, record->owner);
  }
  if (record->trackBuffer != nullptr && disk) {
    const APIRET rc = DosPhysicalDisk(INFO_GETIOCTLHANDLE, &physicalHandle, sizeof physicalHandle,
                                      record->targetName, sizeof record->targetName);
    if (rc != NO_ERROR) {
      ReportSystemError(rc, kLocationSurfaceDiskHandle, record->owner);
    } else {
      handleOpen = true;
    }
  }
  if (record->trackBuffer != nullptr && (handleOpen || !disk)) {
    ReadTracks(record, physicalHandle, packet, dataLength);
  }
  if (handleOpen) {
    const APIRET rc = DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &physicalHandle, sizeof physicalHandle);
    if (rc != NO_ERROR) ReportSystemError(rc, kLocationSurfaceDisketteRead, record->owner);
  }
  if (!disk) DosClose(record->handle);
  FreeTrackLayout(packet);

  ClearRunningFlag(record);
  WinDestroyMsgQueue(record->messageQueue);
  WinTerminate(record->anchorBlock);
  ::operator delete[](record->trackBuffer, kTrackBufferAlignment);
  record->trackBuffer = nullptr;
  UnlistWorker(record);
  ReleaseRecord(record);
}

// Ends a start that did not reach the worker: flag cleared, record freed.
void AbandonStart(SurfaceRecord* record) {
  // This path ignores the holder count, so it is only for a record that no worker has received.
  // The flag goes first because its index comes from the record. An open diskette handle is not
  // closed here; the caller does that beforehand.
  ClearRunningFlag(record);
  delete record;
}

// A diskette: its DASD handle and geometry. False when it cannot be opened.
bool OpenDiskette(SurfaceRecord* record) {
  editor.driveSpec[1] = ':';
  ULONG action = 0;
  const APIRET rc = DosOpen(editor.driveSpec, &record->handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                            OPEN_FLAGS_DASD | OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_NO_CACHE | OPEN_FLAGS_NOINHERIT |
                                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE,
                            nullptr);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationSurfaceDisketteOpen, editor.frameWindow);
    return false;
  }
  BYTE command = 1;
  ULONG parameterLength = sizeof command;
  BIOSPARAMETERBLOCK bpb = {};
  ULONG dataLength = sizeof bpb;
  const APIRET query = DosDevIOCtl(record->handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, sizeof command,
                                   &parameterLength, &bpb, sizeof bpb, &dataLength);
  if (query != NO_ERROR) ReportSystemError(query, kLocationVolumeBpb, editor.frameWindow);
  editor.diskGeometry.heads = bpb.cHeads;
  editor.diskGeometry.sectorsPerTrack = bpb.usSectorsPerTrack;
  const ULONG perCylinder = static_cast<ULONG>(bpb.usSectorsPerTrack) * bpb.cHeads;
  const ULONG sectors = bpb.cSectors != 0 ? bpb.cSectors : bpb.cLargeSectors;
  // A partial last cylinder counts: its tracks are read up to the end.
  const unsigned long long cylinders = perCylinder == 0 ? 0 : (sectors + 0ull + perCylinder - 1) / perCylinder;
  editor.diskGeometry.cylinders = static_cast<USHORT>(cylinders > 0xFFFF ? 0xFFFF : cylinders);
  editor.diskGeometry.totalSectors = sectors;
  return true;
}

}  // namespace

bool AnySurfaceAnalysisBusy() {
  for (const auto& flag : editor.surfaceBusy) {
    if (flag != 0) return true;
  }
  return false;
}

void AnalyseSurface(unsigned target) {
  if (AnySurfaceAnalysisBusy()) {
    Beep(100, 30);
    return;
  }
  // A disk that is not there has its item disabled; the command may come
  // another way all the same, and is refused at once.
  if (target < kSurfaceDisketteA && IsDisabled(static_cast<USHORT>(IDM_SURFACE_DISK_0 + target))) return;
  if (target >= kSurfaceDisketteA) {
    editor.mode = EditorMode::SurfaceDiskette;
    editor.driveSpec[0] = target == kSurfaceDisketteB ? 'B' : 'A';
  } else {
    editor.mode = EditorMode::SurfaceDisk;
    editor.diskSpec[0] = static_cast<char>('1' + target);
  }
  editor.surfaceBusy[target] = 1;
  StartSurfaceAnalysis();
}

void StartSurfaceAnalysis() {
  const HWND owner = editor.frameWindow;
  auto* record = new (std::nothrow) SurfaceRecord;
  if (record == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationSurfaceRecord, owner);
    for (auto& flag : editor.surfaceBusy) flag = 0;
    return;
  }
  ClearTextWindow();
  record->owner = owner;
  record->runningFlags = editor.surfaceBusy;
  record->mode = &editor.mode;
  const bool diskette = editor.mode == EditorMode::SurfaceDiskette;
  if (diskette) {
    record->kind = 'A';
    record->targetName[0] = editor.driveSpec[0];
    record->targetName[1] = ':';
    if (!OpenDiskette(record)) {
      AbandonStart(record);
      return;
    }
  } else {
    record->kind = '0';
    editor.mode = EditorMode::Busy;
    editor.diskSpec[1] = ':';
    ShowPhysicalDisk();
    record->targetName[0] = editor.diskSpec[0];
    record->targetName[1] = ':';
    editor.mode = EditorMode::SurfaceDisk;
  }
  record->heads = editor.diskGeometry.heads;
  record->sectorsPerTrack = editor.diskGeometry.sectorsPerTrack;
  record->totalSectors = editor.diskGeometry.totalSectors;
  // The menu belongs to this thread: the worker is handed its choice.
  record->sectorSize = ChosenSectorSize();
  const DiskGeometry& geometry = editor.diskGeometry;
  record->cylinders =
      CylindersHolding(geometry.totalSectors, geometry.heads, geometry.sectorsPerTrack, geometry.cylinders);
  // A geometry without heads, sectors or cylinders has no track to read, and
  // no "To cylinder" range.
  if (record->heads == 0 || record->sectorsPerTrack == 0 || record->cylinders == 0) {
    ReportZeroGeometry(kLocationSurfaceRecord, owner);
    if (diskette) DosClose(record->handle);
    AbandonStart(record);
    editor.mode = EditorMode::Idle;
    return;
  }

  if (WinDlgBox(HWND_DESKTOP, owner, RangeProcedure, NULLHANDLE, IDD_SURFACE_RANGE, record) != 0) {
    if (diskette) DosClose(record->handle);
    AbandonStart(record);
    editor.mode = EditorMode::Idle;
    return;
  }
  if (!diskette) {
    editor.mode = EditorMode::Idle;
    ShowPhysicalDisk();
  }

  TID thread = 0;
  const unsigned target = TargetOf(*record);
  handedRecords[target] = record;
  ListWorker(record);
  const APIRET rc = StartWorkerThread(thread, SurfaceWorker, target);
  if (rc != NO_ERROR) {
    handedRecords[target] = nullptr;
    UnlistWorker(record);
    ReportSystemError(rc, kLocationSurfaceWorkerStart, owner);
    if (diskette) DosClose(record->handle);
    AbandonStart(record);
    return;
  }
  record->threadId = thread;
  ForgetEndedWorkers();
  startedWorkers.push_back(thread);

  // The window stays open while the user goes on working in the editor: the
  // calls made meanwhile are not the dialog's, nor is a close at the end of
  // the program, which ends the dialog as cancelled. Only a dialog that could
  // not be run is reported, with the error of that failure alone.
  ForgetWindowError();
  if (WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ProgressProcedure, NULLHANDLE, IDD_SURFACE_PROGRESS, record) ==
      DID_ERROR) {
    ReportWindowError(kLocationSurfaceProgressDialog, owner);
  }
  // The window is gone, also when a quit message ended it while the worker
  // still read: no line goes to it any more, and with no window to stop it
  // the worker stops now, as if the window had been closed.
  record->progressWindow = NULLHANDLE;
  RequestStop(record);
  ClearRunningFlag(record);
  // The worker may wait for a window that could not be made.
  MarkWindowReady(record);
  ReleaseRecord(record);
}

void StopSurfaceAnalyses() {
  ActiveWorkers& workers = Workers();
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(workers.mutex);
      for (SurfaceRecord* record : workers.records) RequestStop(record);
      if (workers.records.empty()) break;
      workers.left.wait_for(guard, std::chrono::milliseconds(5));
    }
    // A worker's last lines, beeps and reports are calls to this thread:
    // served while waiting.
    QMSG message;
    WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
  }
  // Nothing of the program is used any more; the threads themselves end now.
  for (TID thread : startedWorkers) DosWaitThread(&thread, DCWW_WAIT);
  startedWorkers.clear();
}

}  // namespace kelvor
