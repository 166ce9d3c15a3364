// Message queues: the queue of each thread, sent and posted messages across
// threads, the timers of a queue, and the automation's hooks into the loop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "os2/internal/function_ref.h"
#include "os2/pm/window_table.h"

class QTimer;

namespace os2::pm {

// Work run on a queue's thread, by reference: RunOnWindowThread waits for it.
using WorkRef = os2::FunctionRef<void()>;

// ---- queues and messages (queues.cpp) ----
struct SentCall;
struct Timer {
  HWND hwnd = NULLHANDLE;
  ULONG id = 0;
  ULONG interval = 0;
  std::chrono::steady_clock::time_point due;
  bool pending = false;
  QTimer* qtTimer = nullptr;  // main thread only
};

struct Queue {
  HMQ handle = NULLHANDLE;
  HAB hab = NULLHANDLE;
  std::thread::id thread;
  bool mainThread = false;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<QMSG> posted;
  std::deque<std::shared_ptr<SentCall>> sent;
  std::vector<Timer> timers;  // guarded by mutex
  HACCEL accelTable = NULLHANDLE;
  bool destroyed = false;
  bool waitingForMessage = false;  // a worker's loop waits, nothing queued (guarded by mutex)
};

std::shared_ptr<Queue> CurrentQueue();
std::shared_ptr<Queue> FindQueue(HMQ hmq);
bool OnMainThread();
// Runs work on the thread that owns the window's queue (at once when that is
// this thread), waiting for it. Returns false when the window's thread is gone.
bool RunOnWindowThread(const WindowPtr& window, WorkRef work);
// The same on the main thread, which owns every widget (dialogs of worker threads run there).
bool RunOnMainThread(WorkRef work);
// Calls the window's procedure on this thread.
MRESULT CallProcedure(const WindowPtr& window, ULONG msg, MPARAM mp1, MPARAM mp2);
void PostToQueue(const std::shared_ptr<Queue>& queue, const QMSG& message);
// Serves the messages other threads sent to this thread's queue.
void ProcessSentMessages(const std::shared_ptr<Queue>& queue);
// WinGetMsg of a modal loop on this thread's queue: also gives up, false,
// as soon as stop() holds, even when no message comes (a procedure called
// straight from an input event may end the loop).
bool GetModalMessage(QMSG& message, const std::function<bool()>& stop);
// Ensures QApplication exists (main thread).
void EnsureApplication();
// Drops the platform plugin's notices about unsupported window requests (platform_notices.cpp).
void InstallPlatformNoticeFilter();

// ---- automation hooks (automation_hooks.cpp) ----
// The dialog handler of the automation, if any.
void CallDialogHandler(HWND dialog, ULONG templateId);
bool HaveDialogHandler();
void CallIdleHandler();

// ---- timers (timers.cpp) ----
void ArmQtTimer(const std::shared_ptr<Queue>& queue, Timer& timer);
void StopTimersOf(HWND hwnd);
// Turns due timers into WM_TIMER messages (worker threads); returns the next due time.
std::chrono::steady_clock::time_point ServeDueTimers(const std::shared_ptr<Queue>& queue);

}  // namespace os2::pm
