/*
 * Checks how typed entries become numbers: as signed decimal, with leading zeros removed in place,
 * and as a 16-bit word that may also be written with 0x.
 */
#include <gtest/gtest.h>

#include <string>

#include "messages/entry_numbers.h"

namespace {

TEST(EntryNumbers, ReadsSignedDecimalAsTheRangeCheckDoes) {
  struct Case {
    const char* text;
    LONG value;
  };
  // Reading stops at the first character that is no digit, so "0x63" gives 0. Numbers out of range
  // stick at the limits of LONG.
  const Case cases[] = {
      {"99", 99},   {"100", 100},       {"  42", 42},         {"+7", 7},
      {"-1", -1},   {"12abc", 12},      {"abc", 0},           {"", 0},
      {"0x63", 0},  {"0018", 18},       {"2147483647", 2147483647},
      {"9999999999999", 2147483647},    {"-9999999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(kelvor::ParseSignedDecimal(c.text), c.value) << c.text;
  // Compared unsigned, a negative entry is very large.
  EXPECT_EQ(static_cast<ULONG>(kelvor::ParseSignedDecimal("-1")), 0xFFFFFFFFu);
}

TEST(EntryNumbers, LeadingZerosNeverMakeANumberOctal) {
  struct Case {
    const char* text;
    const char* stripped;
  };
  // A zero before x stays, as part of the prefix, and so does a lone last zero.
  const Case cases[] = {
      {"0018", "18"}, {"007", "7"}, {"0", "0"}, {"000", "0"}, {"0x12", "0x12"},
      {"00X1F", "0X1F"}, {"12", "12"}, {"", ""}, {"0a", "a"},
  };
  for (const Case& c : cases) {
    char text[14];
    // The zeros are removed in place, which needs a writable copy.
    std::snprintf(text, sizeof text, "%s", c.text);
    kelvor::RemoveLeadingZeros(text);
    EXPECT_STREQ(text, c.stripped) << c.text;
  }
}

TEST(EntryNumbers, AWordEntryIsReadWithoutOctalAndKeptTo16Bits) {
  struct Case {
    const char* text;
    USHORT value;
  };
  // "010" is 10, not the octal 8.
  const Case cases[] = {
      {"512", 512},   {"0010", 10},   {"010", 10},  {"0x1F", 0x1F}, {"00x1F", 0x1F}, {"0X200", 0x200},
      {"  42", 42},   {"0", 0},       {"", 0},      {"12abc", 12},  {"65535", 65535}, {"40000", 40000},
  };
  for (const Case& c : cases) EXPECT_EQ(kelvor::ReadWordEntry(c.text), c.value) << c.text;
}

}  // namespace
