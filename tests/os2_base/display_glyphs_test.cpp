// The texts of windows and controls show the control bytes of code page 850
// as the PC glyphs of the code page, as OS/2's system font draws them, and
// read back as the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "os2/internal/code_pages.h"

namespace {

std::string Utf8(char32_t code) {
  std::string out;
  os2::text::AppendUtf8(out, code);
  return out;
}

TEST(DisplayGlyphs, ControlBytesBecomeTheCodePagesGlyphs) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x19, U'\u2193'},  // the separator of the cluster listing's sector lines
      {0x08, U'\u25D8'},  // the "used" cell of the volume map's title
      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x07, U'\u2022'}, {0x0B, U'\u2642'}, {0x10, U'\u25BA'},
      {0x11, U'\u25C4'}, {0x18, U'\u2191'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1E, U'\u25B2'},
      {0x1F, U'\u25BC'}, {0x7F, U'\u2302'},
      // What code page 850 has a character for stays that character.
      {'A', U'A'}, {0xB1, U'\u2592'}, {0xDB, U'\u2588'}, {0xC9, U'\u2554'}, {0xF8, U'\u00B0'}, {0x82, U'\u00E9'},
      // Tab, line feed and carriage return keep their meaning in a text.
      {'\t', U'\t'}, {'\n', U'\n'}, {'\r', U'\r'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os2::text::Cp850ToDisplayUtf8(std::string(1, static_cast<char>(c.byte))), Utf8(c.glyph))
        << static_cast<int>(c.byte);
  EXPECT_EQ(os2::text::Cp850ToDisplayUtf8("\x19 Sectors \x19"), "\u2193 Sectors \u2193");
}

TEST(DisplayGlyphs, EveryByteReadsBackAsItself) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    // 0x14 and 0x15 are drawn as the pilcrow and the section sign, which code
    // page 850 has at 0xF4 and 0xF5: they read back as those.
    const std::string expected = byte == 0x14 ? "\xF4" : byte == 0x15 ? "\xF5" : one;
    EXPECT_EQ(os2::text::DisplayUtf8ToCp850(os2::text::Cp850ToDisplayUtf8(one)), expected) << byte;
  }
  // A character of neither is still a question mark.
  EXPECT_EQ(os2::text::DisplayUtf8ToCp850("\u4E00"), "?");
}

}  // namespace
