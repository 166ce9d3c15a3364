#include "os2/vio/display_scale.h"

#include <QGuiApplication>
#include <QScreen>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os2/internal/layer_options.h"
#include "os2/vio/x_screen_size.h"

namespace os2::vio {
namespace {

// The main window at the default cell size (70 x 32 cells of 8 x 8, the
// button column and the status bar, with the desktop's frame, title and menu).
constexpr int kStartWindowWidth = 640;
constexpr int kStartWindowHeight = 352;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A platform without a screen to measure (offscreen runs, scripts) or no
// display to connect to: nothing to probe.
bool CanMeasureScreen() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::vector<std::string>& arguments = os2::config::CurrentOptions().platformArguments;
  std::string chosen = platform != nullptr ? platform : "";
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    // A later -platform argument replaces an earlier one and the environment's choice.
    if (arguments[i] == "-platform") chosen = arguments[i + 1];
  }
  // Compares prefixes, so a platform name followed by options matches too.
  if (chosen.rfind("offscreen", 0) == 0 || chosen.rfind("minimal", 0) == 0) return false;
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

// The X display Qt's xcb platform will open, when it is the platform Qt will
// load and nothing but the server decides the size Qt gives the screen:
// -display, else DISPLAY; false otherwise.
bool XcbDisplayToMeasure(std::string& display) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::string chosen = platform != nullptr ? platform : "";
  display = Set("DISPLAY") ? std::getenv("DISPLAY") : "";
  const std::vector<std::string>& arguments = os2::config::CurrentOptions().platformArguments;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i + 1 < arguments.size() && arguments[i] == "-platform") {
      chosen = arguments[++i];
    } else if (i + 1 < arguments.size() && arguments[i] == "-display") {
      display = arguments[++i];
    } else {
      return false;
    }
  }
  const bool xcb = chosen == "xcb" ||
                   (chosen.empty() && !Set("WAYLAND_DISPLAY") &&
                    std::string(Set("XDG_SESSION_TYPE") ? std::getenv("XDG_SESSION_TYPE") : "") != "wayland");
  if (!xcb || display.empty()) return false;
  for (const char* setting : {"QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI"}) {
    if (Set(setting)) return false;
  }
  return true;
}

// The screen's size, measured by a child process (connecting to a display
// that is not there ends a process), or 0 x 0.
void MeasureScreenThroughQt(int& width, int& height) {
  width = 0;
  height = 0;
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (child == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    std::vector<std::string> storage{"kelvor"};
    for (const std::string& argument : os2::config::CurrentOptions().platformArguments) {
      storage.push_back(argument);
    }
    std::vector<char*> argv;
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    int size[2] = {0, 0};
    // The child only reads the screen's size: no OpenGL integration to load,
    // and it ends as soon as it has answered, without taking Qt down.
    setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    QGuiApplication application(argc, argv.data());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      size[0] = screen->geometry().width();
      size[1] = screen->geometry().height();
    }
    const ssize_t written = write(fds[1], size, sizeof size);
    _exit(written == static_cast<ssize_t>(sizeof size) ? 0 : 1);
  }
  close(fds[1]);
  int size[2] = {0, 0};
  pollfd readable{fds[0], POLLIN, 0};
  if (poll(&readable, 1, 5000) > 0 && read(fds[0], size, sizeof size) == static_cast<ssize_t>(sizeof size)) {
    width = size[0];
    height = size[1];
  } else {
    kill(child, SIGKILL);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int ScaleForScreen(int screenWidth, int screenHeight) {
  // The start window may take up to three quarters of the screen. For 1920 x 1080 that gives 1440
  // / 640 = 2 and 810 / 352 = 2, so scale 2.
  const int across = screenWidth * 3 / 4 / kStartWindowWidth;
  const int down = screenHeight * 3 / 4 / kStartWindowHeight;
  return std::clamp(std::min(across, down), 1, os2::config::kLargestScale);
}

void ChooseDisplayScale(std::string& warning) {
  int scale = os2::config::CurrentOptions().scale;
  if (scale == 0 && Set("KELVOR_SCALE")) {
    scale = os2::config::ParseScale(std::getenv("KELVOR_SCALE"));
    if (scale == 0) {
      warning = "KELVOR_SCALE expects a whole number from 1 to " +
                std::to_string(os2::config::kLargestScale) + "; ignored";
    }
  }
  if (scale == 0 && !Set("QT_SCALE_FACTOR") && CanMeasureScreen()) {
    int width = 0;
    int height = 0;
    std::string display;
    if (!XcbDisplayToMeasure(display) || !XPrimaryScreenSize(display, width, height)) {
      MeasureScreenThroughQt(width, height);
    }
    if (width > 0 && height > 0) scale = ScaleForScreen(width, height);
  }
  if (scale > 1) {
    setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
  } else if (scale == 1) {
    unsetenv("QT_SCALE_FACTOR");
  }
}

}  // namespace os2::vio
