#include "print/print_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "print/printing.h"
#include "core/editor_state.h"
#include "print/shell_semaphores.h"
#include "view/status_bar.h"

namespace kelvor {
namespace {

constexpr ULONG kPrintThreadStack = 16384;
// How long the shutdown waits for a job in the spooler before it abandons it.
constexpr auto kLongestJobAtExit = std::chrono::seconds(10);

TID printThread = 0;
// Set by the shutdown when it gives up waiting for a job: the thread then
// touches nothing more of the program and ends.
std::atomic<bool> abandoned{false};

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
      const PrintOutcome outcome = PrintScreenImage(anchorBlock);
      if (abandoned) DosExit(EXIT_THREAD, 0);
      editor.printing = 0;
      InvalidateStatus();
      if (outcome == PrintOutcome::NotPrinted && !abandoned) ShowNothingPrinted(QueueAskedFor());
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

bool PrintThreadAbandoned() { return abandoned; }

void StartPrintThread() {
  abandoned = false;
  StartSignal& signal = Started();
  {
    std::lock_guard<std::mutex> guard(signal.mutex);
    signal.ready = false;
    signal.ending = false;
  }
  printThread = 0;
  if (DosCreateThread(&printThread, PrintThread, 0, STACK_SPARSE, kPrintThreadStack) != NO_ERROR) {
    printThread = 0;
    return;
  }
  std::unique_lock<std::mutex> guard(signal.mutex);
  signal.changed.wait(guard, [&] { return signal.ready; });
}

bool StopPrintThread() {
  ResetPrintThreadDone();
  if (WinPostQueueMsg(editor.printQueue, kEndPrintRequest, MPVOID, MPVOID)) {
    // A job still running ends with a repaint of the status bar, which runs
    // on this thread: serve such calls while waiting. A job that stays in the
    // spooler longer than the bound (a print server that never answers) is
    // abandoned; the time the thread spends outside a job, in its notice for
    // one, does not count.
    auto giveUp = std::chrono::steady_clock::now() + kLongestJobAtExit;
    while (!EndingWithin(std::chrono::milliseconds(5))) {
      QMSG message;
      WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
      const auto now = std::chrono::steady_clock::now();
      if (!editor.printing) giveUp = now + kLongestJobAtExit;
      if (now < giveUp) continue;
      abandoned = true;
      ShowPrintAbandoned(QueueAskedFor());
      // The job may have ended while the user read the notice.
      if (EndingWithin(std::chrono::milliseconds(0))) break;
      printThread = 0;
      return false;
    }
    WaitForPrintThreadDone();
  }
  // printThreadDone comes just before the thread's end (and a thread without
  // a queue ends by itself): the process goes on to its own end only once the
  // thread has really gone.
  if (printThread != 0) DosWaitThread(&printThread, DCWW_WAIT);
  printThread = 0;
  return true;
}

}  // namespace kelvor
