// WinGetLastError: the PMERR_ number in the low word, the severity in the
// high word, cleared by reading it.
#include <gtest/gtest.h>

#include "pm_test_support.h"

namespace {

// Provokes failures in window, resource, queue and system value calls and checks the error each
// leaves behind, then checks that successful calls leave none. The error state outlives a call, so
// each test reads it once at the start to discard what earlier code recorded.
TEST(Errors, FailingCallsRecordTheirError) {
  pmtest::Main();
  WinGetLastError(pmtest::Main().hab);
  struct Case {
    const char* name;
    // Returns true when the call succeeded, hiding the different failure values: FALSE, 0 or
    // DID_ERROR.
    std::function<bool()> call;
    ULONG error;
  };
  const HWND bogus = 0x7ffffff0;
  const Case cases[] = {
      {"text of a bad window", [&] { return WinSetWindowText(bogus, "x") != FALSE; }, PMERR_INVALID_HWND},
      {"missing string", [] {
         char buffer[8];
         return WinLoadString(0, NULLHANDLE, 65000, sizeof buffer, buffer) != 0;
       }, PMERR_RESOURCE_NOT_FOUND},
      {"missing dialog", [] { return WinDlgBox(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, 65001, nullptr) != DID_ERROR; },
       PMERR_RESOURCE_NOT_FOUND},
      {"bad queue", [] { return WinPostQueueMsg(0x7777, WM_USER, nullptr, nullptr) != FALSE; }, PMERR_INVALID_HMQ},
      {"bad system value", [] { return WinQuerySysValue(HWND_DESKTOP, 9999) != 0; }, PMERR_PARAMETER_OUT_OF_RANGE},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_FALSE(test.call());
    ERRORID error = WinGetLastError(pmtest::Main().hab);
    EXPECT_EQ(ERRORIDERROR(error), test.error);
    EXPECT_EQ(ERRORIDSEV(error), static_cast<USHORT>(SEVERITY_ERROR));
    // The second read must give 0; this also gives the next case a clean start.
    EXPECT_EQ(WinGetLastError(pmtest::Main().hab), 0u);
  }
}

TEST(Errors, SucceedingCallsLeaveNoError) {
  pmtest::Main();
  WinGetLastError(pmtest::Main().hab);
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 0);
  EXPECT_NE(WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE), NULLHANDLE);
  EXPECT_EQ(WinGetLastError(pmtest::Main().hab), 0u);
}

}  // namespace
