// The whole program paging through a disk: `kelvor --script` opens disk 0 of a
// 64 MiB image and presses Page Down N times; the same script without the key
// presses runs alternately with it, so the rate is N / (time(N) - time(0)).
// The program is found next to the benchmark's folder (or KELVOR_PROGRAM);
// the platform is offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   BM_PageDownEndToEnd/2000, /20000   the time per N steps beyond the start;
//                                      "sectors/s" is the rate
//   BM_PageDownAllocations/2000, /20000
//                                      the whole program's heap allocations
//                                      (its libraries' included) per step,
//                                      (count(N) - count(0)) / N, counted by
//                                      kelvor_allocation_count.so loaded with
//                                      LD_PRELOAD; equal figures for both N
//                                      mean that none grow with the steps
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ProgramPath() {
  if (const char* chosen = std::getenv("KELVOR_PROGRAM")) return chosen;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path().parent_path() / "kelvor").string();
}

// A temporary folder with the image, a profile and the scripts; removed at the end.
struct PagingSetting {
  fs::path folder;
  std::string image;
  std::string profile;

  PagingSetting() {
    std::string pattern = (fs::temp_directory_path() / "kelvor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    image = (folder / "disk.img").string();
    profile = (folder / "os2.ini").string();
    std::ofstream out(image, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    std::uint32_t value = 12345;
    for (int mebibyte = 0; mebibyte < 64; ++mebibyte) {
      for (char& byte : chunk) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<char>(value >> 24);
      }
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
  }
  ~PagingSetting() {
    std::error_code error;
    if (!folder.empty()) fs::remove_all(folder, error);
  }
  bool Ready() const { return !folder.empty(); }

  std::string Script(int steps) const {
    const std::string path = (folder / ("steps" + std::to_string(steps) + ".txt")).string();
    if (!fs::exists(path)) {
      std::ofstream out(path);
      out << "wait 50\ncmd 4225\n";
      for (int i = 0; i < steps; ++i) out << "key PageDown\n";
      out << "quit\n";
    }
    return path;
  }

  // Runs the script; its wall time in seconds, or a negative value on failure.
  // With a counter library, the program runs with it preloaded and it writes
  // its count of allocations to `countFile`.
  double Run(int steps, const std::string& counter = {}, const std::string& countFile = {}) const {
    const std::string program = ProgramPath();
    const std::string script = Script(steps);
    std::vector<std::string> arguments{program, "--script", script, "--profile", profile, "--disk",
                                       "0=" + image};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<std::string> added;
    if (!counter.empty()) {
      added.push_back("LD_PRELOAD=" + counter);
      added.push_back("KELVOR_ALLOCATION_COUNT=" + countFile);
    }
    std::vector<char*> envp;
    for (std::string& entry : added) envp.push_back(entry.data());
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!added.empty() && (std::strncmp(*entry, "LD_PRELOAD=", 11) == 0 ||
                             std::strncmp(*entry, "KELVOR_ALLOCATION_COUNT=", 24) == 0)) {
        continue;
      }
      envp.push_back(*entry);
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
  }
};

void BM_PageDownEndToEnd(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  PagingSetting setting;
  if (!setting.Ready() || setting.Run(0) < 0) {  // the first run also writes the profile
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  double stepping = 0;
  for (auto _ : state) {
    const double base = setting.Run(0);
    const double paged = setting.Run(steps);
    if (base < 0 || paged < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(std::max(1e-9, paged - base));
    stepping += paged - base;
  }
  state.counters["sectors/s"] =
      benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()) / stepping);
}
BENCHMARK(BM_PageDownEndToEnd)->Arg(2000)->Arg(20000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The counter library beside the benchmark (or KELVOR_ALLOCATION_COUNTER).
std::string CounterPath() {
  if (const char* chosen = std::getenv("KELVOR_ALLOCATION_COUNTER")) return chosen;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "kelvor_allocation_count.so").string();
}

// The count a preloaded run left in its file, or -1.
double CountedAllocations(const PagingSetting& setting, int steps) {
  const std::string file = (setting.folder / "allocations.txt").string();
  std::error_code error;
  fs::remove(file, error);
  if (setting.Run(steps, CounterPath(), file) < 0) return -1;
  std::ifstream in(file);
  double count = -1;
  if (!(in >> count)) return -1;
  return count;
}

void BM_PageDownAllocations(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  PagingSetting setting;
  if (!fs::exists(CounterPath())) {
    state.SkipWithError("no kelvor_allocation_count.so beside the benchmark");
    return;
  }
  if (!setting.Ready() || setting.Run(0) < 0) {
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  double perStep = 0;
  double atStart = 0;
  for (auto _ : state) {
    const double base = CountedAllocations(setting, 0);
    const double paged = CountedAllocations(setting, steps);
    if (base < 0 || paged < 0) {
      state.SkipWithError("the counted run failed");
      return;
    }
    perStep += (paged - base) / steps;
    atStart += base;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = benchmark::Counter(perStep / runs);
  state.counters["allocs_at_start"] = benchmark::Counter(atStart / runs);
}
BENCHMARK(BM_PageDownAllocations)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
