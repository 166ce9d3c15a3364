#include "print/print_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "print/printing.h"
#include "shell/editor_state.h"
#include "shell/shell_semaphores.h"
#include "shell/status_bar.h"

namespace kelvor {
namespace {

constexpr ULONG kPrintThreadStack = 16384;

// Start-up waits until the thread has made its queue (or failed to);
// shutdown until it is about to end.
struct StartSignal {
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  bool ending = false;
};
StartSignal& Started() {
  static StartSignal signal;
  return signal;
}

void SignalStarted() {
  StartSignal& signal = Started();
  std::lock_guard<std::mutex> guard(signal.mutex);
  signal.ready = true;
  signal.changed.notify_all();
}

void SignalEnding() {
  StartSignal& signal = Started();
  std::lock_guard<std::mutex> guard(signal.mutex);
  signal.ending = true;
  signal.changed.notify_all();
}

bool EndingWithin(std::chrono::milliseconds time) {
  StartSignal& signal = Started();
  std::unique_lock<std::mutex> guard(signal.mutex);
  return signal.changed.wait_for(guard, time, [&] { return signal.ending; });
}

}  // namespace

VOID APIENTRY PrintThread(ULONG) {
  const HAB anchorBlock = WinInitialize(0);
  const HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
  editor.printQueue = queue;
  DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, -1, 0);
  SignalStarted();
  if (queue != NULLHANDLE) {
    QMSG message;
    while (WinGetMsg(anchorBlock, &message, NULLHANDLE, 0, 0)) {
      if (message.msg == kEndPrintRequest) break;
      if (message.msg != kPrintRequest) continue;
      editor.printing = 1;
      InvalidateStatus();
      PrintScreenImage(anchorBlock);
      editor.printing = 0;
      InvalidateStatus();
    }
  }
  editor.printQueue = NULLHANDLE;
  WinDestroyMsgQueue(queue);
  WinTerminate(anchorBlock);
  SignalEnding();
  DosEnterCritSec();
  PostPrintThreadDone();
  DosExit(EXIT_THREAD, 0);
}

void StartPrintThread() {
  StartSignal& signal = Started();
  {
    std::lock_guard<std::mutex> guard(signal.mutex);
    signal.ready = false;
    signal.ending = false;
  }
  TID thread = 0;
  if (DosCreateThread(&thread, PrintThread, 0, STACK_SPARSE, kPrintThreadStack) != NO_ERROR) return;
  std::unique_lock<std::mutex> guard(signal.mutex);
  signal.changed.wait(guard, [&] { return signal.ready; });
}

void StopPrintThread() {
  ResetPrintThreadDone();
  if (!WinPostQueueMsg(editor.printQueue, kEndPrintRequest, MPVOID, MPVOID)) return;
  // A job still running ends with a repaint of the status bar, which runs on
  // this thread: serve such calls while waiting.
  while (!EndingWithin(std::chrono::milliseconds(5))) {
    QMSG message;
    WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
  }
  WaitForPrintThreadDone();
}

}  // namespace kelvor
