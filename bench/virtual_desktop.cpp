#include "virtual_desktop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {
namespace {

namespace fs = std::filesystem;

bool HasTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Start(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 01, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

// Waits up to ten seconds for `ready`.
template <typename Ready>
bool WaitFor(Ready ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct Running : VirtualDesktop {
  pid_t server = -1;
  pid_t windowManager = -1;

  Running() {
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xdotool"}) {
      if (!HasTool(tool)) {
        problem = std::string("skipped: ") + tool + " is not installed";
        return;
      }
    }
    int number = 300;
    for (; number < 400; ++number) {
      const std::string n = std::to_string(number);
      if (!fs::exists("/tmp/.X" + n + "-lock") && !fs::exists("/tmp/.X11-unix/X" + n)) break;
    }
    display = ":" + std::to_string(number);
    server = Start({"Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (server < 0 || !WaitFor([&] { return fs::exists(socket); })) {
      problem = "Xvfb did not start";
      return;
    }
    setenv("DISPLAY", display.c_str(), 1);
    windowManager = Start({"openbox"});
    const std::string check = "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    if (windowManager < 0 || !WaitFor([&] { return std::system(check.c_str()) == 0; })) {
      problem = "openbox did not start";
      return;
    }
    ready = true;
  }
  ~Running() {
    for (pid_t child : {windowManager, server}) {
      if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
      }
    }
  }
};

}  // namespace

const VirtualDesktop& Desktop() {
  static Running desktop;
  return desktop;
}

}  // namespace bench
