// The surface analysis of a whole disk image against dd's reads of the same
// image with the same request size, one track:
//
//   BM_SurfaceAnalysisVsDd/MIB   each iteration reads the image of MIB MiB
//                                three times, in turn: by the dd program
//                                (`dd if=IMAGE of=/dev/null bs=<one track>`),
//                                by dd's own loop in this process (read(2) of
//                                one track after another into one page-
//                                aligned buffer: dd without its start), and
//                                by the program's surface analysis of the
//                                disk (its range dialog answered OK), timed
//                                from the moment its progress window lets
//                                the worker read to the end of the worker.
//                                The time is the analysis'. Medians:
//                                dd_ms, read_loop_ms, analysis_ms, and
//                                from_ok_ms from the OK of the range dialog
//                                (the dialogs included); speed_vs_dd and
//                                speed_vs_read_loop are the other's median
//                                over the analysis' (1 = as fast).
//
// The image lies in the page cache (one read before the first iteration), so
// the figures are those of the program, the layer and the system calls. The
// progress window is a real one: offscreen unless the environment chooses
// another platform (QT_QPA_PLATFORM=xcb with DISPLAY for an X server).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_media.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "disk/surface_analysis.h"
#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/pm/pm_seams.h"
#include "program_window.h"
#include "resources/resource_ids.h"
#include "resources/surface_ids.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvor;
using Clock = std::chrono::steady_clock;

constexpr unsigned kHeads = 16;
constexpr unsigned kSectorsPerTrack = 63;
constexpr unsigned kTrackBytes = kSectorsPerTrack * bench::kSectorBytes;
// Disk 1 (unit "2:"): disk 0 stays the other benchmarks' medium.
constexpr unsigned kTarget = 1;

// An image of `mib` MiB whose sectors carry their numbers, as disk 1 beside
// the bench media for as long as the object lives.
class AnalysedDisk {
 public:
  explicit AnalysedDisk(unsigned mib) : medium_("kelvor-surface-bench") {
    if (medium_.Folder().empty()) return;
    image_ = (medium_.Folder() / "disk1.img").string();
    const std::uint64_t sectors = std::uint64_t{mib} * 2048;
    if (!WriteImage(sectors)) return;
    const std::uint64_t cylinders = (sectors + kHeads * kSectorsPerTrack - 1) / (kHeads * kSectorsPerTrack);
    const std::string statement = "disk 1=" + image_ + ",chs=" + std::to_string(cylinders) + "/" +
                                  std::to_string(kHeads) + "/" + std::to_string(kSectorsPerTrack);
    ready_ = medium_.Add(statement) >= 2;
  }
  bool Ready() const { return ready_; }
  const std::string& Image() const { return image_; }

 private:
  bool WriteImage(std::uint64_t sectors) {
    const int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    constexpr std::uint64_t kChunkSectors = 2048;
    std::vector<unsigned char> chunk(kChunkSectors * bench::kSectorBytes, 0);
    bool written = true;
    for (std::uint64_t first = 0; first < sectors && written; first += kChunkSectors) {
      for (std::uint64_t i = 0; i < kChunkSectors; ++i) {
        const auto number = static_cast<std::uint32_t>(first + i);
        std::memcpy(chunk.data() + i * bench::kSectorBytes, &number, sizeof number);
      }
      const std::size_t length = static_cast<std::size_t>(std::min(kChunkSectors, sectors - first)) *
                                 bench::kSectorBytes;
      written = write(fd, chunk.data(), length) == static_cast<ssize_t>(length);
    }
    return close(fd) == 0 && written;
  }

  bench::AddedMedium medium_;
  std::string image_;
  bool ready_ = false;
};

// What dd if=IMAGE of=/dev/null bs=<one track> does, in this process:
// seconds, or a negative number when the image cannot be read whole.
double DdSeconds(const std::string& image) {
  const int fd = open(image.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  // dd's buffer starts on a page.
  void* buffer = std::aligned_alloc(4096, (kTrackBytes + 4095) / 4096 * 4096);
  if (buffer == nullptr) {
    close(fd);
    return -1;
  }
  const Clock::time_point start = Clock::now();
  ssize_t got = 0;
  while ((got = read(fd, buffer, kTrackBytes)) > 0) {
    benchmark::DoNotOptimize(buffer);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  close(fd);
  std::free(buffer);
  return got < 0 ? -1 : seconds;
}

// A moment's wait in a spin, that leaves the processor core to a thread
// that shares it.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

struct AnalysisTimes {
  double reading = -1;  // from the progress window's start to the worker's end
  double fromOk = -1;   // from the range dialog's OK
};

// The dd program over the image, one track a read: seconds, or a negative
// number when it cannot be run or fails.
double DdCommandSeconds(const std::string& image) {
  const std::string input = "if=" + image;
  const std::string blockSize = "bs=" + std::to_string(kTrackBytes);
  std::vector<std::string> words = {"dd", input, "of=/dev/null", blockSize, "status=none"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, "dd", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One analysis of the whole disk, answered as a user would: OK in the range
// dialog, the progress window closed once the worker has ended. Negative
// times when it did not run through, or listed a track although none is bad.
AnalysisTimes AnalyseOnce() {
  std::atomic<bool> finished{false};
  std::atomic<Clock::rep> okAt{0};
  std::atomic<Clock::rep> windowAt{0};
  std::atomic<Clock::rep> ended{0};
  std::thread watcher;
  bool clean = false;
  os2::pm::SetDialogHandler([&](HWND dialog, ULONG templateId) {
    if (templateId == IDD_SURFACE_RANGE) {
      okAt = Clock::now().time_since_epoch().count();
      WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    } else if (templateId == IDD_SURFACE_PROGRESS) {
      // The window is made: the worker reads. It clears its running flag
      // as it ends; then the window is closed, as its button would.
      windowAt = Clock::now().time_since_epoch().count();
      watcher = std::thread([&finished, &ended, dialog] {
        // A spin, not a sleep: a thread woken thousands of times a second
        // would take turns with the worker on its processor; and no system
        // call, which would take from the worker's processor core.
        while (kelvor::editor.surfaceBusy[kTarget] != 0) Pause();
        ended = Clock::now().time_since_epoch().count();
        finished = true;
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      });
    }
  });
  kelvor::AnalyseSurface(kTarget);
  if (watcher.joinable()) {
    watcher.join();
    clean = true;
  }
  os2::pm::SetDialogHandler(nullptr);
  for (const os2::dos::RecordedBeep& beep : os2::dos::TakeRecordedBeeps()) {
    if (beep.duration == 100) clean = false;  // a track that failed
  }
  if (!clean || !finished) return {};
  return {std::chrono::duration<double>(Clock::duration(ended - windowAt)).count(),
          std::chrono::duration<double>(Clock::duration(ended - okAt)).count()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_SurfaceAnalysisVsDd(benchmark::State& state) {
  const auto mib = static_cast<unsigned>(state.range(0));
  AnalysedDisk disk(mib);
  if (!disk.Ready()) {
    state.SkipWithError("the disk image cannot be made");
    return;
  }
  if (!bench::ProgramMenuReady()) {
    state.SkipWithError("the window system cannot be started");
    return;
  }
  // The analysis' track table asks for sectors of the checked size.
  kelvor::SetChecked(IDM_SECTOR_SIZE_1024, false);
  kelvor::SetChecked(IDM_SECTOR_SIZE_512, true);
  kelvor::SetChecked(IDM_SECTOR_SIZE_256, false);
  kelvor::SetChecked(IDM_SECTOR_SIZE_128, false);
  os2::dos::SetBeepSoundMuted(true);
  HVPS space = NULLHANDLE;
  if (VioCreatePS(&space, kelvor::kScreenRows, kelvor::kScreenColumns, FORMAT_4BYTE, 0x1F, 0) != 0) {
    state.SkipWithError("VioCreatePS failed");
    return;
  }
  kelvor::editor.presentationSpace = space;
  // Into the page cache.
  const bool readable = DdSeconds(disk.Image()) >= 0;
  std::vector<double> ddCommand;
  std::vector<double> dd;
  std::vector<double> analysis;
  std::vector<double> fromOk;
  for (auto _ : state) {
    const double ddCommandSeconds = readable ? DdCommandSeconds(disk.Image()) : -1;
    const double ddSeconds = ddCommandSeconds >= 0 ? DdSeconds(disk.Image()) : -1;
    const AnalysisTimes times = ddSeconds < 0 ? AnalysisTimes{} : AnalyseOnce();
    if (ddSeconds < 0 || times.reading < 0) {
      state.SkipWithError("the image cannot be read (by dd too), or the analysis did not read every track");
      break;
    }
    ddCommand.push_back(ddCommandSeconds);
    dd.push_back(ddSeconds);
    analysis.push_back(times.reading);
    fromOk.push_back(times.fromOk);
    state.SetIterationTime(times.reading);
  }
  kelvor::editor.presentationSpace = NULLHANDLE;
  VioDestroyPS(space);
  kelvor::editor.mode = kelvor::EditorMode::Idle;
  if (analysis.empty()) return;
  state.counters["dd_ms"] = Median(ddCommand) * 1000;
  state.counters["read_loop_ms"] = Median(dd) * 1000;
  state.counters["analysis_ms"] = Median(analysis) * 1000;
  state.counters["speed_vs_dd"] = Median(ddCommand) / Median(analysis);
  state.counters["speed_vs_read_loop"] = Median(dd) / Median(analysis);
  state.counters["from_ok_ms"] = Median(fromOk) * 1000;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * mib * 1024 * 1024);
}

}  // namespace

BENCHMARK(BM_SurfaceAnalysisVsDd)->Arg(48)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceAnalysisVsDd)->Arg(1024)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
