// The layer's clock: timers, message times and QSV_MS_COUNT follow it, so a
// test that holds it back or moves it on sees time pass as it says. And what
// the script's `wait for idle` asks of the threads and their queues.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "os2/internal/activity.h"
#include "os2/internal/layer_clock.h"
#include "pm_test_support.h"

namespace {

std::atomic<os2::clock::TimePoint> held{};
os2::clock::TimePoint Held() { return held.load(); }

// Puts the steady clock back whatever the test's end.
struct HeldClock {
  HeldClock() {
    held = std::chrono::steady_clock::now();
    os2::clock::SetSource(Held);
  }
  ~HeldClock() { os2::clock::SetSource(nullptr); }
  void Move(std::chrono::milliseconds by) { held = held.load() + by; }
};

int ticks = 0;
MRESULT EXPENTRY TickCounter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TIMER && SHORT1FROMMP(mp1) == 3) ++ticks;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(LayerClock, ATimerTicksWhenTheClockReachesItsDueTimeNotBefore) {
  pmtest::Main();
  WinRegisterClass(pmtest::Main().hab, "TICKS", TickCounter, 0, 0);
  HWND window = WinCreateWindow(HWND_OBJECT, "TICKS", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(window, NULLHANDLE);
  ticks = 0;
  HeldClock clock;
  ASSERT_EQ(WinStartTimer(pmtest::Main().hab, window, 3, 20), 3u);
  // Real time for several of its real ticks, held 1 ms short of its due time.
  clock.Move(std::chrono::milliseconds(19));
  EXPECT_FALSE(pmtest::PumpUntil([] { return ticks > 0; }, 150));
  clock.Move(std::chrono::milliseconds(1));
  EXPECT_TRUE(pmtest::PumpUntil([] { return ticks > 0; }));
  EXPECT_EQ(ticks, 1);
  WinStopTimer(pmtest::Main().hab, window, 3);
  WinDestroyWindow(window);
}

TEST(LayerClock, MessageTimesAndTheMillisecondCountFollowIt) {
  pmtest::Main();
  HeldClock clock;
  ULONG before = 0, after = 0;
  ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &before, sizeof before), 0u);
  ASSERT_TRUE(WinPostQueueMsg(HMQ_CURRENT, WM_USER + 7, nullptr, nullptr));
  QMSG first{};
  ASSERT_TRUE(WinPeekMsg(pmtest::Main().hab, &first, NULLHANDLE, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  clock.Move(std::chrono::milliseconds(1234));
  ASSERT_TRUE(WinPostQueueMsg(HMQ_CURRENT, WM_USER + 7, nullptr, nullptr));
  QMSG second{};
  ASSERT_TRUE(WinPeekMsg(pmtest::Main().hab, &second, NULLHANDLE, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_EQ(second.time - first.time, 1234u);
  ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &after, sizeof after), 0u);
  EXPECT_EQ(after - before, 1234u);
}

// A thread of DosCreateThread that serves a queue until WM_QUIT.
std::atomic<HMQ> workerQueue{NULLHANDLE};
std::atomic<bool> workerBusy{false};
VOID APIENTRY QueueWorker(ULONG) {
  HAB hab = WinInitialize(0);
  workerQueue = WinCreateMsgQueue(hab, 0);
  QMSG message;
  while (WinGetMsg(hab, &message, NULLHANDLE, 0, 0)) {
    while (workerBusy) std::this_thread::yield();
  }
  WinDestroyMsgQueue(workerQueue.exchange(NULLHANDLE));
  WinTerminate(hab);
}

bool AllThreadsWait() {
  for (std::thread::id thread : os2::dos::RunningThreads()) {
    if (!os2::pm::WaitsForMessage(thread)) return false;
  }
  return true;
}

TEST(LayerActivity, AThreadCountsAsIdleOnlyWhileItsLoopWaitsWithNothingQueued) {
  pmtest::Main();
  TID tid = 0;
  workerBusy = true;
  ASSERT_EQ(DosCreateThread(&tid, QueueWorker, 0, 0, 65536), 0u);
  while (workerQueue == NULLHANDLE) std::this_thread::yield();
  EXPECT_TRUE(pmtest::PumpUntil(AllThreadsWait));
  // A message for it: busy while queued and while it works on it.
  ASSERT_TRUE(WinPostQueueMsg(workerQueue, WM_USER + 1, nullptr, nullptr));
  EXPECT_FALSE(AllThreadsWait());
  workerBusy = false;
  EXPECT_TRUE(pmtest::PumpUntil(AllThreadsWait));
  ASSERT_TRUE(WinPostQueueMsg(workerQueue, WM_QUIT, nullptr, nullptr));
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), 0u);
  // Ended: no thread is left to wait for.
  EXPECT_TRUE(os2::dos::RunningThreads().empty());
}

}  // namespace
