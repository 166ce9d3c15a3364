// Find over a disk image, against the plainest search a program could make of
// the same bytes in this process:
//
//   BM_FindVsReadLoop/MIB     each iteration searches the image of MIB MiB
//                             twice, in turn, for 8 bytes it does not hold: by
//                             a loop of positioned reads of one track (pread)
//                             with memmem over each track and the bytes kept
//                             from the track before, and by the program's Find
//                             of disk 1 (Find next, its progress window and
//                             worker, to the notice that nothing was found).
//                             The time is Find's. Medians: read_memmem_ms,
//                             find_ms, and speed_vs_read_memmem, the loop's
//                             time over Find's (1 = as fast).
//   BM_WindowAnswersWhileFinding/MIB
//                             while Find searches the image, another thread
//                             sends the main frame a message every 5 ms and
//                             times its answer: answer_median_ms and
//                             answer_max_ms over all the messages of the run.
//
// The image holds pseudo-random bytes and lies in the page cache (one read
// before the first iteration), so the figures are those of the program, the
// layer and the system calls.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_media.h"
#include "core/editor_state.h"
#include "core/presentation_space.h"
#include "find/find_command.h"
#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/pm/pm_seams.h"
#include "program_window.h"
#include "resources/find_ids.h"
#include "resources/resource_ids.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kHeads = 16;
constexpr unsigned kSectorsPerTrack = 63;
constexpr unsigned kTrackBytes = kSectorsPerTrack * bench::kSectorBytes;
constexpr char kNeedle[] = "KELVORFN";
constexpr std::size_t kNeedleLength = sizeof kNeedle - 1;

// An image of `mib` MiB of pseudo-random bytes (none of them the needle) as
// disk 1 beside the bench media, for as long as the object lives.
class SearchedDisk {
 public:
  explicit SearchedDisk(unsigned mib) : medium_("kelvor-find-bench"), sectors_(std::uint64_t{mib} * 2048) {
    if (medium_.Folder().empty()) return;
    image_ = (medium_.Folder() / "disk1.img").string();
    if (!WriteImage()) return;
    cylinders_ = static_cast<USHORT>((sectors_ + kHeads * kSectorsPerTrack - 1) / (kHeads * kSectorsPerTrack));
    const std::string statement = "disk 1=" + image_ + ",chs=" + std::to_string(cylinders_) + "/" +
                                  std::to_string(kHeads) + "/" + std::to_string(kSectorsPerTrack);
    ready_ = medium_.Add(statement) >= 2;
  }
  bool Ready() const { return ready_; }
  const std::string& Image() const { return image_; }
  std::uint64_t Sectors() const { return sectors_; }
  USHORT Cylinders() const { return cylinders_; }

 private:
  bool WriteImage() {
    const int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    std::vector<unsigned char> chunk(1 << 20);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    bool written = true;
    for (std::uint64_t done = 0; done < sectors_ * bench::kSectorBytes && written; done += chunk.size()) {
      for (auto& byte : chunk) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Letters and digits, as text and names on a disk are; never "K".
        byte = static_cast<unsigned char>(
            "0123456789ABCDEFGHIJLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .\0\n"[state % 64]);
      }
      written = write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
    }
    return close(fd) == 0 && written;
  }

  bench::AddedMedium medium_;
  std::uint64_t sectors_;
  USHORT cylinders_ = 0;
  std::string image_;
  bool ready_ = false;
};

// pread of one track after another, memmem over the bytes kept from the
// track before and the track: seconds, or negative when a match was met or
// the image could not be read.
double ReadMemmemSeconds(const std::string& image) {
  const int fd = open(image.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  std::vector<unsigned char> buffer(kNeedleLength - 1 + kTrackBytes);
  const Clock::time_point start = Clock::now();
  bool found = false;
  std::size_t kept = 0;
  off_t offset = 0;
  ssize_t got = 0;
  while (!found && (got = pread(fd, buffer.data() + kept, kTrackBytes, offset)) > 0) {
    offset += got;
    const std::size_t length = kept + static_cast<std::size_t>(got);
    found = memmem(buffer.data(), length, kNeedle, kNeedleLength) != nullptr;
    kept = std::min(length, kNeedleLength - 1);
    std::memmove(buffer.data(), buffer.data() + length - kept, kept);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  close(fd);
  return got < 0 || found ? -1 : seconds;
}

// Disk 1 shown, its sector 0, the last search the needle as hex pairs.
void ShowDisk(const SearchedDisk& disk) {
  using namespace kelvor;
  editor.mode = DiskMode(1);
  editor.diskSpec[0] = '2';
  editor.diskSpec[1] = ':';
  editor.diskSector = 0;
  editor.diskGeometry = {disk.Cylinders(), kHeads, kSectorsPerTrack, static_cast<ULONG>(disk.Sectors())};
  editor.findTyped = "4B454C564F52464E";  // kNeedle
  editor.findAsText = 0;
}

// The notice at the end (no match) is answered as a user would.
void AnswerNotices() {
  os2::pm::SetDialogHandler([](HWND dialog, ULONG templateId) {
    if (templateId != kelvor::IDD_FIND_PROGRESS) {
      WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
  });
}

// Find next over the whole disk: seconds.
double FindSeconds() {
  const Clock::time_point start = Clock::now();
  kelvor::FindCommand(kelvor::IDM_FIND_NEXT);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The setting both benchmarks need: the disk, the window system, a
// presentation space for the cursor. False (with the reason given) when not.
class FindSetting {
 public:
  FindSetting(benchmark::State& state, const SearchedDisk& disk) {
    if (!disk.Ready()) {
      state.SkipWithError("the disk image cannot be made");
      return;
    }
    if (!bench::ProgramMenuReady()) {
      state.SkipWithError("the window system cannot be started");
      return;
    }
    if (VioCreatePS(&space_, kelvor::kScreenRows, kelvor::kScreenColumns, FORMAT_4BYTE, 0x1F, 0) != 0) {
      state.SkipWithError("VioCreatePS failed");
      return;
    }
    kelvor::editor.presentationSpace = space_;
    os2::dos::SetBeepSoundMuted(true);
    ShowDisk(disk);
    AnswerNotices();
    ready_ = ReadMemmemSeconds(disk.Image()) >= 0;  // into the page cache
    if (!ready_) state.SkipWithError("the image cannot be read, or holds the needle");
  }
  ~FindSetting() {
    os2::pm::SetDialogHandler(nullptr);
    kelvor::editor.presentationSpace = NULLHANDLE;
    if (space_ != NULLHANDLE) VioDestroyPS(space_);
    kelvor::editor.mode = kelvor::EditorMode::Idle;
  }
  bool Ready() const { return ready_; }

 private:
  HVPS space_ = NULLHANDLE;
  bool ready_ = false;
};

void BM_FindVsReadLoop(benchmark::State& state) {
  SearchedDisk disk(static_cast<unsigned>(state.range(0)));
  FindSetting setting(state, disk);
  if (!setting.Ready()) return;
  std::vector<double> reference;
  std::vector<double> find;
  for (auto _ : state) {
    reference.push_back(ReadMemmemSeconds(disk.Image()));
    find.push_back(FindSeconds());
    state.SetIterationTime(find.back());
  }
  state.counters["read_memmem_ms"] = Median(reference) * 1000;
  state.counters["find_ms"] = Median(find) * 1000;
  state.counters["speed_vs_read_memmem"] = Median(reference) / Median(find);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * disk.Sectors() * bench::kSectorBytes));
}

void BM_WindowAnswersWhileFinding(benchmark::State& state) {
  SearchedDisk disk(static_cast<unsigned>(state.range(0)));
  FindSetting setting(state, disk);
  if (!setting.Ready()) return;
  std::vector<double> answers;
  for (auto _ : state) {
    std::atomic<bool> searching{true};
    std::atomic<bool> probed{false};
    std::vector<double> times;
    std::thread prober([&] {
      const HAB anchor = WinInitialize(0);
      const HMQ queue = WinCreateMsgQueue(anchor, 0);
      while (searching.load()) {
        const Clock::time_point sent = Clock::now();
        WinSendMsg(kelvor::editor.frameWindow, WM_NULL, MPVOID, MPVOID);
        times.push_back(std::chrono::duration<double>(Clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      WinDestroyMsgQueue(queue);
      WinTerminate(anchor);
      probed = true;
    });
    state.SetIterationTime(FindSeconds());
    searching = false;
    // The prober's last message is served before it is waited for.
    while (!probed.load()) {
      QMSG message;
      WinPeekMsg(kelvor::editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
      std::this_thread::yield();
    }
    prober.join();
    answers.insert(answers.end(), times.begin(), times.end());
  }
  if (answers.empty()) return;
  state.counters["answers"] = static_cast<double>(answers.size());
  state.counters["answer_median_ms"] = Median(answers) * 1000;
  state.counters["answer_max_ms"] = *std::max_element(answers.begin(), answers.end()) * 1000;
}

}  // namespace

BENCHMARK(BM_FindVsReadLoop)->Arg(1024)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAnswersWhileFinding)->Arg(1024)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
