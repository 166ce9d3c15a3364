// Failing GPI and device calls leave their error for WinGetLastError.
#include <gtest/gtest.h>

#include <functional>

#include "os2.h"

namespace {

// A handle value that no call in these tests has returned.
constexpr HPS kNoSpace = 0x12345;

TEST(GpiErrors, EachFailureHasItsError) {
  // The font case captures this count by reference, so it is declared ahead of the table and
  // outlives the calls.
  LONG fonts = 0;
  struct Case {
    const char* what;
    // The calls signal failure by different values, such as FALSE, CLR_ERROR or DEV_ERROR, so each
    // lambda reduces its own to true. Where a null point or rectangle meets a bad handle, the
    // expected error is the parameter's: the pointer is checked first.
    std::function<bool()> failed;
    USHORT error;
  } cases[] = {
      {"colour of no space", [] { return GpiSetColor(kNoSpace, CLR_RED) == FALSE; }, PMERR_INV_HPS},
      {"query of no space", [] { return GpiQueryColor(kNoSpace) == CLR_ERROR; }, PMERR_INV_HPS},
      {"move without a point", [] { return GpiMove(kNoSpace, nullptr) == FALSE; }, PMERR_PARAMETER_OUT_OF_RANGE},
      {"text in no space", [] { return GpiQueryTextBox(kNoSpace, 0, nullptr, 0, nullptr) == FALSE; }, PMERR_INV_HPS},
      {"fonts of no space", [&] { return GpiQueryFonts(kNoSpace, QF_PUBLIC, nullptr, &fonts, 0, nullptr) == GPI_ALTERROR; }, PMERR_INV_HPS},
      {"destroy no space", [] { return GpiDestroyPS(kNoSpace) == FALSE; }, PMERR_INV_HPS},
      {"close no context", [] { return DevCloseDC(0x777) == DEV_ERROR; }, PMERR_INV_HDC},
      {"delete no bitmap", [] { return GpiDeleteBitmap(0x778) == FALSE; }, PMERR_INV_HBITMAP},
      {"fill without a rectangle", [] { return WinFillRect(kNoSpace, nullptr, CLR_RED) == FALSE; }, PMERR_PARAMETER_OUT_OF_RANGE},
      {"draw at no point", [] { return GpiCharStringAt(kNoSpace, nullptr, 1, "x") == GPI_ERROR; }, PMERR_PARAMETER_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    // Takes out an error left by an earlier call, so that the one read below belongs to this case.
    WinGetLastError(0);
    EXPECT_TRUE(c.failed()) << c.what;
    const ERRORID error = WinGetLastError(0);
    // An ERRORID packs the severity and the error code into one value, so the two are compared
    // separately.
    EXPECT_EQ(ERRORIDERROR(error), c.error) << c.what;
    EXPECT_EQ(ERRORIDSEV(error), SEVERITY_ERROR) << c.what;
  }
}

}  // namespace
