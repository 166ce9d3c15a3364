// The print thread, from start-up to shutdown. It has its own anchor block
// and message queue (printQueue) and waits there for the print request
// (WM_USER + 1: PrintScreenImage, with `printing` set and the status bar's
// "Printing-On" meanwhile) or the end request (WM_USER + 2).
#pragma once

#include "os2.h"

namespace kelvor {

inline constexpr ULONG kPrintRequest = WM_USER + 1;
inline constexpr ULONG kEndPrintRequest = WM_USER + 2;

// Starts the print thread and returns once it has its queue (or has failed to
// make one, when printQueue stays empty).
void StartPrintThread();

// Ends the print thread after the job it may be running: the end request,
// the wait for printThreadDone, then for the thread's end itself. A job that
// is still in the spooler after a bound is abandoned and the user is told;
// then this returns false at once, and the thread, which may be waiting for
// the spooler yet, must not outlive the process's own end: the caller ends the
// process with DosExit rather than through the exit handlers.
bool StopPrintThread();

// True once the shutdown has abandoned the running job (from any thread).
bool PrintThreadAbandoned();

// The thread procedure (parameter unused).
VOID APIENTRY PrintThread(ULONG parameter);

}  // namespace kelvor
