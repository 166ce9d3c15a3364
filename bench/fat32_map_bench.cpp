// The map of a 32 GiB FAT32 volume, against dd reading the bytes of its FAT:
//
//   BM_Fat32MapVsDd           each iteration maps the volume once and reads
//                             its FAT once with the dd program, in turn
//                             (`dd if=IMAGE of=/dev/null bs=1M
//                             iflag=skip_bytes,count_bytes skip=<the FAT's
//                             first byte> count=<one FAT's bytes>`, run as a
//                             process). The map is Map > Drive T in this
//                             process, timed from the command to the drawn
//                             map (the volume information panel that follows
//                             it is answered at once and not counted): the
//                             survey, the FAT32 facts, the FAT copy's step,
//                             the walk of the FAT with its progress window and
//                             worker, and the cells written. Medians: map_ms,
//                             dd_ms, and map_vs_dd, the map's time over dd's
//                             (1 = as fast). The cells drawn are checked
//                             against the map classified from the FAT the
//                             benchmark wrote; used_cells, free_cells and
//                             bad_cells count them.
//   BM_Fat32MapPeakMemory     the real program (`kelvor --script`) maps the
//                             volume (`answer 6126 wait 60000 show` holds the
//                             script until the map is drawn) and quits; the
//                             same script without the map runs alternately
//                             with it. Medians of the largest resident set of
//                             each, as kelvor_peak_rss reads it from wait4:
//                             peak_rss_mb and start_only_rss_mb.
//
//   BM_Fat32SectorStep        Edit > Volume > Drive T, then the next sector
//                             of the volume again and again (a key press of
//                             Page Down): each step reads the volume's sector
//                             and surveys the volume as the editor does. The
//                             time of one step; the whole FAT is not read
//                             again by a step.
//
// The volume: `mkfs.fat -F 32` of a sparse 32 GiB image, with the cluster
// size mkfs.fat chooses for that size (16 KiB: 2,096,126 clusters, a FAT of
// 8 MiB), and both FATs then written by the benchmark from a fixed seed:
// runs of 1 to 2048 clusters, about three fifths of them chains, the rest
// free, one in 32 free with a bad cluster first (the map's bad cells). Not a
// consistent file system (no directory entries name the chains), but a FAT
// whose map has every kind of cell. The image lies in the page cache (one
// untimed run of both before the first iteration).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_media.h"
#include "core/editor_state.h"
#include "core/fat32_map_cells.h"
#include "core/presentation_space.h"
#include "fat/leave_map.h"
#include "fat/volume_map.h"
#include "fat/volume_map_cells.h"
#include "fat/volume_navigation.h"
#include "os2.h"
#include "os2/pm/pm_seams.h"
#include "program_run.h"
#include "program_window.h"
#include "resources/map_progress_ids.h"
#include "resources/resource_ids.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kDrive = 'T';
constexpr std::uint64_t kVolumeKib = 32ull * 1024 * 1024;  // 32 GiB

std::uint32_t Le(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// Runs a program with its output thrown away; true when it exits with 0.
bool RunQuietly(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The volume image, made by mkfs.fat and given its FAT by the benchmark, as
// drive T beside the bench media for as long as the object lives.
class Fat32Volume {
 public:
  Fat32Volume() : medium_("kelvor-fat32-map-bench") {
    if (medium_.Folder().empty()) return;
    image_ = (medium_.Folder() / "fat32.img").string();
    if (!RunQuietly({"mkfs.fat", "-F", "32", "--invariant", "-i", "4B564D42", "-n", "MAPBENCH", "-C", image_,
                     std::to_string(kVolumeKib)})) {
      return;
    }
    if (!WriteFats()) return;
    medium_.Add(std::string("drive ") + kDrive + "=" + image_);
    ready_ = true;
  }
  Fat32Volume(const Fat32Volume&) = delete;
  Fat32Volume& operator=(const Fat32Volume&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Image() const { return image_; }
  const fs::path& Folder() const { return medium_.Folder(); }
  std::uint64_t FatOffset() const { return fatOffset_; }
  std::uint64_t FatBytes() const { return std::uint64_t{fat_.size()} * 4; }
  std::uint32_t ClusterCount() const { return clusterCount_; }
  const std::vector<std::uint32_t>& Fat() const { return fat_; }

 private:
  bool WriteFats() {
    const int fd = open(image_.c_str(), O_RDWR);
    if (fd < 0) return false;
    unsigned char boot[512];
    bool written = pread(fd, boot, sizeof boot, 0) == static_cast<ssize_t>(sizeof boot);
    const std::uint32_t bytesPerSector = Le(boot + 11, 2);
    const std::uint32_t sectorsPerCluster = boot[13];
    const std::uint32_t reserved = Le(boot + 14, 2);
    const std::uint32_t fats = boot[16];
    const std::uint32_t total = Le(boot + 32, 4);
    const std::uint32_t sectorsPerFat = Le(boot + 36, 4);
    const std::uint64_t dataStart = reserved + std::uint64_t{fats} * sectorsPerFat;
    if (!written || bytesPerSector == 0 || sectorsPerCluster == 0 || dataStart >= total) {
      close(fd);
      return false;
    }
    clusterCount_ = static_cast<std::uint32_t>((total - dataStart) / sectorsPerCluster);
    fatOffset_ = std::uint64_t{reserved} * bytesPerSector;
    fat_.assign(std::uint64_t{sectorsPerFat} * bytesPerSector / 4, 0);
    fat_[0] = 0x0FFFFFF8;
    fat_[1] = 0x0FFFFFFF;
    fat_[2] = 0x0FFFFFFF;  // the root directory, one cluster
    std::mt19937 random(2096126);
    const std::uint64_t end = std::uint64_t{clusterCount_} + 2;
    std::uint64_t c = 3;
    while (c < end) {
      const std::uint64_t length = 1 + random() % 2048;
      const unsigned choice = random() % 32;
      for (std::uint64_t i = 0; i < length && c < end; ++i, ++c) {
        if (choice < 19) fat_[c] = i + 1 == length || c + 1 == end ? 0x0FFFFFFF : static_cast<std::uint32_t>(c + 1);
        if (choice == 19 && i == 0) fat_[c] = 0x0FFFFFF7;
      }
    }
    std::vector<unsigned char> bytes(fat_.size() * 4);
    for (std::size_t i = 0; i < fat_.size(); ++i) {
      for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(fat_[i] >> (8 * b));
    }
    for (std::uint32_t copy = 0; copy < fats && written; ++copy) {
      const off_t at = static_cast<off_t>(fatOffset_ + std::uint64_t{copy} * bytes.size());
      written = pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
    }
    return close(fd) == 0 && written;
  }

  bench::AddedMedium medium_;
  std::string image_;
  std::vector<std::uint32_t> fat_;
  std::uint64_t fatOffset_ = 0;
  std::uint32_t clusterCount_ = 0;
  bool ready_ = false;
};

// dd over one FAT's bytes: seconds, or negative when it failed.
double DdSeconds(const Fat32Volume& volume) {
  const Clock::time_point start = Clock::now();
  const bool ran = RunQuietly({"dd", "if=" + volume.Image(), "of=/dev/null", "bs=1M", "iflag=skip_bytes,count_bytes",
                               "skip=" + std::to_string(volume.FatOffset()),
                               "count=" + std::to_string(volume.FatBytes()), "status=none"});
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return ran ? seconds : -1;
}

// The cells the map should show, classified from the FAT as written.
std::vector<kelvor::MapCellKind> ExpectedCells(const Fat32Volume& volume, unsigned rows, unsigned columns) {
  const std::vector<std::uint32_t>& fat = volume.Fat();
  return kelvor::ClassifyFat32Map(volume.ClusterCount(), rows, columns,
                                  [&fat](std::uint32_t first, std::uint32_t count, std::uint32_t* into) {
                                    std::copy_n(fat.begin() + first, count, into);
                                    return count;
                                  })
      .cells;
}

struct MapRun {
  double seconds = -1;  // from the command to the drawn map
  bool progressShown = false;
  bool otherDialog = false;
};

// Map > Drive T, answered as a user would: the progress window runs until
// it closes itself, the information panel is closed at once.
MapRun MapOnce() {
  MapRun run;
  Clock::time_point drawn{};
  os2::pm::SetDialogHandler([&](HWND dialog, ULONG templateId) {
    if (templateId == kelvor::IDD_MAP_PROGRESS) {
      run.progressShown = true;
      return;
    }
    if (templateId == kelvor::IDD_PANEL) {
      drawn = Clock::now();
      WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(1), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      return;
    }
    run.otherDialog = true;  // a warning or an error: the run does not count
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  });
  const Clock::time_point start = Clock::now();
  kelvor::MapDriveCommand(static_cast<unsigned>(kDrive - 'A'));
  os2::pm::SetDialogHandler(nullptr);
  if (drawn != Clock::time_point{}) run.seconds = std::chrono::duration<double>(drawn - start).count();
  return run;
}

struct CellCounts {
  unsigned used = 0, free = 0, bad = 0;
  bool matches = true;
};

// The cells in the presentation space against the expected ones.
CellCounts CheckCells(const std::vector<kelvor::MapCellKind>& expected, unsigned rows) {
  CellCounts counts;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    BYTE cell[4] = {};
    USHORT length = sizeof cell;
    VioReadCellStr(reinterpret_cast<PCH>(cell), &length, static_cast<USHORT>(i % rows), static_cast<USHORT>(i / rows),
                   kelvor::editor.presentationSpace);
    const kelvor::MapCellKind kind = expected[i];
    if (kind == kelvor::MapCellKind::Blank) continue;
    counts.used += kind == kelvor::MapCellKind::Used;
    counts.free += kind == kelvor::MapCellKind::Free;
    counts.bad += kind == kelvor::MapCellKind::Bad;
    counts.matches = counts.matches && cell[0] == kelvor::LookOf(kind).character;
  }
  return counts;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The volume as drive T and the editor as the program has it in a window: its
// work memory and a presentation space of the screen's size, given back (with
// the mode Idle) when the object ends. Failure() names what could not be
// made, or is null.
class EditorOnVolume {
 public:
  EditorOnVolume() {
    using kelvor::editor;
    if (!volume_.Ready()) {
      failure_ = "the volume image cannot be made (mkfs.fat)";
    } else if (!bench::ProgramMenuReady()) {
      failure_ = "the window system cannot be started";
    } else if (editor.mapTextLines == nullptr && !kelvor::AllocateWorkMemory()) {
      failure_ = "no work memory";
    } else if (VioCreatePS(&space_, kelvor::kScreenRows, kelvor::kScreenColumns, FORMAT_4BYTE, 0x1F, 0) != 0) {
      failure_ = "VioCreatePS failed";
    } else {
      editor.presentationSpace = space_;
    }
  }
  ~EditorOnVolume() {
    if (space_ == NULLHANDLE) return;
    kelvor::editor.presentationSpace = NULLHANDLE;
    VioDestroyPS(space_);
    kelvor::editor.mode = kelvor::EditorMode::Idle;
  }
  EditorOnVolume(const EditorOnVolume&) = delete;
  EditorOnVolume& operator=(const EditorOnVolume&) = delete;

  const char* Failure() const { return failure_; }
  const Fat32Volume& Volume() const { return volume_; }

 private:
  Fat32Volume volume_;
  HVPS space_ = NULLHANDLE;
  const char* failure_ = nullptr;
};

void BM_Fat32MapVsDd(benchmark::State& state) {
  const EditorOnVolume on;
  if (on.Failure() != nullptr) {
    state.SkipWithError(on.Failure());
    return;
  }
  const Fat32Volume& volume = on.Volume();
  using kelvor::editor;
  editor.mode = kelvor::EditorMode::Idle;
  const unsigned rows = static_cast<unsigned>(std::min<int>(editor.visibleRows, kelvor::kScreenRows));
  const unsigned columns = static_cast<unsigned>(std::min<int>(editor.visibleColumns + 1, kelvor::kScreenColumns));
  const std::vector<kelvor::MapCellKind> expected = ExpectedCells(volume, rows, columns);
  // Into the page cache, and the first run of each not timed.
  const bool ready = DdSeconds(volume) >= 0 && MapOnce().seconds >= 0;
  kelvor::LeaveMap();
  std::vector<double> dd, map;
  CellCounts counts;
  for (auto _ : state) {
    const double ddSeconds = ready ? DdSeconds(volume) : -1;
    const MapRun run = ddSeconds < 0 ? MapRun{} : MapOnce();
    counts = CheckCells(expected, rows);
    kelvor::LeaveMap();
    if (ddSeconds < 0 || run.seconds < 0 || run.otherDialog || !run.progressShown || !counts.matches) {
      state.SkipWithError("dd failed, or the map was not drawn as the FAT holds it (without a box between)");
      break;
    }
    dd.push_back(ddSeconds);
    map.push_back(run.seconds);
    state.SetIterationTime(run.seconds);
  }
  if (map.empty()) return;
  state.counters["map_ms"] = Median(map) * 1000;
  state.counters["dd_ms"] = Median(dd) * 1000;
  state.counters["map_vs_dd"] = Median(map) / Median(dd);
  state.counters["used_cells"] = counts.used;
  state.counters["free_cells"] = counts.free;
  state.counters["bad_cells"] = counts.bad;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * volume.FatBytes()));
}
BENCHMARK(BM_Fat32MapVsDd)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Fat32SectorStep(benchmark::State& state) {
  const EditorOnVolume on;
  if (on.Failure() != nullptr) {
    state.SkipWithError(on.Failure());
    return;
  }
  using kelvor::editor;
  bool otherDialog = false;
  os2::pm::SetDialogHandler([&](HWND dialog, ULONG) {
    otherDialog = true;
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  });
  editor.driveSpec[0] = kDrive;
  editor.driveSpec[1] = ':';
  editor.driveSpec[2] = 0;
  kelvor::EditVolume();
  for (auto _ : state) {
    // Back to the volume's start before the last sector is reached.
    if (editor.volumeSector > 60000000) kelvor::GoVolumeSector(editor.fatVolume.bpb.cHiddenSectors);
    kelvor::VolumeNextSector();
  }
  os2::pm::SetDialogHandler(nullptr);
  if (otherDialog) state.SkipWithError("a box was shown while stepping");
}
BENCHMARK(BM_Fat32SectorStep)->Unit(benchmark::kMicrosecond);

// The script of one run of the real program: the map of drive T, or only the
// start and the end.
std::string WriteScript(const fs::path& folder, bool map) {
  const std::string path = (folder / (map ? "map.txt" : "start.txt")).string();
  std::ofstream out(path);
  out << "wait for idle within 10000\n";
  if (map) {
    out << "answer 6126 wait 60000 show\nanswer " << kelvor::IDD_PANEL << " press 1\ncmd "
        << kelvor::IDM_MAP_DRIVE_A + (kDrive - 'A') << "\n";
    // Exit code 3 unless the FAT was read with the progress window and the
    // panel that follows the drawn map was shown.
    out << "wait for dialog " << kelvor::IDD_MAP_PROGRESS << " within 1\nwait for dialog " << kelvor::IDD_PANEL
        << " within 1\n";
  }
  out << "quit\n";
  return path;
}

struct PeakRun {
  bool ok = false;
  double seconds = 0;
  double peakBytes = 0;
};

// The program run through kelvor_peak_rss, which reads its largest resident
// set (the benchmark's own would be counted in that of a child it spawned).
PeakRun RunMeasured(const Fat32Volume& volume, bool map) {
  const std::string figure = (volume.Folder() / "peak_rss.txt").string();
  const std::string profile = (volume.Folder() / "os2.ini").string();
  const bench::RunResult result = bench::PagingSetting::RunProgram(
      bench::BesideBenchmark("kelvor_peak_rss"),
      {figure, bench::ProgramPath(), "--script", WriteScript(volume.Folder(), map), "--profile", profile, "--drive",
       std::string(1, kDrive) + "=" + volume.Image()},
      {});
  PeakRun run;
  std::ifstream in(figure);
  long kib = 0;
  if (!result.ok || !(in >> kib) || kib <= 0) return run;
  run.ok = true;
  run.seconds = result.seconds;
  run.peakBytes = static_cast<double>(kib) * 1024.0;
  return run;
}

void BM_Fat32MapPeakMemory(benchmark::State& state) {
  Fat32Volume volume;
  if (!volume.Ready()) {
    state.SkipWithError("the volume image cannot be made (mkfs.fat)");
    return;
  }
  // The first run writes the profile and reads the image into the cache.
  if (!RunMeasured(volume, true).ok) {
    state.SkipWithError("the program did not run (are kelvor and kelvor_peak_rss built beside the benchmark?)");
    return;
  }
  std::vector<double> mapped, started;
  for (auto _ : state) {
    const PeakRun withMap = RunMeasured(volume, true);
    const PeakRun startOnly = RunMeasured(volume, false);
    if (!withMap.ok || !startOnly.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    mapped.push_back(withMap.peakBytes);
    started.push_back(startOnly.peakBytes);
    state.SetIterationTime(withMap.seconds);
  }
  state.counters["peak_rss_mb"] = Median(mapped) / (1024.0 * 1024.0);
  state.counters["start_only_rss_mb"] = Median(started) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Fat32MapPeakMemory)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
