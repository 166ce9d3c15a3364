// Anchor blocks and message queues: one of each per thread. Sending runs the
// procedure at once; a send to a window of another thread is handed to that
// thread and waited for. Posted messages are kept in order. The main thread's
// WinGetMsg lets Qt process its events while no PM message is there.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <atomic>

#include "os2/internal/activity.h"
#include "os2/internal/font_database_preload.h"
#include "os2/internal/layer_clock.h"
#include "os2/internal/layer_options.h"
#include "os2/pm/menus.h"
#include "os2/pm/pm_seams.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {

// Each thread finds its own queue through a thread-local pointer, and a registry maps handles to
// queues for the other threads. RunOnQueueThread puts a call into the target's sent list, wakes
// the target and waits until ProcessSentMessages there has run it or the queue is destroyed.
// Posted messages go in through PostToQueue and come out through NextMessage, the step behind
// WinGetMsg, WinPeekMsg and GetModalMessage. A queue's mutex guards both lists and is released
// before sent work runs. A thread calls WinInitialize first, then WinCreateMsgQueue, and
// WinTerminate last.
struct SentCall {
  std::function<void()> work;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  // Stays false when the queue is destroyed before it serves the call: done alone ends the
  // sender's wait, and ran tells it whether the work happened.
  bool ran = false;
};

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x2a1);

struct Registry {
  std::mutex mutex;
  std::map<HMQ, std::shared_ptr<Queue>> queues;
  HMQ nextQueue = 0x10;
  std::atomic<ULONG> nextHab{1};
};

Registry& TheRegistry() {
  // Allocated and not deleted, so threads that still run while the process exits find it intact.
  static Registry* registry = new Registry;
  return *registry;
}

thread_local HAB threadHab = NULLHANDLE;
thread_local std::shared_ptr<Queue> threadQueue;

// Weak, so the registry and the owning thread decide the queue's life. Once it is gone, lock()
// gives null and RunOnMainThread runs the work on the calling thread.
std::weak_ptr<Queue> mainQueue;
std::atomic<bool> wakePending{false};

class MainWaker : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != kWakeEvent) return QObject::event(event);
    // Cleared before the calls are served: a send that arrives meanwhile can then post a new wake
    // event instead of relying on this one.
    wakePending = false;
    if (auto queue = mainQueue.lock()) ProcessSentMessages(queue);
    return true;
  }
};

MainWaker* waker = nullptr;

// A worker sleeps on the condition variable, the main thread inside Qt's event loop, so the latter
// needs a Qt event. The exchange keeps at most one such event outstanding, however many messages
// arrive.
void WakeQueue(const std::shared_ptr<Queue>& queue) {
  queue->wake.notify_all();
  if (queue->mainThread && waker && !wakePending.exchange(true))
    QCoreApplication::postEvent(waker, new QEvent(kWakeEvent));
}

// Milliseconds since the first call, which fixes the start; the first message is therefore stamped
// with about 0.
ULONG MessageTime() {
  static const auto start = os2::clock::Now();
  return static_cast<ULONG>(
      std::chrono::duration_cast<std::chrono::milliseconds>(os2::clock::Now() - start).count());
}

bool Matches(const QMSG& message, HWND filter, ULONG first, ULONG last) {
  if (filter != NULLHANDLE && !WinIsChild(message.hwnd, filter)) return false;
  if (first == 0 && last == 0) return true;
  // A range with first above last is inverted: first 0x200 and last 0x100 accept 0x200 and up or
  // 0x100 and down, and skip what lies between.
  if (first <= last) return message.msg >= first && message.msg <= last;
  return message.msg >= first || message.msg <= last;
}

// Takes the oldest posted message that passes the filter. Messages that do not match keep their
// place and order.
bool TakeMatching(const std::shared_ptr<Queue>& queue, PQMSG out, HWND filter, ULONG first, ULONG last,
                  bool remove) {
  std::lock_guard lock(queue->mutex);
  for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it) {
    if (!Matches(*it, filter, first, last)) continue;
    if (out) *out = *it;
    if (remove) {
      // Once its WM_TIMER leaves the queue, the timer is no longer pending. A peek without removal
      // keeps the flag, because the message is still queued.
      if (it->msg == WM_TIMER) {
        for (Timer& timer : queue->timers)
          if (timer.hwnd == it->hwnd && timer.id == ParamLow(it->mp1)) timer.pending = false;
      }
      queue->posted.erase(it);
    }
    return true;
  }
  return false;
}

bool HasWork(const std::shared_ptr<Queue>& queue) {
  std::lock_guard lock(queue->mutex);
  return !queue->posted.empty() || !queue->sent.empty();
}

// Qt's processEvents does not carry out deleteLater() requests, and this loop calls it instead of
// exec(), so they are flushed by hand.
void FlushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The message loop step shared by WinGetMsg, WinPeekMsg and the modal loops
// (which give up once their stop() holds).
bool NextMessage(const std::shared_ptr<Queue>& queue, PQMSG out, HWND filter, ULONG first, ULONG last,
                 bool remove, bool wait, const std::function<bool()>& stop = nullptr) {
  bool peekedQt = false;
  for (;;) {
    // Sent calls go ahead of posted messages, and ahead of stop(), since a sent call may be what
    // ends a modal loop.
    ProcessSentMessages(queue);
    if (queue->mainThread) FlushDeferredDeletes();
    // Tested before a message is taken, so that a message still queued when the modal loop ends is
    // left for the loop outside it.
    if (stop && stop()) return false;
    if (TakeMatching(queue, out, filter, first, last, remove)) return true;
    if (!queue->mainThread) {
      // A timer that came due may just have queued a WM_TIMER, hence the second attempt before
      // giving up or sleeping.
      auto next = ServeDueTimers(queue);
      if (TakeMatching(queue, out, filter, first, last, remove)) return true;
      if (!wait) return false;
      std::unique_lock lock(queue->mutex);
      auto ready = [&] {
        return !queue->posted.empty() || !queue->sent.empty() || queue->destroyed || (stop && stop());
      };
      // Told apart from work for the automation's idle condition.
      queue->waitingForMessage = true;
      // max() means that no timer is due, so the wait has no time limit. Otherwise the thread
      // sleeps until the next due time at the latest, and the next round serves that timer.
      if (next == os2::clock::TimePoint::max())
        queue->wake.wait(lock, ready);
      else
        queue->wake.wait_for(lock, next - os2::clock::Now(), ready);
      queue->waitingForMessage = false;
      // WinGetMsg turns this false into a WM_QUIT.
      if (queue->destroyed) return false;
      continue;
    }
    if (!wait) {
      // A peek gives Qt one round of events, which may produce messages, and looks once more
      // before it reports none.
      if (peekedQt) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      peekedQt = true;
      continue;
    }
    CallIdleHandler();
    // The idle handler may have posted a message or ended the modal loop. Without this check the
    // blocking call below could sleep although there is something to do.
    if (HasWork(queue) || (stop && stop())) continue;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

// Copies the thread's queues out first, so the registry's mutex is released before a queue's mutex
// is taken and the two are not nested.
bool WaitsForMessage(std::thread::id thread) {
  if (thread == std::thread::id()) return false;
  std::vector<std::shared_ptr<Queue>> queues;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& [handle, queue] : registry.queues) {
      if (queue->thread == thread) queues.push_back(queue);
    }
  }
  for (const std::shared_ptr<Queue>& queue : queues) {
    std::lock_guard lock(queue->mutex);
    // The flag alone is not enough: it stays set between the arrival of a message and the moment
    // the worker wakes up.
    if (queue->waitingForMessage && queue->posted.empty() && queue->sent.empty()) return true;
  }
  return false;
}

bool OnMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void EnsureApplication() {
  if (QCoreApplication::instance() == nullptr) {
    // QApplication keeps references to argc and argv for its whole life, so these must outlive the
    // function.
    static int argc = 1;
    static std::vector<std::string> storage;
    static std::vector<char*> argv;
    storage.clear();
    storage.push_back("kelvor");
    for (const std::string& argument : os2::config::CurrentOptions().platformArguments) storage.push_back(argument);
    argv.clear();
    // The pointers are taken only when storage is complete, because its growth would move the
    // strings. With two platform arguments argc is 3 and argv has 4 entries, the last one null.
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(storage.size());
    // Installed before the application is constructed, so it also covers what the platform plugin
    // reports while starting.
    InstallPlatformNoticeFilter();
    // The layer draws every menu bar itself (QMenuBar::setNativeMenuBar(false)):
    // Qt need not look for the desktop's global menu (a D-Bus round trip) for each.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    new QApplication(argc, argv.data());
    // Closing the last Qt window must not end the program: a PM program ends its loop with
    // WM_QUIT.
    QApplication::setQuitOnLastWindowClosed(false);
    DeferMenuBarExtensionIcons();
    os2::StartFontDatabasePreload();
  }
  // A QObject gets its events on the thread that created it, so the waker must be created on the
  // main thread.
  if (waker == nullptr && OnMainThread()) waker = new MainWaker;
}

std::shared_ptr<Queue> CurrentQueue() { return threadQueue; }

std::shared_ptr<Queue> FindQueue(HMQ hmq) {
  if (hmq == HMQ_CURRENT) return threadQueue;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.queues.find(hmq);
  return found == registry.queues.end() ? nullptr : found->second;
}

void ProcessSentMessages(const std::shared_ptr<Queue>& queue) {
  if (!queue) return;
  for (;;) {
    std::shared_ptr<SentCall> call;
    {
      // The lock covers only the removal. The work may itself send or post to this queue, or serve
      // it again from a nested loop, and the call is already out of the list by then.
      std::lock_guard lock(queue->mutex);
      if (queue->sent.empty()) return;
      call = queue->sent.front();
      queue->sent.pop_front();
    }
    call->work();
    {
      std::lock_guard lock(call->mutex);
      call->done = true;
      call->ran = true;
    }
    call->finished.notify_all();
  }
}

bool GetModalMessage(QMSG& message, const std::function<bool()>& stop) {
  std::shared_ptr<Queue> queue = threadQueue;
  // Unlike WinGetMsg this returns true for a WM_QUIT as well, so the modal loop has to look at the
  // message itself.
  return queue && NextMessage(queue, &message, NULLHANDLE, 0, 0, true, true, stop);
}

bool RunOnQueueThread(const std::shared_ptr<Queue>& queue, WorkRef work) {
  // Without a queue there is no thread to hand the work to, so it runs here, as it does when the
  // caller owns the queue.
  if (!queue || queue->thread == std::this_thread::get_id()) {
    work();
    return true;
  }
  // A failure in the work is this thread's, as if the call had run here: its
  // error comes back with the result, and what the other thread had pending
  // stays as it was.
  ERRORID workError = 0;
  auto workForThisThread = [&] {
    const ERRORID othersError = TakeRecordedError();
    work();
    workError = TakeRecordedError();
    PutRecordedError(othersError);
  };
  auto call = std::make_shared<SentCall>();
  call->work = workForThisThread;
  {
    std::lock_guard lock(queue->mutex);
    // Checked under the lock with which WinDestroyMsgQueue sets it: a call is either refused here
    // or found and released there, so no sender waits forever.
    if (queue->destroyed) return false;
    queue->sent.push_back(call);
  }
  WakeQueue(queue);
  std::shared_ptr<Queue> own = threadQueue;
  for (;;) {
    // Serving the own queue while waiting lets two threads send to each other without deadlock.
    // Such a call does not signal call->finished, hence the wait in slices of 5 ms.
    if (own) ProcessSentMessages(own);
    std::unique_lock lock(call->mutex);
    if (call->finished.wait_for(lock, std::chrono::milliseconds(5), [&] { return call->done; })) break;
  }
  if (workError != 0) PutRecordedError(workError);
  return call->ran;
}

bool RunOnWindowThread(const WindowPtr& window, WorkRef work) {
  return RunOnQueueThread(window ? window->queue : nullptr, work);
}

bool RunOnMainThread(WorkRef work) { return RunOnQueueThread(mainQueue.lock(), work); }

MRESULT CallProcedure(const WindowPtr& window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!window || window->destroyed || window->procedure == nullptr) return nullptr;
  // Holds the window object through the call, since the procedure may destroy its own window.
  WindowPtr keep = window;
  return keep->procedure(keep->handle, msg, mp1, mp2);
}

void PostToQueue(const std::shared_ptr<Queue>& queue, const QMSG& message) {
  {
    std::lock_guard lock(queue->mutex);
    queue->posted.push_back(message);
  }
  WakeQueue(queue);
}

namespace {

// WinPostMsg and WinPostQueueMsg: a message stamped with the time, or
// PMERR_INVALID_HMQ when the queue is gone.
BOOL PostNewMessage(const std::shared_ptr<Queue>& queue, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!queue || queue->destroyed) {
    RecordError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  QMSG message{};
  message.hwnd = hwnd;
  message.msg = msg;
  message.mp1 = mp1;
  message.mp2 = mp2;
  message.time = MessageTime();
  PostToQueue(queue, message);
  return TRUE;
}

}  // namespace

}  // namespace os2::pm

using namespace os2::pm;

HAB APIENTRY WinInitialize(ULONG) {
  if (threadHab != NULLHANDLE) return threadHab;
  // With no application yet, the calling thread creates it and so becomes the main thread. Later
  // worker threads skip this.
  if (QCoreApplication::instance() == nullptr || OnMainThread()) EnsureApplication();
  threadHab = TheRegistry().nextHab++;
  return threadHab;
}

BOOL APIENTRY WinTerminate(HAB hab) {
  if (hab == NULLHANDLE || hab != threadHab) {
    RecordError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  if (threadQueue) WinDestroyMsgQueue(threadQueue->handle);
  threadHab = NULLHANDLE;
  os2::FinishFontDatabasePreload();
  return TRUE;
}

HAB APIENTRY WinQueryAnchorBlock(HWND hwnd) {
  WindowPtr window = FindWindow(hwnd);
  if (window && window->queue) return window->queue->hab;
  // A window without a queue belongs to no thread, so the caller's anchor block is given, or 1 if
  // it has none.
  if (window) return threadHab != NULLHANDLE ? threadHab : 1;
  RecordError(PMERR_INVALID_HWND);
  return NULLHANDLE;
}

// The low byte 0x14 is the 20 and the next byte 0x1E is the 30.
ULONG APIENTRY WinQueryVersion(HAB) { return 0x00001E14;  // 20.30, as OS/2 2.1 reports
}

HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG) {
  if (hab == NULLHANDLE || hab != threadHab) {
    RecordError(PMERR_INVALID_HMQ);
    return NULLHANDLE;
  }
  // A thread has one queue; asking again returns the same handle.
  if (threadQueue) return threadQueue->handle;
  auto queue = std::make_shared<Queue>();
  queue->hab = hab;
  queue->thread = std::this_thread::get_id();
  queue->mainThread = OnMainThread();
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    queue->handle = registry.nextQueue++;
    registry.queues[queue->handle] = queue;
  }
  if (queue->mainThread) mainQueue = queue;
  threadQueue = queue;
  return queue->handle;
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
  std::shared_ptr<Queue> queue = FindQueue(hmq);
  if (!queue || queue != threadQueue) {
    RecordError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  // The windows of this thread go with its queue.
  for (const WindowPtr& window : AllWindows()) {
    if (window->queue != queue) continue;
    // Only the topmost windows of this queue are destroyed here; those whose parent is on the same
    // queue go with that parent. This happens while the queue still accepts messages.
    WindowPtr parent = FindWindow(window->parent);
    if (!parent || parent->queue != queue) WinDestroyWindow(window->handle);
  }
  std::deque<std::shared_ptr<SentCall>> abandoned;
  {
    std::lock_guard lock(queue->mutex);
    queue->destroyed = true;
    abandoned.swap(queue->sent);
    queue->posted.clear();
  }
  for (auto& call : abandoned) {
    {
      std::lock_guard lock(call->mutex);
      // Releases the waiting sender with ran still false, so its WinSendMsg records
      // PMERR_INVALID_HMQ.
      call->done = true;
    }
    call->finished.notify_all();
  }
  for (const Timer& timer : queue->timers) delete timer.qtTimer;
  queue->timers.clear();
  queue->wake.notify_all();
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.queues.erase(hmq);
  }
  threadQueue.reset();
  return TRUE;
}

BOOL APIENTRY WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  std::shared_ptr<Queue> queue = threadQueue;
  if (!queue || pqmsg == nullptr) {
    RecordError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  if (!NextMessage(queue, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true, true)) {
    *pqmsg = QMSG{};
    // The loop gave up without a message, so the caller gets a WM_QUIT it can recognise, along
    // with FALSE.
    pqmsg->msg = WM_QUIT;
    return FALSE;
  }
  return pqmsg->msg != WM_QUIT;
}

BOOL APIENTRY WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  std::shared_ptr<Queue> queue = threadQueue;
  if (!queue) {
    RecordError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  return NextMessage(queue, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, (fl & PM_REMOVE) != 0, false);
}

MRESULT APIENTRY WinDispatchMsg(HAB, PQMSG pqmsg) {
  if (pqmsg == nullptr || pqmsg->hwnd == NULLHANDLE) return nullptr;
  WindowPtr window = FindWindowOrFail(pqmsg->hwnd);
  if (!window) return nullptr;
  MRESULT result = nullptr;
  // The lambda may capture locals by reference because the call returns only after the work has
  // run or been abandoned.
  RunOnWindowThread(window, [&] { result = CallProcedure(window, pqmsg->msg, pqmsg->mp1, pqmsg->mp2); });
  return result;
}

BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<Queue> queue;
  if (hwnd == NULLHANDLE) {
    // Without a window the message goes to the caller's own queue, and WinDispatchMsg later
    // ignores it.
    queue = threadQueue;
  } else {
    WindowPtr window = FindWindowOrFail(hwnd);
    if (!window) return FALSE;
    queue = window->queue;
  }
  return PostNewMessage(queue, hwnd, msg, mp1, mp2);
}

BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return PostNewMessage(FindQueue(hmq), NULLHANDLE, msg, mp1, mp2);
}

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return nullptr;
  MRESULT result = nullptr;
  if (!RunOnWindowThread(window, [&] { result = CallProcedure(window, msg, mp1, mp2); }))
    RecordError(PMERR_INVALID_HMQ);
  return result;
}
