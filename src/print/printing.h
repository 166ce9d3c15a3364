// Printing: the print thread, from start-up to shutdown, and Print to Printer.
//
// The print thread has its own anchor block and message queue (printQueue)
// and waits there for the print request (WM_USER + 1) or the end request
// (WM_USER + 2). A print request copies the used rows of the presentation
// space while it holds busyGate, then sends the copy to the default printer
// queue as one raw job named "AvioDoc". `printing` is set while a job runs
// and shown by the status bar.
#pragma once

#include "os2.h"

namespace kelvor {

inline constexpr ULONG kPrintRequest = WM_USER + 1;
inline constexpr ULONG kEndPrintRequest = WM_USER + 2;

// Starts the print thread and returns once it has its queue (or has failed to
// make one, when printQueue stays empty). Shutdown ends it with the end request.
void StartPrinting();
// Ends the print thread after the job it may be running: the end request,
// then the wait for printThreadDone.
void StopPrinting();

// File > Print Buffer > Print to Printer: refused with "Print in Progress -
// Repeat Request" while the item is disabled or a job runs, else queued.
void RequestPrint();

// The thread procedure (parameter unused).
VOID APIENTRY PrintThread(ULONG parameter);

// One job: copy the screen image, look up the default printer, spool the
// image. Only the print thread calls it.
void PrintScreenImage(HAB anchorBlock);

}  // namespace kelvor
