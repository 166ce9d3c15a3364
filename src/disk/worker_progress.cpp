#include "disk/worker_progress.h"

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

APIRET StartWorkerThread(TID& thread, PFNTHREAD worker, ULONG parameter) {
  return DosCreateThread(&thread, worker, parameter, CREATE_READY | STACK_SPARSE, kWorkerStackSize);
}

}  // namespace kelvor
