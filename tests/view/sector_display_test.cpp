// The dump drawn into a text-cell presentation space and written to a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "resources/text_table.h"
#include "core/editor_state.h"
#include "shell/unscramble_messages.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

// Renders a buffer of known bytes with RenderDump and checks the result cell by cell: 'V' draws
// into a 32 by 76 presentation space, 'P' writes lines to editor.dumpFile. RenderDump takes its
// input from the global editor state and a DumpOptions value, so a test changes those, renders,
// and reads the cells back through RowText and Attribute. A row holds sixteen hex pairs in columns
// 0-47, a marker in 48, sixteen characters in 49-64, a second marker in 65 and a three-digit
// offset in 66-68.
constexpr USHORT kRows = 32;
constexpr USHORT kColumns = 76;

// The fixture owns the presentation space and the buffer; the global editor merely refers to them.
// SetUp therefore assigns the editor fields the tests depend on afresh, and TearDown clears both
// references so that none outlives the fixture.
class SectorDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    UnscrambleMessages();
    ASSERT_EQ(VioCreatePS(&ps_, kRows, kColumns, FORMAT_4BYTE, 0x1F, 0), 0);
    editor.presentationSpace = ps_;
    editor.textAttribute = 0x1F;
    editor.mode = EditorMode::Disk0;
    editor.entryIndex = 0;
    editor.secondHalfShown = 0;
    editor.rootSelected = 0;
    editor.blockLength = 0;
    // A byte holds its own index modulo 256, so a hex pair tells where it came from: byte 0x13F
    // shows as 3F.
    for (unsigned i = 0; i < kSectorBufferSize; ++i) buffer_.bytes[i] = static_cast<unsigned char>(i % 256);
    // Bytes 512-1023 differ from the first half, so that offsets show which half was drawn.
    for (unsigned i = 512; i < 1024; ++i) buffer_.bytes[i] = static_cast<unsigned char>(255 - i % 256);
    editor.activeBuffer = &buffer_;
    // A cell is four bytes, character first and attribute second. Filling all 2432 cells with
    // spaces in 0x1F lets the tests recognise a cell that a render left alone.
    BYTE blank[4] = {' ', 0x1F, 0, 0};
    VioWrtNCell(blank, kRows * kColumns, 0, 0, ps_);
  }
  void TearDown() override {
    VioDestroyPS(ps_);
    editor.presentationSpace = NULLHANDLE;
    editor.activeBuffer = nullptr;
  }

  // Reads one whole row and keeps the first byte of each four-byte cell, so an index into the
  // returned string is the screen column.
  std::string RowText(USHORT row) const {
    char cells[kColumns * 4];
    USHORT length = sizeof cells;
    EXPECT_EQ(VioReadCellStr(cells, &length, row, 0, ps_), 0);
    std::string text;
    for (int c = 0; c < length / 4; ++c) text += cells[4 * c];
    return text;
  }
  // Returned unsigned so that values above 0x7F, such as 0xDE, compare equal to the literals in
  // the tests.
  unsigned char Attribute(USHORT row, USHORT column) const {
    char cell[4];
    USHORT length = sizeof cell;
    EXPECT_EQ(VioReadCellStr(cell, &length, row, column, ps_), 0);
    return static_cast<unsigned char>(cell[1]);
  }

  static DumpOptions Options(unsigned size, bool half) {
    return DumpOptions{size, half, /*printable=*/true, /*ebcdic=*/false, /*directoryDisplay=*/false};
  }

  HVPS ps_ = NULLHANDLE;
  SectorBuffer buffer_ = {};
};

std::string Hex3(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03X", value);
  return text;
}
std::string Hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// A row covers 16 bytes, so rows is sectorSize / 16, halved for a half display, and the second
// half starts at sectorSize / 2. For 512 bytes, second half: 16 rows from 0x100.
struct RowCase {
  unsigned sectorSize;
  bool half;
  bool secondHalf;
  unsigned rows;         // rows drawn
  unsigned firstOffset;  // offset of the first row
};

class DumpRows : public SectorDisplay, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DumpRows, DrawsTheRowsOfTheSizeAndHalfFromTheirOffset) {
  const RowCase& c = GetParam();
  editor.secondHalfShown = c.secondHalf;
  RenderDump(Options(c.sectorSize, c.half), 'V');
  // A 1024-byte sector has 64 rows, more than the space can hold, so the check stops at the last
  // screen row.
  const unsigned onScreen = c.rows < kRows ? c.rows : kRows;
  for (unsigned row = 0; row < onScreen; ++row) {
    const std::string text = RowText(static_cast<USHORT>(row));
    // In the 512-byte second-half case, row 3 gives 0x100 + 48 = 0x130; its first pair is 30 and
    // its last, from byte 0x13F, is 3F.
    const unsigned offset = c.firstOffset + 16 * row;
    EXPECT_EQ(text.substr(65, 4), " " + Hex3(offset)) << "row " << row;
    EXPECT_EQ(text.substr(0, 2), Hex2(buffer_.bytes[offset])) << "row " << row;
    EXPECT_EQ(text.substr(45, 2), Hex2(buffer_.bytes[offset + 15])) << "row " << row;
    EXPECT_EQ(text.substr(69), std::string(7, ' ')) << "columns 69-75 are never written";
  }
  // Rows past the end of the dump must still hold the blanks from SetUp, offset column included.
  for (unsigned row = onScreen; row < kRows; ++row) {
    EXPECT_EQ(RowText(static_cast<USHORT>(row)), std::string(kColumns, ' ')) << "row " << row;
  }
}

// The last case also proves the choice of half by content: its first row starts at byte 0x200,
// which holds FF, where byte 0 holds 00.
INSTANTIATE_TEST_SUITE_P(
    SizesAndHalves, DumpRows,
    ::testing::Values(RowCase{512, false, false, 32, 0x000}, RowCase{512, true, false, 16, 0x000},
                      RowCase{512, true, true, 16, 0x100}, RowCase{256, false, false, 16, 0x000},
                      RowCase{256, true, true, 8, 0x080}, RowCase{128, false, false, 8, 0x000},
                      RowCase{128, true, false, 4, 0x000}, RowCase{128, true, true, 4, 0x040},
                      // 64 rows: the space shows rows 0-31 (000-1F0), the rest is left off.
                      RowCase{1024, false, false, 64, 0x000}, RowCase{1024, true, true, 32, 0x200}));

TEST_F(SectorDisplay, FileElementIsBoundedByItsBlockLength) {
  editor.mode = EditorMode::FileForward;
  // 100 bytes make six full rows (96 bytes) and a seventh with four bytes, 0x60 to 0x63.
  editor.blockLength = 100;
  // The sector size and half display do not apply to a file element.
  RenderDump(Options(128, true), 'V');
  for (USHORT row = 0; row < 6; ++row) {
    const std::string text = RowText(row);
    EXPECT_EQ(text.substr(45, 2), Hex2(buffer_.bytes[16 * row + 15])) << "row " << row;
    EXPECT_EQ(text[48], ' ');
    EXPECT_EQ(text.substr(65, 4), " " + Hex3(16u * row));
  }
  const std::string sixth = RowText(6);
  EXPECT_EQ(sixth.substr(0, 12), "60 61 62 63 ");
  // Four pairs take 12 columns; the other twelve pairs, 36 columns, must be blank even though the
  // buffer has bytes there.
  EXPECT_EQ(sixth.substr(12, 36), std::string(36, ' '));
  EXPECT_EQ(sixth.substr(49, 16), "`abc" + std::string(12, ' '));
  EXPECT_EQ(sixth.substr(65, 4), " 060");
  // Unlike a short sector, a file element keeps its offsets down to row 31, with the hex and
  // character columns blank.
  for (USHORT row = 7; row < 32; ++row) {
    EXPECT_EQ(RowText(row), std::string(65, ' ') + " " + Hex3(16u * row) + std::string(7, ' ')) << "row " << row;
  }
}

TEST_F(SectorDisplay, FileModesNeverPaintTheMarkerColumn) {
  editor.mode = EditorMode::FileOpened;
  editor.blockLength = 512;
  // Plants a '#' with an odd attribute in the marker column. The render must replace the character
  // but not the attribute, which shows that the row is written as text alone, although
  // directoryDisplay is on.
  BYTE odd[4] = {'#', 0x47, 0, 0};
  VioWrtNCell(odd, 1, 3, 48, ps_);
  DumpOptions options = Options(512, false);
  options.directoryDisplay = true;
  RenderDump(options, 'V');
  EXPECT_EQ(RowText(3)[48], ' ');
  EXPECT_EQ(Attribute(3, 48), 0x47) << "the attribute of column 48 is left as it was";
  EXPECT_EQ(RowText(3)[65], ' ');
}

TEST_F(SectorDisplay, CharacterColumnFollowsPrintableNormalAndEbcdic) {
  // Six bytes that tell the settings apart: zero, a control code, two bytes above 0x7F that are
  // the letters Z and A in EBCDIC, and two that are plain ASCII but read differently in EBCDIC.
  buffer_.bytes[0] = 0x00;
  buffer_.bytes[1] = 0x07;
  buffer_.bytes[2] = 0xE9;
  buffer_.bytes[3] = 0xC1;
  buffer_.bytes[4] = 0x40;
  buffer_.bytes[5] = 0x42;
  DumpOptions options = Options(512, false);
  RenderDump(options, 'V');
  EXPECT_EQ(RowText(0).substr(49, 6), "....@B");
  options.printable = false;
  RenderDump(options, 'V');
  // With the printable filter off, zero is still drawn as a dot while 0x07 and the high bytes pass
  // through unchanged.
  EXPECT_EQ(RowText(0).substr(49, 6), ".\x07\xE9\xC1@B");
  options.ebcdic = true;
  RenderDump(options, 'V');
  EXPECT_EQ(RowText(0).substr(49, 6), ".\x7F" "ZA \x83");
  options.printable = true;
  RenderDump(options, 'V');
  // The filter looks at the translated character, not the raw byte: 0xC1 becomes 'A' and stays,
  // while 0x07 becomes 0x7F and turns into a dot.
  EXPECT_EQ(RowText(0).substr(49, 6), "..ZA .");
}

TEST_F(SectorDisplay, DirectoryDisplayMarksTheSelectedEntry) {
  // A directory entry is 32 bytes, two dump rows, so entry 3 starts at row 6, offset 0x60. That
  // row alone gets the '>' and '<' pair; row 7, the entry's second half, is marked like the
  // others.
  editor.entryIndex = 3;
  DumpOptions options = Options(512, true);  // 16 rows: rows 16-31 keep the bare marker
  options.directoryDisplay = true;
  RenderDump(options, 'V');
  for (USHORT row = 0; row < 16; ++row) {
    const std::string text = RowText(row);
    if (row == 6) {
      EXPECT_EQ(text[48], '>');
      EXPECT_EQ(text.substr(65, 4), "<060");
    } else {
      EXPECT_EQ(static_cast<unsigned char>(text[48]), 0xFA) << "row " << row;
      EXPECT_EQ(text[65], ' ') << "row " << row;
    }
    EXPECT_EQ(Attribute(row, 48), 0xDE) << "row " << row;
  }
  for (USHORT row = 16; row < 32; ++row) {
    EXPECT_EQ(static_cast<unsigned char>(RowText(row)[48]), 0x10) << "row " << row;
    EXPECT_EQ(Attribute(row, 48), 0xDE);
  }
  // Leaving the directory display repaints the column blank in the text attribute.
  options.directoryDisplay = false;
  RenderDump(options, 'V');
  // All 32 rows are checked although the half display draws 16: the markers below the dump must go
  // too. Here the attribute is reset as well, which the file modes do not do.
  for (USHORT row = 0; row < 32; ++row) {
    EXPECT_EQ(RowText(row)[48], ' ') << "row " << row;
    EXPECT_EQ(Attribute(row, 48), 0x1F) << "row " << row;
  }
  EXPECT_EQ(RowText(6)[65], ' ');
}

TEST_F(SectorDisplay, RootCaptionRunsDownTheMarkerColumnOnce) {
  const std::string caption = textTable[92];
  ASSERT_FALSE(caption.empty());
  // rootSelected is a one-shot request that RenderDump clears itself, which is why the second
  // render below shows the ordinary markers again.
  editor.rootSelected = 1;
  DumpOptions options = Options(512, false);
  options.directoryDisplay = true;
  RenderDump(options, 'V');
  EXPECT_EQ(editor.rootSelected, 0);
  // The caption runs downwards from row 4, one character a row; characters that would fall below
  // row 31 are not looked at.
  for (unsigned j = 0; j < caption.size() && j + 4 < 32; ++j) {
    EXPECT_EQ(RowText(static_cast<USHORT>(j + 4))[48], caption[j]) << "character " << j;
    EXPECT_EQ(Attribute(static_cast<USHORT>(j + 4), 48), 0xDE) << "the caption keeps the attribute";
  }
  EXPECT_EQ(RowText(0)[48], '>');
  RenderDump(options, 'V');
  EXPECT_EQ(static_cast<unsigned char>(RowText(4)[48]), 0xFA) << "the next render is a normal one";
}

TEST_F(SectorDisplay, WithoutAnActiveBufferNothingIsDrawn) {
  editor.activeBuffer = nullptr;
  RenderDump(Options(512, false), 'V');
  EXPECT_EQ(RowText(0), std::string(kColumns, ' '));
}

// Adds an open output file to the fixture, with its handle in editor.dumpFile, where a render with
// 'P' puts its lines.
class DumpFile : public SectorDisplay {
 protected:
  void SetUp() override {
    SectorDisplay::SetUp();
    const char* base = std::getenv("TMPDIR");
    // The process id keeps test processes running side by side from sharing one file.
    path_ = std::string(base != nullptr ? base : "/tmp") + "/kelvor-dump-" + std::to_string(getpid()) + ".txt";
    ULONG action = 0;
    ASSERT_EQ(DosOpen(path_.c_str(), &editor.dumpFile, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                      OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE, nullptr),
              0u);
  }
  void TearDown() override {
    std::remove(path_.c_str());
    SectorDisplay::TearDown();
  }
  // Closes the dump file before reading it back, so it comes after the last render of a test and
  // is called once.
  std::string WrittenText() {
    DosClose(editor.dumpFile);
    editor.dumpFile = NULLHANDLE;
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string path_;
};

TEST_F(DumpFile, HoldsEveryRowOfA1024ByteSector) {
  RenderDump(Options(1024, false), 'P');
  const std::string text = WrittenText();
  // A line is 71 bytes: 65 columns of dump, a space, three offset digits, and CR LF. Nothing is
  // cut at 32 rows as on the screen.
  ASSERT_EQ(text.size(), 64u * 71u);
  for (unsigned row = 0; row < 64; ++row) {
    const std::string line = text.substr(71 * row, 71);
    EXPECT_EQ(line.substr(65), " " + Hex3(16 * row) + "\r\n") << "row " << row;
    EXPECT_EQ(line.substr(0, 2), Hex2(buffer_.bytes[16 * row]));
  }
  EXPECT_EQ(RowText(0), std::string(kColumns, ' ')) << "the screen is not drawn";
}

TEST_F(DumpFile, FileElementWritesItsThirtyTwoRows) {
  editor.mode = EditorMode::FileBackward;
  editor.blockLength = 512;
  RenderDump(Options(1024, false), 'P');
  const std::string text = WrittenText();
  // The size of 1024 in the options is ignored for a file element: 512 bytes give 32 rows, and the
  // last offset is 31 * 16 = 0x1F0.
  ASSERT_EQ(text.size(), 32u * 71u);
  EXPECT_EQ(text.substr(71 * 31 + 65, 6), " 1F0\r\n");
}

}  // namespace
}  // namespace kelvor
