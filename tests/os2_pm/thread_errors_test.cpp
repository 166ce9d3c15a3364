// A call carried out on another thread on behalf of this one: its failure is
// this thread's, and the other thread's pending error stays as it was.
#include <gtest/gtest.h>

#include "pm_test_support.h"

namespace {

constexpr ULONG kFailInProcedure = WM_USER + 9;
const HWND kNoWindow = static_cast<HWND>(0x7FFFFF01);

MRESULT EXPENTRY FailingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == kFailInProcedure) {
    WinSetWindowText(kNoWindow, "no such window");
    return MRFROMLONG(1);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(Messages, AFailureInWorkDoneForAnotherThreadIsThatThreadsError) {
  pmtest::Main();
  WinRegisterClass(pmtest::Main().hab, "FAILING", FailingProc, 0, 0);
  HWND window = WinCreateWindow(HWND_OBJECT, "FAILING", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(window, NULLHANDLE);
  WinGetLastError(pmtest::Main().hab);
  // The window thread has an error of its own pending.
  EXPECT_FALSE(WinStopTimer(pmtest::Main().hab, window, 77));

  ERRORID workerError = 0;
  ERRORID workerErrorBefore = 0;
  pmtest::WorkOnAnotherThread(window, [&](HAB hab) {
    workerErrorBefore = WinGetLastError(hab);
    WinSendMsg(window, kFailInProcedure, nullptr, nullptr);
    workerError = WinGetLastError(hab);
  });
  EXPECT_EQ(workerErrorBefore, 0u);
  EXPECT_EQ(ERRORIDERROR(workerError), PMERR_INVALID_HWND);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(pmtest::Main().hab)), PMERR_PARAMETER_OUT_OF_RANGE);
  WinDestroyWindow(window);
}

}  // namespace
