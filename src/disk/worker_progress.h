// What the program's worker threads (the surface analysis, Find) and their
// progress windows share: the worker is started with the program's stack
// size, and the window's progress line follows the worker on the window's own
// clock, about as often as a screen shows a new frame, so that the worker
// never waits for the window thread to show where it is.
#pragma once

#include "os2.h"

namespace kelvor {

// The timer id of a progress window's clock.
inline constexpr ULONG kProgressTimer = 1;

// Starts and stops the clock of a progress window (WM_TIMER kProgressTimer).
void StartProgressTimer(HWND window);
void StopProgressTimer(HWND window);

// Starts a worker thread on `parameter`, ready to run.
APIRET StartWorkerThread(TID& thread, PFNTHREAD worker, ULONG parameter);

}  // namespace kelvor
