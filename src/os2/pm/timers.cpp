// WinStartTimer / WinStopTimer: WM_TIMER is posted when a timer is due and
// none of its messages is waiting yet, as PM coalesces them.
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include "os2/internal/layer_clock.h"

#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Keeps timers as entries in their queue's list, guarded by the queue's mutex, and turns due ones
// into WM_TIMER messages. Entries of a main-thread queue are woken by a QTimer, whose ticks pass
// through OfferTick and TakeDue; the others are polled by ServeDueTimers, which also tells when to
// look again. Both paths set pending under the lock and post after releasing it. Starting and
// stopping change the list under the same lock and delete Qt timers outside it.
QMSG TimerMessage(const Timer& timer) {
  QMSG message{};
  message.hwnd = timer.hwnd;
  message.msg = WM_TIMER;
  message.mp1 = ParamFromLong(timer.id);
  return message;
}

// Marks the timer pending and tells whether a WM_TIMER should be posted: not
// while one is waiting, nor before the layer's clock reaches the due time
// (then early says how long is left).
bool TakeDue(const std::shared_ptr<Queue>& queue, HWND hwnd, ULONG id, std::chrono::nanoseconds& early) {
  std::lock_guard lock(queue->mutex);
  early = std::chrono::nanoseconds::zero();
  for (Timer& timer : queue->timers) {
    if (timer.hwnd == hwnd && timer.id == id) {
      // early stays zero here, so OfferTick does not schedule another look for a timer whose
      // message is still waiting.
      if (timer.pending) return false;
      const os2::clock::TimePoint now = os2::clock::Now();
      if (now < timer.due) {
        early = timer.due - now;
        return false;
      }
      timer.pending = true;
      // Counting from the old due time keeps the rhythm: with interval 100, due 1000 and now 1030,
      // the next is 1100. If that has passed too, as at now 1250, the missed ticks are skipped and
      // the next is 1350.
      timer.due += std::chrono::milliseconds(timer.interval);
      if (timer.due <= now) timer.due = now + std::chrono::milliseconds(timer.interval);
      return true;
    }
  }
  return false;
}

// A tick of the Qt timer that wakes a main-thread timer: the WM_TIMER if it is
// due; if the clock is not there yet, one more look when it should be.
void OfferTick(const std::weak_ptr<Queue>& weak, HWND hwnd, ULONG id) {
  auto owner = weak.lock();
  if (!owner || owner->destroyed) return;
  std::chrono::nanoseconds early{};
  if (TakeDue(owner, hwnd, id, early)) {
    // TimerMessage needs just the window and the id, so a stand-alone Timer serves and the queue's
    // entry is not touched outside the lock.
    Timer probe;
    probe.hwnd = hwnd;
    probe.id = id;
    PostToQueue(owner, TimerMessage(probe));
    return;
  }
  if (early <= std::chrono::nanoseconds::zero()) return;
  // Rounded up, as 0.3 ms cut to 0 would look again too early. If the timer is stopped meanwhile,
  // TakeDue finds no entry, early stays zero and the chain ends.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(early);
  QTimer::singleShot(static_cast<int>(std::min<long long>(wait.count(), 0x7FFFFFFF)), Qt::PreciseTimer,
                     QCoreApplication::instance(), [weak, hwnd, id] { OfferTick(weak, hwnd, id); });
}

std::shared_ptr<Queue> QueueForTimer(HWND hwnd) {
  // Without a window the timer belongs to the calling thread's queue.
  if (hwnd == NULLHANDLE) return CurrentQueue();
  WindowPtr window = FindWindowOrFail(hwnd);
  return window ? window->queue : nullptr;
}

}  // namespace

void ArmQtTimer(const std::shared_ptr<Queue>& queue, Timer& timer) {
  auto* qtTimer = new QTimer;
  // Never before its time: a coarse timer may come a little early.
  qtTimer->setTimerType(Qt::PreciseTimer);
  qtTimer->setInterval(static_cast<int>(timer.interval));
  HWND hwnd = timer.hwnd;
  ULONG id = timer.id;
  // The connection holds the queue weakly, so a running Qt timer does not keep it alive.
  std::weak_ptr<Queue> weak = queue;
  QObject::connect(qtTimer, &QTimer::timeout, [weak, hwnd, id] { OfferTick(weak, hwnd, id); });
  qtTimer->start();
  timer.qtTimer = qtTimer;
}

// Returns the earliest due time among the polled timers, or TimePoint::max() when there are none.
os2::clock::TimePoint ServeDueTimers(const std::shared_ptr<Queue>& queue) {
  auto now = os2::clock::Now();
  auto next = os2::clock::TimePoint::max();
  std::vector<QMSG> due;
  {
    std::lock_guard lock(queue->mutex);
    for (Timer& timer : queue->timers) {
      // Entries with a Qt timer are served by OfferTick; handling them here too would deliver them
      // twice.
      if (timer.qtTimer) continue;
      if (timer.due <= now) {
        if (!timer.pending) {
          timer.pending = true;
          due.push_back(TimerMessage(timer));
        }
        // Moved on even while a message is pending, so the returned time is not in the past and
        // the caller does not spin. Unlike TakeDue it counts from now: due 1000, now 1030 and
        // interval 100 give 1130.
        timer.due = now + std::chrono::milliseconds(timer.interval);
      }
      next = std::min(next, timer.due);
    }
  }
  for (const QMSG& message : due) PostToQueue(queue, message);
  return next;
}

void StopTimersOf(HWND hwnd) {
  WindowPtr window = FindWindow(hwnd);
  if (!window || !window->queue) return;
  std::shared_ptr<Queue> queue = window->queue;
  std::vector<QTimer*> stopped;
  {
    std::lock_guard lock(queue->mutex);
    for (auto it = queue->timers.begin(); it != queue->timers.end();) {
      if (it->hwnd == hwnd) {
        // Null for polled timers, which makes the later delete a no-op.
        stopped.push_back(it->qtTimer);
        it = queue->timers.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (QTimer* timer : stopped) delete timer;
}

}  // namespace os2::pm

using namespace os2::pm;

ULONG APIENTRY WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  std::shared_ptr<Queue> queue = QueueForTimer(hwnd);
  if (!queue) {
    // For a window handle, QueueForTimer's lookup has already recorded the error.
    if (hwnd == NULLHANDLE) RecordError(PMERR_INVALID_HMQ);
    return 0;
  }
  if (queue->thread != std::this_thread::get_id()) {
    RecordError(PMERR_CALL_FROM_WRONG_THREAD);
    return 0;
  }
  // A timeout of 0 becomes 1 ms, so the due time always moves forward.
  ULONG interval = std::max<ULONG>(dtTimeout, 1);
  QTimer* replaced = nullptr;
  Timer* armed = nullptr;
  {
    std::lock_guard lock(queue->mutex);
    if (hwnd == NULLHANDLE) {
      static ULONG nextId = 0x7f00;
      // A timer without a window ignores the id passed in and gets a fresh one, 0x7f00 first, then
      // 0x7f01. The caller needs the returned id to stop it.
      idTimer = nextId++;
    }
    for (Timer& timer : queue->timers) {
      if (timer.hwnd == hwnd && timer.id == idTimer) {
        // Starting the same window and id again re-arms the existing entry instead of adding a
        // second. Its old Qt timer is detached here and deleted after the lock is released.
        replaced = timer.qtTimer;
        timer.qtTimer = nullptr;
        timer.interval = interval;
        timer.due = os2::clock::Now() + std::chrono::milliseconds(interval);
        armed = &timer;
      }
    }
    if (!armed) {
      Timer timer;
      timer.hwnd = hwnd;
      timer.id = idTimer;
      timer.interval = interval;
      timer.due = os2::clock::Now() + std::chrono::milliseconds(interval);
      queue->timers.push_back(timer);
      armed = &queue->timers.back();
    }
    // armed points into the queue's list, so it is used before the lock is released and the list
    // can change.
    if (queue->mainThread) ArmQtTimer(queue, *armed);
  }
  delete replaced;
  // Wakes a thread waiting on the queue, so it can take the new due time into account.
  queue->wake.notify_all();
  return idTimer;
}

BOOL APIENTRY WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
  std::shared_ptr<Queue> queue = QueueForTimer(hwnd);
  if (!queue) return FALSE;
  QTimer* stopped = nullptr;
  bool found = false;
  {
    std::lock_guard lock(queue->mutex);
    for (auto it = queue->timers.begin(); it != queue->timers.end(); ++it) {
      if (it->hwnd == hwnd && it->id == idTimer) {
        stopped = it->qtTimer;
        queue->timers.erase(it);
        found = true;
        break;
      }
    }
    // Messages already posted for the timer are removed under the same lock, even if its entry was
    // not found.
    for (auto it = queue->posted.begin(); it != queue->posted.end();) {
      if (it->msg == WM_TIMER && it->hwnd == hwnd && ParamLow(it->mp1) == idTimer)
        it = queue->posted.erase(it);
      else
        ++it;
    }
  }
  delete stopped;
  if (!found) RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
  return found;
}
