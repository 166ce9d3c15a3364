/*
 * Runs the window that follows a worker thread by polling it from a timer. The procedure keeps
 * only a pointer to the WorkerWatch it is created with, so the watch must outlive the dialog. Each
 * tick either shows progress or, once the worker has finished, closes the window.
 */
#include "disk/worker_progress.h"

#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

constexpr ULONG kProgressFrameMilliseconds = 16;

// KELVOR16 gives its workers the smaller stack of its system.
#ifdef KELVOR16
constexpr ULONG kWorkerStackSize = 8192;
#else
constexpr ULONG kWorkerStackSize = 16384;
#endif

}  // namespace

void StartProgressTimer(HWND window) {
  WinStartTimer(WinQueryAnchorBlock(window), window, kProgressTimer, kProgressFrameMilliseconds);
}

void StopProgressTimer(HWND window) { WinStopTimer(WinQueryAnchorBlock(window), window, kProgressTimer); }

namespace {

void StopWorker(HWND dialog, const WorkerWatch& watch) {
  // finished() is not consulted here, so DID_CANCEL alone does not tell that the worker has ended.
  watch.stop();
  StopProgressTimer(dialog);
  WinDismissDlg(dialog, DID_CANCEL);
}

}  // namespace

MRESULT EXPENTRY WorkerProgressProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  auto* watch = static_cast<const WorkerWatch*>(WinQueryWindowPtr(dialog, QWL_USER));
  switch (message) {
    case WM_INITDLG:
      watch = static_cast<const WorkerWatch*>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(dialog, QWL_USER, const_cast<WorkerWatch*>(watch));
      // Shown once here so that the line is filled before the first tick.
      watch->showProgress(dialog);
      TrimSystemMenu(dialog, false);
      StartProgressTimer(dialog);
      return MRFROMSHORT(FALSE);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) != kProgressTimer) return WinDefDlgProc(dialog, message, mp1, mp2);
      if (watch->finished()) {
        // WinDismissDlg hides the dialog without destroying it, so the timer has to be stopped
        // separately.
        StopProgressTimer(dialog);
        WinDismissDlg(dialog, DID_OK);
      } else {
        watch->showProgress(dialog);
      }
      return MRFROMSHORT(0);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_CANCEL) StopWorker(dialog, *watch);
      // Other commands end here too, since WinDefDlgProc would dismiss the dialog on them.
      return MRFROMSHORT(TRUE);
    case WM_CLOSE:
      StopWorker(dialog, *watch);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

APIRET StartWorkerThread(TID& thread, PFNTHREAD worker, ULONG parameter) {
  // The thread may run before this call returns, so whatever parameter refers to must be complete
  // beforehand.
  return DosCreateThread(&thread, worker, parameter, CREATE_READY | STACK_SPARSE, kWorkerStackSize);
}

}  // namespace kelvor
