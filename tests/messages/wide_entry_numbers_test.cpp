// Byte offsets typed by the 0X rule beyond 32 bits (Select > Go to offset).
#include <gtest/gtest.h>

#include "messages/entry_numbers.h"

namespace {

TEST(WideEntryNumbers, ReadByTheZeroXRuleBeyond32Bits) {
  struct Case {
    const char* text;
    bool read;
    unsigned long long value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"007", true, 7},
      {"0x1F", true, 31},
      {"0X200", true, 512},
      {" 531", true, 531},
      {"4294967296", true, 4294967296ull},          // beyond 32 bits
      {"0x1FFFFFFFFFF", true, 0x1FFFFFFFFFFull},    // the last byte of 2^32 sectors
      {"2199023255551", true, 2199023255551ull},
      {"12abc", true, 12},                           // up to the first other character
      {"abc", true, 0},                              // no digits read as 0
      {"-0", true, 0},
      {"-1", false, 0},                              // negative: out of every range
      {"-0x10", false, 0},
      {"0xFFFFFFFFFFFFFFFFFF", false, 0},            // 2^56 and beyond
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    unsigned long long value = 12345;
    EXPECT_EQ(kelvor::ReadZeroXEntry64(c.text, value), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(WideEntryNumbers, AgreeWithThe32BitRuleWhereBothRead) {
  for (const char* text : {"0", "99", "0x63", "0018", "4294967295", "  +5", "0x"}) {
    ULONG narrow = 0;
    unsigned long long wide = 0;
    ASSERT_TRUE(kelvor::ReadZeroXEntry(text, narrow)) << text;
    ASSERT_TRUE(kelvor::ReadZeroXEntry64(text, wide)) << text;
    EXPECT_EQ(wide, narrow) << text;
  }
}

}  // namespace
