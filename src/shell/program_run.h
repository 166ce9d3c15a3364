// The whole run of KELVOR: start-up in its fixed order, the message loop with
// the exit confirmation, and the shutdown in reverse order.
#pragma once

namespace kelvor {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailed = -1;

// Returns the process exit code: 0 after a normal end, -1 when the window
// system, the message queue or the buffers cannot be set up.
int RunProgram(int argumentCount, char* arguments[]);

// The three stages of the run.
enum class StartResult {
  Running,   // everything is up: run the message loop, then EndProgram
  NoWindow,  // the main window could not be made: EndWithoutWindow
  Failed,    // end at once with -1
};
StartResult StartProgram(int argumentCount, char* arguments[]);
// The shutdown after the loop; returns the exit code.
int EndProgram();
// The shutdown when there was no main window; returns the exit code.
int EndWithoutWindow();

// Runs the message loop until a quit message is confirmed: with unsaved
// changes the user is asked once more, and "No" goes on with the loop.
void RunMessageLoop();

}  // namespace kelvor
