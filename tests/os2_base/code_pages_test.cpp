/*
 * Checks that bytes from 0x20 up survive the way from code page 850 to UTF-8 and back, and pins a
 * few characters and glyphs to their Unicode values.
 */
#include <gtest/gtest.h>

#include "os2/internal/code_pages.h"

TEST(CodePages, Cp850RoundTripsEveryPrintableByte) {
  for (int byte = 0x20; byte < 256; ++byte) {
    std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(os2::text::Utf8ToCp850(os2::text::Cp850ToUtf8(one)), one) << byte;
  }
}

TEST(CodePages, KnownCharacters) {
  EXPECT_EQ(os2::text::Cp850ToUtf8("\xF8"), "\xC2\xB0");  // degree sign of "n°"
  EXPECT_EQ(os2::text::Cp437Glyph(0x01), U'\u263A');
  EXPECT_EQ(os2::text::Cp437Glyph(0xB1), U'\u2592');
  EXPECT_EQ(os2::text::Cp437Glyph(0xFA), U'\u00B7');
  EXPECT_EQ(os2::text::Cp437Glyph(0x10), U'\u25BA');
  EXPECT_EQ(os2::text::Utf8ToCp850("\xE2\x82\xAC"), "?");  // no euro sign in 850
}
