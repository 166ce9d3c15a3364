// FAT entries over bytes: where each width keeps an entry, the entries that
// do not lie wholly inside the bytes, and a write that leaves the neighbours
// sharing its bytes as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fat_entry.h"

namespace {

using kelvor::FatEntryWidth;

// Seven bytes hold four whole 12-bit entries or three whole 16-bit ones. The same bytes are read
// at both widths, so the expected values differ only by where an entry starts and how it is
// masked.
TEST(FatEntryBytes, ReadsEachWidthAndNothingPastTheEnd) {
  // A FAT12 with entries 0xFF0, 0xFFF, 0x003, 0xABC, and one byte of entry 4.
  const std::vector<unsigned char> fat = {0xF0, 0xFF, 0xFF, 0x03, 0xC0, 0xAB, 0x12};
  // The length is given apart from the vector, so a row can pretend that the FAT ends earlier; an
  // empty value means that no entry may be returned.
  struct Case {
    FatEntryWidth width;
    std::uint32_t entry;
    std::size_t length;
    std::optional<std::uint32_t> value;
  };
  // A 12-bit entry n starts at byte n + n/2. Entry 3 starts at byte 4, where C0 AB is the word
  // 0xABC0, and its upper 12 bits give 0xABC; it needs 6 bytes, so length 5 gives nothing. The
  // byte offset of entry 0xFFFFFFFF does not fit in 32 bits and must not wrap back into the data.
  const Case cases[] = {
      {FatEntryWidth::Bits12, 0, 7, 0xFF0},
      {FatEntryWidth::Bits12, 1, 7, 0xFFF},
      {FatEntryWidth::Bits12, 2, 7, 0x003},
      {FatEntryWidth::Bits12, 3, 7, 0xABC},
      // Entry 4 would need bytes 6 and 7.
      {FatEntryWidth::Bits12, 4, 7, {}},
      {FatEntryWidth::Bits12, 3, 5, {}},
      {FatEntryWidth::Bits12, 3, 6, 0xABC},
      {FatEntryWidth::Bits16, 0, 7, 0xFFF0},
      {FatEntryWidth::Bits16, 2, 7, 0xABC0},
      {FatEntryWidth::Bits16, 3, 7, {}},
      {FatEntryWidth::Bits16, 0, 1, {}},
      {FatEntryWidth::Bits16, 0, 0, {}},
      {FatEntryWidth::Bits16, 0xFFFFFFFF, 7, {}},
      {FatEntryWidth::Bits12, 0xFFFFFFFF, 7, {}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE("entry " + std::to_string(item.entry) + " of " + std::to_string(item.length) + " bytes");
    EXPECT_EQ(kelvor::ReadFatEntryBytes(fat.data(), item.length, item.width, item.entry), item.value);
  }
  EXPECT_FALSE(kelvor::ReadFatEntryBytes(nullptr, 7, FatEntryWidth::Bits12, 0));
}

TEST(FatEntryBytes, AWriteChangesItsEntryAndNoNeighbour) {
  for (FatEntryWidth width : {FatEntryWidth::Bits12, FatEntryWidth::Bits16}) {
    const std::uint32_t mask = width == FatEntryWidth::Bits12 ? 0x0FFF : 0xFFFF;
    const std::size_t length = 30;  // 20 entries of 12 bits, 15 of 16
    const std::uint32_t entries = width == FatEntryWidth::Bits12 ? 20 : 15;
    for (std::uint32_t target = 0; target < entries; ++target) {
      // The wide values show that excess bits are dropped: 0x12345 is kept as 0x345 in 12 bits and
      // as 0x2345 in 16.
      for (std::uint32_t value : {0u, 0xFF7u, 0xFFFFu, 0x12345u}) {
        std::vector<unsigned char> fat(length);
        // The step is odd, so the 30 bytes all differ and a neighbour that was overwritten or
        // shifted shows up.
        for (std::size_t i = 0; i < length; ++i) fat[i] = static_cast<unsigned char>(0x5A + 37 * i);
        std::vector<std::uint32_t> before;
        for (std::uint32_t entry = 0; entry < entries; ++entry) {
          before.push_back(*kelvor::ReadFatEntryBytes(fat.data(), length, width, entry));
        }
        ASSERT_TRUE(kelvor::WriteFatEntryBytes(fat.data(), length, width, target, value));
        for (std::uint32_t entry = 0; entry < entries; ++entry) {
          const std::uint32_t expected = entry == target ? (value & mask) : before[entry];
          EXPECT_EQ(*kelvor::ReadFatEntryBytes(fat.data(), length, width, entry), expected)
              << "entry " << entry << " after writing " << value << " to " << target;
        }
      }
    }
  }
}

TEST(FatEntryBytes, AWritePastTheEndWritesNothing) {
  // Entry 4 of 12 bits and entry 3 of 16 both start at byte 6, the last one here. Comparing the
  // whole buffer afterwards catches a write that stored its first byte before finding no room for
  // the second.
  std::vector<unsigned char> fat(7, 0xEE);
  const std::vector<unsigned char> unchanged = fat;
  EXPECT_FALSE(kelvor::WriteFatEntryBytes(fat.data(), fat.size(), FatEntryWidth::Bits12, 4, 0));
  EXPECT_FALSE(kelvor::WriteFatEntryBytes(fat.data(), fat.size(), FatEntryWidth::Bits16, 3, 0));
  EXPECT_FALSE(kelvor::WriteFatEntryBytes(nullptr, 7, FatEntryWidth::Bits16, 0, 0));
  EXPECT_EQ(fat, unchanged);
}

}  // namespace
