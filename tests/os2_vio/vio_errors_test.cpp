// A failing VIO call leaves its return code for WinGetLastError.
#include <gtest/gtest.h>

#include <functional>

#include "os2.h"

namespace {

// Runs failing calls from a table and checks that WinGetLastError reports the same code with error
// severity, then that a successful call leaves no error behind.
TEST(VioErrors, TheReturnCodeIsTheLastError) {
  HVPS space = 0;
  ASSERT_EQ(VioCreatePS(&space, 4, 8, FORMAT_4BYTE, 7, NULLHANDLE), NO_ERROR);
  HVPS unused = 0;
  BYTE cell[4] = {'x', 7, 0, 0};
  struct Case {
    const char* what;
    std::function<APIRET16()> call;
    APIRET16 rc;
  } cases[] = {
      {"no such space", [] { return VioSetCurPos(0, 0, 0x4321); }, ERROR_VIO_INVALID_HANDLE},
      {"row outside", [&] { return VioSetCurPos(9, 0, space); }, ERROR_VIO_ROW},
      {"column outside", [&] { return VioWrtNCell(cell, 1, 0, 9, space); }, ERROR_VIO_COL},
      {"no rows", [&] { return VioCreatePS(&unused, 0, 8, FORMAT_4BYTE, 7, NULLHANDLE); }, ERROR_VIO_ROW},
      {"destroy no space", [] { return VioDestroyPS(0x4322); }, ERROR_VIO_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    // Reading the last error also clears it, so this drops whatever the previous case left and the
    // next read can only show this call's error.
    WinGetLastError(0);
    EXPECT_EQ(c.call(), c.rc) << c.what;
    const ERRORID error = WinGetLastError(0);
    // The error id packs the code and the severity into one value, so each is taken out and
    // checked separately.
    EXPECT_EQ(ERRORIDERROR(error), c.rc) << c.what;
    EXPECT_EQ(ERRORIDSEV(error), SEVERITY_ERROR) << c.what;
  }
  EXPECT_EQ(VioSetCurPos(1, 1, space), NO_ERROR);
  EXPECT_EQ(WinGetLastError(0), 0u) << "a call that succeeds leaves nothing";
  EXPECT_EQ(VioDestroyPS(space), NO_ERROR);
}

}  // namespace
