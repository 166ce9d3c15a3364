// The one mapping from a cell of the dump to a byte of the buffer.
#include <gtest/gtest.h>

#include <string>

#include "view/dump_cells.h"
#include "view/dump_line.h"

namespace kelvor {
namespace {

// Pins down the arithmetic that turns a row and column of the dump into a byte index, and its
// agreement with the row that FormatDumpRow lays out. A row is 16 bytes: three columns a byte in
// 0-47, the marker at 48, characters at 49-64, the separator at 65 and the offset at 66-68.
// ByteOfCell answers only for cells that hold a byte, while NearestByteOfCell gives a byte for
// every case in the table. In cases with holdsByte false, the byte member is a filler that is not
// compared.
struct CellCase {
  LONG row;
  LONG column;
  DumpArea area;
  bool holdsByte;
  ULONG byte;      // when holdsByte
  ULONG nearest;   // what the status line gives
};

class CellMap : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellMap, NamesTheByteUnderTheCell) {
  const CellCase& c = GetParam();
  EXPECT_EQ(AreaOfColumn(c.column), c.area);
  // A start value above 1023, the highest byte in the table, so an unwanted write to the result
  // would show.
  ULONG byte = 12345;
  EXPECT_EQ(ByteOfCell(c.row, c.column, byte), c.holdsByte);
  if (c.holdsByte) {
    EXPECT_EQ(byte, c.byte);
  } else {
    EXPECT_EQ(byte, 12345u) << "a cell without a byte leaves the result alone";
  }
  // Columns are clamped into the row: at row 5, column 65 gives 5 * 16 + 15 = 95 and column -1
  // gives 80. Row -1 is taken as row 0, so column 10 gives 10 / 3 = 3.
  EXPECT_EQ(NearestByteOfCell(c.row, c.column), c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellMap,
    ::testing::Values(CellCase{0, 0, DumpArea::Hex, true, 0, 0},          // high nibble of byte 0
                      CellCase{0, 1, DumpArea::Hex, true, 0, 0},          // its low nibble
                      CellCase{0, 2, DumpArea::Hex, true, 0, 0},          // the blank after it
                      CellCase{2, 9, DumpArea::Hex, true, 35, 35},
                      CellCase{3, 45, DumpArea::Hex, true, 63, 63},
                      CellCase{3, 46, DumpArea::Hex, true, 63, 63},       // low nibble of byte 15
                      CellCase{3, 47, DumpArea::Hex, true, 63, 63},       // the blank after byte 15
                      CellCase{3, 48, DumpArea::Marker, false, 0, 48},    // marker: counts as column 49
                      CellCase{3, 49, DumpArea::Character, true, 48, 48},
                      CellCase{3, 52, DumpArea::Character, true, 51, 51},
                      CellCase{2, 52, DumpArea::Character, true, 35, 35},
                      CellCase{31, 64, DumpArea::Character, true, 511, 511},
                      CellCase{5, 65, DumpArea::Separator, false, 0, 95},  // past the characters: 64
                      CellCase{5, 66, DumpArea::Offset, false, 0, 95},
                      CellCase{5, 68, DumpArea::Offset, false, 0, 95},
                      CellCase{5, 69, DumpArea::Outside, false, 0, 95},
                      CellCase{5, 75, DumpArea::Outside, false, 0, 95},
                      CellCase{5, -1, DumpArea::Outside, false, 0, 80},
                      CellCase{-1, 10, DumpArea::Hex, false, 0, 3},       // no row above row 0
                      CellCase{63, 64, DumpArea::Character, true, 1023, 1023}));

// Both nibble columns and the character column of a byte must lead to one index, or the two areas
// would address different bytes. For k = 15 in row 7, columns 45, 46 and 64 all give 127.
TEST(CellMap, HexAndCharacterColumnsOfAByteMeet) {
  for (int k = 0; k < kDumpBytesPerRow; ++k) {
    ULONG hex = 0;
    ULONG low = 0;
    ULONG character = 0;
    ASSERT_TRUE(ByteOfCell(7, HexColumnOfByte(k), hex));
    ASSERT_TRUE(ByteOfCell(7, HexColumnOfByte(k) + 1, low));
    ASSERT_TRUE(ByteOfCell(7, CharacterColumnOfByte(k), character));
    EXPECT_EQ(hex, 7u * 16 + static_cast<ULONG>(k));
    EXPECT_EQ(low, hex);
    EXPECT_EQ(character, hex);
    EXPECT_TRUE(IsHighNibbleColumn(HexColumnOfByte(k)));
    EXPECT_FALSE(IsHighNibbleColumn(HexColumnOfByte(k) + 1));
  }
}

TEST(CellMap, TheFormattedRowPutsEachByteWhereTheMapReadsIt) {
  unsigned char bytes[16];
  // The values run from 0x41 to 0x50, all printable ASCII, so the character column shows them
  // unchanged even with the printable option on.
  for (int k = 0; k < 16; ++k) bytes[k] = static_cast<unsigned char>(0x41 + k);
  char line[kDumpLineLength];
  FormatDumpRow(line, bytes, 16, 0x1F0, '>', '<', false, true);
  static const char kHex[] = "0123456789ABCDEF";
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(line[HexColumnOfByte(k)], kHex[bytes[k] >> 4]) << k;
    EXPECT_EQ(line[HexColumnOfByte(k) + 1], kHex[bytes[k] & 0x0F]) << k;
    EXPECT_EQ(line[CharacterColumnOfByte(k)], static_cast<char>(bytes[k])) << k;
  }
  EXPECT_EQ(line[kMarkerColumn], '>');
  EXPECT_EQ(line[kSeparatorColumn], '<');
  // The length is given explicitly because the row fills the array to its end, leaving no room for
  // a terminator.
  EXPECT_EQ(std::string(line + kOffsetColumn, 3), "1F0");
  EXPECT_EQ(kOffsetColumn + 3, kDumpLineLength);
}

TEST(CellMap, OnlyThePresentationSpaceHoldsCells) {
  EXPECT_TRUE(IsDumpCell(0, 0));
  // Column 75 is a cell of the space although the row text ends at column 68. IsDumpCell also
  // stops at row 31, whereas ByteOfCell accepts row 63 of a 1024-byte sector.
  EXPECT_TRUE(IsDumpCell(31, 75));
  EXPECT_FALSE(IsDumpCell(32, 0));
  EXPECT_FALSE(IsDumpCell(0, 76));
  EXPECT_FALSE(IsDumpCell(-1, 10));
  EXPECT_FALSE(IsDumpCell(10, -1));
}

// An entry covers 32 bytes, so rows 6 and 7 both belong to entry 3. A negative row gives entry 0
// rather than wrapping round to a huge unsigned value.
TEST(CellMap, EntriesTakeTwoRows) {
  EXPECT_EQ(RowOfEntry(0), 0);
  EXPECT_EQ(RowOfEntry(15), 30);
  EXPECT_EQ(EntryOfRow(6), 3u);
  EXPECT_EQ(EntryOfRow(7), 3u);
  EXPECT_EQ(EntryOfRow(31), 15u);
  EXPECT_EQ(EntryOfRow(-4), 0u);
}

}  // namespace
}  // namespace kelvor
