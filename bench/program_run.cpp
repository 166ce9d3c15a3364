/*
 * Times runs of the program in a child process and records their peak memory. The constructor
 * makes a private temporary folder with the disk image; Run then gets the script for a step count,
 * points the program at that script, image and profile, and hands over to RunProgram, which builds
 * the argument and environment blocks, spawns, waits and measures. Runs of one setting share the
 * folder, so the profile path and scripts carry over from run to run until the destructor removes
 * them.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

std::string ProgramPath() {
  if (const char* chosen = std::getenv("KELVOR_PROGRAM")) return chosen;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // Two levels up from the executable: /build/bench/x gives /build/kelvor.
  return (self.parent_path().parent_path() / "kelvor").string();
}

std::string BesideBenchmark(const std::string& name) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / name).string();
}

PagingSetting::PagingSetting() {
  std::string pattern = (fs::temp_directory_path() / "kelvor-bench-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure folder_ stays empty, which is what Ready()
  // tests, and the destructor then removes nothing.
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  image_ = (folder_ / "disk.img").string();
  profile_ = (folder_ / "os2.ini").string();
  std::ofstream out(image_, std::ios::binary);
  std::vector<char> chunk(1 << 20);
  // The fixed seed makes every image identical. Each byte is the top eight bits of the generator's
  // state, since the low bits of such a generator repeat after short periods.
  std::uint32_t value = 12345;
  for (int mebibyte = 0; mebibyte < 64; ++mebibyte) {
    for (char& byte : chunk) {
      value = value * 1103515245u + 12345u;
      byte = static_cast<char>(value >> 24);
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
}

PagingSetting::~PagingSetting() {
  std::error_code error;
  if (!folder_.empty()) fs::remove_all(folder_, error);
}

std::string PagingSetting::Script(int steps) const {
  const std::string path = (folder_ / ("steps" + std::to_string(steps) + ".txt")).string();
  // A script is written once per step count and reused. Run calls this before the clock starts, so
  // writing it is not timed.
  if (!fs::exists(path)) {
    std::ofstream out(path);
    out << "wait 50\ncmd 4225\n";
    for (int i = 0; i < steps; ++i) out << "key PageDown\n";
    out << "quit\n";
  }
  return path;
}

RunResult PagingSetting::RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment) {
  RunResult result;
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // All additions must be in place before envp takes pointers into these strings, because a later
  // push_back could move them.
  std::vector<std::string> added = environment;
  bool platformChosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
  for (const std::string& entry : added) platformChosen = platformChosen || entry.rfind("QT_QPA_PLATFORM=", 0) == 0;
  if (!platformChosen) added.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& entry : added) envp.push_back(entry.data());
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    // The length includes the '=', so LD_PRELOAD=/a replaces an inherited LD_PRELOAD=/b but not
    // LD_PRELOADX=/b. An entry without '=' gets length 0 and is kept.
    const std::size_t nameLength = equals != nullptr ? static_cast<std::size_t>(equals - *entry) + 1 : 0;
    bool replaced = false;
    for (const std::string& entryAdded : added) {
      replaced = replaced || (nameLength > 0 && entryAdded.compare(0, nameLength, *entry, nameLength) == 0);
    }
    if (!replaced) envp.push_back(*entry);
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
  // The result still holds its defaults here: not ok, 0 seconds.
  if (spawned != 0) return result;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.seconds = std::chrono::duration<double>(end - start).count();
  // Linux gives ru_maxrss in KiB.
  result.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  return result;
}

RunResult PagingSetting::Run(int steps, const std::vector<std::string>& environment) const {
  return RunProgram(ProgramPath(), {"--script", Script(steps), "--profile", profile_, "--disk", "0=" + image_},
                    environment);
}

}  // namespace bench
