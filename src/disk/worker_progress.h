// What the program's worker threads (the surface analysis, Find) and their
// progress windows share: the worker is started with the program's stack
// size, and the window's progress line follows the worker on the window's own
// clock, about as often as a screen shows a new frame, so that the worker
// never waits for the window thread to show where it is.
#pragma once

#include <functional>

#include "os2.h"

namespace kelvor {

// The timer id of a progress window's clock.
inline constexpr ULONG kProgressTimer = 1;

// Starts and stops the clock of a progress window (WM_TIMER kProgressTimer).
void StartProgressTimer(HWND window);
void StopProgressTimer(HWND window);

// What a progress window watches: whether its worker has finished, the line
// to show on each tick of the clock (it may leave the line as it is), and the
// stop that "~Stop", Escape and closing ask of the worker.
struct WorkerWatch {
  std::function<bool()> finished;
  std::function<void(HWND dialog)> showProgress;
  std::function<void()> stop;
};

// The dialog procedure of a progress window; its creation parameter is a
// WorkerWatch. The window ends with DID_OK once the worker has finished and
// with DID_CANCEL when it was stopped.
MRESULT EXPENTRY WorkerProgressProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);

// Starts a worker thread on `parameter`, ready to run.
APIRET StartWorkerThread(TID& thread, PFNTHREAD worker, ULONG parameter);

}  // namespace kelvor
