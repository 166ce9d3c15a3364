// Message order: a send runs at once, posts come in order, a send from
// another thread runs on the window's thread and returns its result.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "pm_test_support.h"

namespace {

// Checks in which order and on which thread messages arrive, at a window procedure and at a queue
// without a window. RecordingProc adds to `received`, and the tests that use it clear the list
// first because it outlives each of them. Neither global has a lock: the procedure runs on the
// main thread, which is also the one that reads them.
std::vector<ULONG> received;
std::thread::id procedureThread;

// Doubles mp1 so that a sender can tell the result came from here, 21 giving 42. Messages below
// WM_USER, such as those of window creation, go to the default procedure and stay out of the list.
MRESULT EXPENTRY RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= WM_USER) {
    received.push_back(msg);
    procedureThread = std::this_thread::get_id();
    return MRFROMLONG(LONGFROMMP(mp1) * 2);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND MakeObjectWindow() {
  pmtest::Main();
  WinRegisterClass(pmtest::Main().hab, "RECORDER", RecordingProc, 0, 4);
  return WinCreateWindow(HWND_OBJECT, "RECORDER", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
}

TEST(Messages, SendRunsAtOncePostsWaitInOrder) {
  HWND window = MakeObjectWindow();
  ASSERT_NE(window, NULLHANDLE);
  received.clear();
  ASSERT_TRUE(WinPostMsg(window, WM_USER + 1, MPFROMLONG(1), nullptr));
  ASSERT_TRUE(WinPostMsg(window, WM_USER + 2, MPFROMLONG(2), nullptr));
  // A send to a window of the same thread calls the procedure directly, so it overtakes the two
  // posts, which stay queued until the loop below.
  MRESULT result = WinSendMsg(window, WM_USER + 3, MPFROMLONG(21), nullptr);
  EXPECT_EQ(LONGFROMMR(result), 42u);
  EXPECT_EQ(received, (std::vector<ULONG>{WM_USER + 3}));
  ASSERT_TRUE(WinPostMsg(window, WM_USER + 4, nullptr, nullptr));
  // WinGetMsg returns FALSE for WM_QUIT, which ends the loop after the posts queued ahead of it.
  ASSERT_TRUE(WinPostMsg(window, WM_QUIT, nullptr, nullptr));
  QMSG message;
  while (WinGetMsg(pmtest::Main().hab, &message, NULLHANDLE, 0, 0)) WinDispatchMsg(pmtest::Main().hab, &message);
  EXPECT_EQ(message.msg, static_cast<ULONG>(WM_QUIT));
  EXPECT_EQ(received, (std::vector<ULONG>{WM_USER + 3, WM_USER + 1, WM_USER + 2, WM_USER + 4}));
  WinDestroyWindow(window);
}

TEST(Messages, CrossThreadSendRunsOnTheOwningThread) {
  HWND window = MakeObjectWindow();
  received.clear();
  ULONG answer = 0;
  // The helper keeps this thread dispatching; without that the worker's send would wait forever.
  // It joins the worker before returning, so `answer` can be read without a lock.
  pmtest::WorkOnAnotherThread(
      window, [&](HAB) { answer = LONGFROMMR(WinSendMsg(window, WM_USER + 7, MPFROMLONG(50), nullptr)); });
  EXPECT_EQ(answer, 100u);
  EXPECT_EQ(received, (std::vector<ULONG>{WM_USER + 7}));
  EXPECT_EQ(procedureThread, std::this_thread::get_id());
  WinDestroyWindow(window);
}

TEST(Messages, WorkerQueueReceivesPostsInOrderUntilQuit) {
  pmtest::Main();
  // Atomic because the main thread spins on it until the queue exists; a post before that would
  // have no queue to go to.
  std::atomic<HMQ> workerQueue{NULLHANDLE};
  std::vector<ULONG> seen;
  std::thread worker([&] {
    HAB hab = WinInitialize(0);
    workerQueue = WinCreateMsgQueue(hab, 0);
    QMSG message;
    while (WinGetMsg(hab, &message, NULLHANDLE, 0, 0)) seen.push_back(message.msg);
    WinDestroyMsgQueue(workerQueue);
    WinTerminate(hab);
  });
  while (workerQueue == NULLHANDLE) std::this_thread::yield();
  EXPECT_TRUE(WinPostQueueMsg(workerQueue, 0x1001, nullptr, nullptr));
  EXPECT_TRUE(WinPostQueueMsg(workerQueue, 0x1003, nullptr, nullptr));
  EXPECT_TRUE(WinPostQueueMsg(workerQueue, WM_QUIT, nullptr, nullptr));
  // Only after the join may `seen` be read, as the worker fills it without a lock. WM_QUIT ends
  // its loop and so is not in the list.
  worker.join();
  EXPECT_EQ(seen, (std::vector<ULONG>{0x1001, 0x1003}));
}

TEST(Messages, TimerPostsWmTimer) {
  HWND window = MakeObjectWindow();
  // Static, so that the lambda can use it without a capture; only a lambda without captures
  // converts to a PFNWP.
  static int ticks;
  ticks = 0;
  PFNWP previous = WinSubclassWindow(window, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == 9) ++ticks;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  });
  EXPECT_NE(previous, nullptr);
  ASSERT_EQ(WinStartTimer(pmtest::Main().hab, window, 9, 10), 9u);
  // Two ticks show that the timer repeats and does not fire just once.
  EXPECT_TRUE(pmtest::PumpUntil([] { return ticks >= 2; }));
  EXPECT_TRUE(WinStopTimer(pmtest::Main().hab, window, 9));
  // The timer is already stopped, so a second stop has to report failure.
  EXPECT_FALSE(WinStopTimer(pmtest::Main().hab, window, 9));
  WinDestroyWindow(window);
}

}  // namespace
