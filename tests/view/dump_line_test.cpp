// The 69-character dump row and the character column.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "view/dump_line.h"
#include "view/ebcdic_table.h"

namespace kelvor {
namespace {

// Checks one formatted dump row as text, then the rule for a single character cell, then the
// EBCDIC table behind it. This helper hands its arguments to FormatDumpRow and copies the result
// by length, since the row is a fixed 69 characters and not a terminated string. The hex part
// shows the byte values themselves; the ebcdic and printable options matter only for the character
// column, whose choices CharacterCell makes.
std::string Row(const unsigned char* bytes, unsigned dataBytes, unsigned offset, char marker, char separator,
                bool ebcdic, bool printable) {
  char line[kDumpLineLength];
  FormatDumpRow(line, bytes, dataBytes, offset, marker, separator, ebcdic, printable);
  return std::string(line, kDumpLineLength);
}

TEST(DumpRow, LaysOutHexMarkerCharactersSeparatorAndOffset) {
  unsigned char bytes[16];
  for (int k = 0; k < 16; ++k) bytes[k] = static_cast<unsigned char>(0x41 + k);
  // Bytes 0x00 and 0xE9 at the two ends keep their values in hex but appear as "." among the
  // characters.
  bytes[0] = 0x00;
  bytes[15] = 0xE9;
  const std::string row = Row(bytes, 16, 0x1F0, '>', '<', false, true);
  EXPECT_EQ(row,
            "00 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F E9 >"
            ".BCDEFGHIJKLMNO.<1F0");
}

// The unused twelve bytes hold A4 to AF, so their blanks can only come from the count of 4. Hex
// fills 4 * 3 = 12 columns and leaves 36 blank before the marker; the offset does not depend on
// the count.
TEST(DumpRow, BytesPastTheDataAreBlankButTheOffsetStays) {
  unsigned char bytes[16];
  for (int k = 0; k < 16; ++k) bytes[k] = static_cast<unsigned char>(0xA0 + k);
  const std::string row = Row(bytes, 4, 0x060, ' ', ' ', false, false);
  EXPECT_EQ(row.substr(0, 12), "A0 A1 A2 A3 ");
  EXPECT_EQ(row.substr(12, 36), std::string(36, ' '));
  EXPECT_EQ(row.substr(49, 4), "\xA0\xA1\xA2\xA3");
  EXPECT_EQ(row.substr(53, 12), std::string(12, ' '));
  EXPECT_EQ(row.substr(65), " 060");
}

TEST(DumpRow, NoDataAtAllLeavesOnlyTheOffset) {
  const unsigned char bytes[16] = {};
  const std::string row = Row(bytes, 0, 0x3F0, ' ', ' ', false, true);
  EXPECT_EQ(row, std::string(65, ' ') + " 3F0");
}

struct CharacterCase {
  unsigned char byte;
  bool ebcdic;
  bool printable;
  // Unsigned, so that expected values above 0x7F such as 0xE9 do not turn negative in the
  // comparison.
  unsigned char shown;
};

class CharacterColumn : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterColumn, ShowsTheByteAsTheOptionsSay) {
  const CharacterCase& c = GetParam();
  // The byte is cast to int because a stream would print an unsigned char as a raw character.
  EXPECT_EQ(CharacterCell(c.byte, c.ebcdic, c.printable), c.shown)
      << "byte " << int(c.byte) << " ebcdic " << c.ebcdic << " printable " << c.printable;
}

// Translation comes before the printable test: 0xC1 with both options on gives "A", although 0xC1
// itself lies outside the printable range 0x20-0x7E.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterColumn,
    ::testing::Values(
        // 0x00 is "." in both modes; 0x07 and 0xE9 only in Printable.
        CharacterCase{0x00, false, true, '.'}, CharacterCase{0x00, false, false, '.'},
        CharacterCase{0x07, false, true, '.'}, CharacterCase{0x07, false, false, 0x07},
        CharacterCase{0xE9, false, true, '.'}, CharacterCase{0xE9, false, false, 0xE9},
        CharacterCase{0x20, false, true, ' '}, CharacterCase{0x7E, false, true, '~'},
        CharacterCase{0x7F, false, true, '.'}, CharacterCase{0x7F, false, false, 0x7F},
        // EBCDIC letters, digits and the blank.
        CharacterCase{0xC1, true, true, 'A'}, CharacterCase{0xC2, true, true, 'B'},
        CharacterCase{0xC3, true, true, 'C'}, CharacterCase{0xF1, true, true, '1'},
        CharacterCase{0x40, true, true, ' '}, CharacterCase{0x40, true, false, ' '},
        // EBCDIC 0x42 translates to 0x83: "." when printable, a-circumflex when normal.
        CharacterCase{0x42, true, true, '.'}, CharacterCase{0x42, true, false, 0x83},
        // EBCDIC 0x00 stays 0x00 and shows "." in both modes.
        CharacterCase{0x00, true, false, '.'}));

// EBCDIC letters are not contiguous, so each run needs its own base: A-I start at 0xC1, J-R at
// 0xD1 and S-Z at 0xE2. The last run has only eight letters and starts one code later in its
// block, ending at 0xE9.
TEST(EbcdicTable, MatchesTheKnownLettersAndDigits) {
  const char* upper = "ABCDEFGHI";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ebcdicToPc[0xC1 + i], upper[i]);
  const char* middle = "JKLMNOPQR";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ebcdicToPc[0xD1 + i], middle[i]);
  const char* lower = "STUVWXYZ";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ebcdicToPc[0xE2 + i], lower[i]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ebcdicToPc[0xF0 + i], '0' + i);
  const char* small = "abcdefghi";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ebcdicToPc[0x81 + i], small[i]);
  EXPECT_EQ(ebcdicToPc[0x4B], '.');
  EXPECT_EQ(ebcdicToPc[0x5B], '$');
  EXPECT_EQ(ebcdicToPc[0x7F], '"');
  EXPECT_EQ(ebcdicToPc[0xE0], '\\');
  EXPECT_EQ(ebcdicToPc[0xFF], 0x5F);
}

}  // namespace
}  // namespace kelvor
