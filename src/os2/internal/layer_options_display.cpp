// Whether the program can open a window, and a plain end when it cannot.
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os2/internal/layer_options.h"

namespace os2::config {

namespace {

// Folds an unset variable into the empty string, so the checks below treat DISPLAY unset and
// DISPLAY= alike.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The platform Qt will load: -platform, else QT_QPA_PLATFORM (empty: Qt's default).
std::string ChosenPlatform() {
  const std::vector<std::string>& arguments = CurrentOptions().platformArguments;
  // The first -platform that has a word after it wins; one that ends the list is passed over.
  // Comparing index + 1 with the size also keeps an empty list from wrapping below zero.
  for (std::size_t index = 0; index + 1 < arguments.size(); ++index) {
    if (arguments[index] == "-platform") return arguments[index + 1];
  }
  return Environment("QT_QPA_PLATFORM");
}

std::string programName = "kelvor";
QtMessageHandler previousHandler = nullptr;

// Recognised by the wording alone, case included, so the texts have to match what Qt prints.
bool IsDisplayFailure(const QString& message) {
  return message.contains(QLatin1String("could not connect to display")) ||
         message.contains(QLatin1String("Could not load the Qt platform plugin")) ||
         message.contains(QLatin1String("no Qt platform plugin could be initialized")) ||
         message.contains(QLatin1String("Failed to create wl_display"));
}

// Once set it stays set, so a later fatal message ends the process plainly even when its own text
// matches none of the phrases.
bool displayFailureSeen = false;

// Qt aborts when a handler returns from a fatal message, so the plain end has to happen in here.
void PlainDisplayFailure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && (displayFailureSeen || IsDisplayFailure(message))) {
    std::string display = Environment("DISPLAY");
    std::fprintf(stderr, "%s: no display can be opened%s%s%s; start it on a desktop, or run a script with --script FILE\n",
                 programName.c_str(), display.empty() ? "" : " (DISPLAY=", display.c_str(),
                 display.empty() ? "" : ")");
    std::fflush(stderr);
    // _exit runs no exit handlers or static destructors and flushes no streams, hence the fflush
    // before it.
    _exit(1);
  }
  // The platform plugin's own notes that lead to that end say nothing more.
  if ((type == QtWarningMsg || type == QtInfoMsg) && IsDisplayFailure(message)) {
    displayFailureSeen = true;
    return;
  }
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

// Looks at variables only and connects to nothing: a DISPLAY that names a dead server passes here
// and is left to PlainDisplayFailure. Platforms match by prefix, so "wayland-egl" needs
// WAYLAND_DISPLAY, while "offscreen" passes with neither variable set.
bool DisplayAvailable(std::string& why) {
  const std::string platform = ChosenPlatform();
  const bool display = !Environment("DISPLAY").empty();
  const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
  const bool xcb = platform.rfind("xcb", 0) == 0;
  const bool onWayland = platform.rfind("wayland", 0) == 0;
  if (platform.empty() && !display && !wayland) {
    why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it on a desktop, or run a script with "
          "--script FILE";
    return false;
  }
  if (xcb && !display) {
    why = "no display: DISPLAY is not set";
    return false;
  }
  if (onWayland && !wayland) {
    why = "no display: WAYLAND_DISPLAY is not set";
    return false;
  }
  return true;
}

// Call it once, before the Qt application object is made, since that is when the platform plugin
// loads.
void ExitPlainlyWithoutDisplay(const std::string& program) {
  programName = program;
  previousHandler = qInstallMessageHandler(PlainDisplayFailure);
}

}  // namespace os2::config
