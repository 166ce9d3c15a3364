// Typing into the dump and moving the cursor over it: the byte changed, the
// cells highlighted, the cursor's next place, the refusals and their beeps,
// the line-end notice, the last row of each sector size, scrolling the view.
#include <cstring>

#include "editing_harness.h"
#include "view/dump_cells.h"
#include "view/sector_display.h"
#include "view/sector_editor.h"

namespace editing {
namespace {

using SectorEditor = EditingTest;

// Takes all kSectorBufferSize bytes by value, not just the kSectorBytes of the test disk's sector,
// so comparing two copies also shows a write that lands in the buffer behind the sector.
std::vector<unsigned char> BufferCopy() {
  return std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + kSectorBufferSize);
}

// Follows one byte through both of its digits. Byte 0 of sector 5 is 0x05, so '4' at column 0
// replaces the high nibble and '1' at column 1 the low one, giving 0x41, which is the character A.
TEST_F(SectorEditor, TwoDigitsMakeAByteHighlightItAndArmTheWriteBack) {
  StartOnDisk(5);
  // The disabled menu item and clean == 1 are the starting state; without these two checks, the
  // opposite values after typing would not prove that typing brought them about.
  ASSERT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  ASSERT_EQ(editor.clean, 1u);
  PlaceCursor(0, 0);
  TypeAtCursor('4');
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{0, 1}));
  TypeAtCursor('1');
  EXPECT_EQ(BufferByte(0), 0x41);
  // A byte takes three columns: high nibble, low nibble, separator. After the low nibble at column
  // 1 the cursor skips the separator at column 2 and lands on the high nibble of byte 1, hence the
  // offset 1.
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{0, 3}));
  EXPECT_EQ(editor.cursorOffset, 1u);
  // Columns 0 and 1 are the digits of byte 0 and column 49 is its character, so one typed digit
  // must highlight cells in both areas. The second attribute byte of these cells has to be 0.
  for (USHORT column : {0, 1, 49}) {
    EXPECT_EQ(CellAt(0, column).attribute, kEditedCellAttribute) << column;
    EXPECT_EQ(CellAt(0, column).second, 0) << column;
  }
  EXPECT_EQ(CellAt(0, 0).character, '4');
  EXPECT_EQ(CellAt(0, 1).character, '1');
  EXPECT_EQ(CellAt(0, 49).character, 'A');
  // Columns 3 and 50 are the two places of byte 1. They show that the highlight stops at the
  // edited byte although the cursor has already moved on to its neighbour.
  EXPECT_NE(CellAt(0, 3).attribute, kEditedCellAttribute);
  EXPECT_NE(CellAt(0, 50).attribute, kEditedCellAttribute);
  EXPECT_EQ(editor.clean, 0u);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  // Only byte 0 changed.
  for (ULONG i = 1; i < kSectorBytes; ++i) ASSERT_EQ(BufferByte(i), OriginalByte(5, i)) << i;
  EXPECT_EQ(Beeps(), "");
}

TEST_F(SectorEditor, TypedCharactersChangeTheByteUnderTheCursor) {
  // The expected byte is (original & keep) | value: a digit keeps the other nibble, a character
  // keeps nothing. In a row the digits of byte n stand at 3n and 3n+1 and its character at 49+n,
  // so row 2, column 9 is byte 2*16 + 3 = 35.
  struct Case {
    const char* name;
    USHORT row, column;
    unsigned char typed;
    ULONG byte;
    unsigned char keep;  // bits of the byte that stay
    unsigned char value;  // the bits typed
    USHORT cursorAfter;
    const char* hexShown;  // the digits then drawn for the byte
  };
  const Case cases[] = {
      {"a stores the nibble A", 0, 0, 'a', 0, 0x0F, 0xA0, 1, nullptr},
      {"low nibble", 0, 1, 'c', 0, 0xF0, 0x0C, 3, nullptr},
      {"high nibble of byte 15", 0, 45, 'F', 15, 0x0F, 0xF0, 46, nullptr},
      {"column 46: the low nibble of byte 15, the cursor stays", 0, 46, '7', 15, 0xF0, 0x07, 46, nullptr},
      {"a row further down", 2, 9, 'E', 35, 0x0F, 0xE0, 10, nullptr},
      {"a separator column edits the low nibble", 1, 2, '9', 16, 0xF0, 0x09, 3, nullptr},
      {"character cell", 0, 49, 'k', 0, 0x00, 'k', 50, "6B"},
      {"column 64: byte 15, the cursor stays", 0, 64, 'Z', 15, 0x00, 'Z', 64, "5A"},
      {"character cell of row 3", 3, 52, '%', 51, 0x00, '%', 53, "25"},
      {"the blank is a character there", 3, 53, ' ', 52, 0x00, ' ', 54, "20"},
  };
  StartOnDisk(5);
  for (const Case& c : cases) {
    // Each case starts from the sector as read.
    std::memcpy(editor.activeBuffer->bytes, ImageBytes().data() + 5 * kSectorBytes, kSectorBytes);
    // Several cases edit byte 0 or byte 15, so the cells must be drawn again from the restored
    // bytes; otherwise a case would start with the digits and characters left by the one before.
    RenderSector('V');
    PlaceCursor(c.row, c.column);
    TypeAtCursor(c.typed);
    const unsigned char original = OriginalByte(5, c.byte);
    // For 'E' on byte 35 the original is (5*37 + 35*5 + 3) & 0xFF = 0x6B; keeping 0x0F leaves
    // 0x0B, and with 0xE0 the byte becomes 0xEB.
    const unsigned char expected = static_cast<unsigned char>((original & c.keep) | c.value);
    EXPECT_EQ(BufferByte(c.byte), expected) << c.name;
    EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.row, c.cursorAfter})) << c.name;
    EXPECT_EQ(Beeps(), "") << c.name;
    // The character cell is checked even when a digit was typed, because an edit in one area must
    // show in the other. Byte 35 is the fourth of its row: 49 + 35 % 16 = column 52.
    const USHORT characterCell = static_cast<USHORT>(49 + c.byte % 16);
    EXPECT_EQ(CellAt(c.row, characterCell).character, expected) << c.name << ": the raw byte is drawn";
    EXPECT_EQ(CellAt(c.row, characterCell).attribute, kEditedCellAttribute) << c.name;
    // Set for the character cases alone, where one key changes both nibbles. For '%' on byte 51
    // the digits start at 3 * (51 % 16) = column 9 and must read 2 and 5, both highlighted.
    if (c.hexShown != nullptr) {
      const USHORT digits = static_cast<USHORT>(3 * (c.byte % 16));
      EXPECT_EQ(CellAt(c.row, digits).character, c.hexShown[0]) << c.name;
      EXPECT_EQ(CellAt(c.row, digits + 1).character, c.hexShown[1]) << c.name;
      EXPECT_EQ(CellAt(c.row, digits).attribute, kEditedCellAttribute) << c.name;
      EXPECT_EQ(CellAt(c.row, digits + 1).attribute, kEditedCellAttribute) << c.name;
    } else {
      // Hexadecimal letters are drawn in capitals, so 'a' must appear as 'A'. Digits and capitals
      // lie below 'a' in ASCII and pass through unchanged. The cell examined is the one typed
      // into, which for the separator case is column 2.
      const char digit = static_cast<char>(c.typed >= 'a' ? c.typed - 'a' + 'A' : c.typed);
      EXPECT_EQ(CellAt(c.row, c.column).character, digit) << c.name;
      EXPECT_EQ(CellAt(c.row, c.column).attribute, kEditedCellAttribute) << c.name;
    }
    // The offset belongs to the cursor's new place, not to the byte just edited: after the low
    // nibble of byte 0 it is 1, while at column 46, where the cursor stays, it remains 15.
    EXPECT_EQ(editor.cursorOffset, NearestByteOfCell(c.row, c.cursorAfter)) << c.name;
  }
}

TEST_F(SectorEditor, RefusedCharactersBeepAndChangeNothing) {
  struct Case {
    const char* name;
    USHORT row, column;
    unsigned char typed;
    ULONG offsetAfter;  // cursorOffset is refreshed all the same
  };
  // Characters start at column 49, so row * 16 + (column - 49) shows why the outer columns are
  // refused: column 48 gives -1 on row 0 and 31 on row 2, column 65 on row 1 gives 32. For the
  // offset the column is instead pulled to the nearest byte of its own row, here 0, 32 and 31.
  const Case cases[] = {
      {"g in the hexadecimal area", 0, 0, 'g', 0},
      {"a blank in the hexadecimal area", 2, 10, ' ', 35},
      {"column 48 on row 0 addresses no byte of the buffer", 0, 48, 'x', 0},
      {"column 48 further down would hit the row above", 2, 48, 'x', 32},
      {"the separator would hit the next row", 1, 65, 'x', 31},
      {"a column past the offset would hit the next row", 0, 70, 'x', 15},
  };
  StartOnDisk(5);
  for (const Case& c : cases) {
    const std::vector<unsigned char> before = BufferCopy();
    PlaceCursor(c.row, c.column);
    // 999 lies beyond any offset in a 512-byte sector, so finding offsetAfter later proves that
    // the refused key still refreshed the field.
    editor.cursorOffset = 999;
    TypeAtCursor(c.typed);
    // Each round expects exactly one beep, so this relies on Beeps() handing over what was
    // recorded since the last call and emptying the record.
    EXPECT_EQ(Beeps(), "100/100") << c.name;
    EXPECT_EQ(BufferCopy(), before) << c.name;
    EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.row, c.column})) << c.name;
    EXPECT_EQ(editor.cursorOffset, c.offsetAfter) << c.name;
    EXPECT_EQ(editor.clean, 1u) << c.name;
    EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR)) << c.name;
  }
}

// Typing is not translated to the displayed code page: 'A' goes in as ASCII 0x41, not as the
// EBCDIC letter 0xC1. The next render reads the byte as EBCDIC, so the character changes on screen
// while the digits 4 and 1 stay true.
TEST_F(SectorEditor, EbcdicTypingStoresTheRawByte) {
  StartOnDisk(5);
  SetChecked(IDM_EBCDIC, true);
  RenderSector('V');
  PlaceCursor(0, 49);
  TypeAtCursor('A');
  EXPECT_EQ(BufferByte(0), 0x41);
  EXPECT_EQ(CellAt(0, 49).character, 'A');  // as typed, until the next render
  RenderSector('V');
  EXPECT_EQ(CellAt(0, 49).character, ' ');  // EBCDIC 0x41 is a blank
  EXPECT_EQ(CellAt(0, 0).character, '4');
  EXPECT_EQ(CellAt(0, 1).character, '1');
}

// The typed row's character area is written from the raw bytes: in
// Printable mode its dots for 0x00 and 0x07 give way to those bytes (a blank
// glyph and the bell symbol) until the next render brings them back. Other
// rows keep theirs.
TEST_F(SectorEditor, TypingShowsTheRowsRawBytesUntilTheNextRender) {
  StartOnDisk(5);
  // Bytes 16 to 47 fill rows 1 and 2, with 0x00 at even and 0x07 at odd offsets. Column 50 of row
  // 1 is therefore byte 17 (0x07) and column 51 byte 18 (0x00); row 2 serves as the untouched row.
  for (ULONG i = 16; i < 48; ++i) editor.activeBuffer->bytes[i] = i % 2 ? 0x07 : 0x00;
  RenderSector('V');
  ASSERT_EQ(CellAt(1, 50).character, '.');
  ASSERT_EQ(CellAt(1, 51).character, '.');
  PlaceCursor(1, 49);
  TypeAtCursor('A');
  EXPECT_EQ(CellAt(1, 49).character, 'A');
  EXPECT_EQ(CellAt(1, 50).character, 0x07);
  EXPECT_EQ(CellAt(1, 51).character, 0x00);
  EXPECT_EQ(CellAt(2, 49).character, '.');
  RenderSector('V');
  EXPECT_EQ(CellAt(1, 49).character, 'A');
  EXPECT_EQ(CellAt(1, 50).character, '.');
  EXPECT_EQ(CellAt(1, 51).character, '.');
}

TEST_F(SectorEditor, HalfSectorDisplayShowsWarningFiveAndChangesNothing) {
  StartOnDisk(5);
  SetChecked(IDM_HALF_SECTOR, true);
  SetChecked(IDM_FULL_SECTOR, false);
  const std::vector<unsigned char> before = BufferCopy();
  PlaceCursor(1, 3);
  TypeAtCursor('4');
  // No answer is queued, so OnDialog leaves the box with Escape and TypeAtCursor can return. The
  // assertion must stop the test if no box came, because the next lines read shown[0].
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(boxes().shown[0].upper, textTable[10]);
  EXPECT_EQ(boxes().shown[0].lower, textTable[11]);
  EXPECT_EQ(BufferCopy(), before);
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{1, 3}));
  EXPECT_EQ(editor.clean, 1u);
}

TEST_F(SectorEditor, FileElementRefusesBytesPastItsLength) {
  StartOnDisk(5);
  // The file state is laid by hand over the disk sector already in the buffer; no file is opened.
  // With a length of 100 the last valid byte is 99, at row 6 (6*16 + 3), column 9 or 52; byte 100
  // is the next one in each area.
  editor.mode = EditorMode::FileForward;
  editor.blockLength = 100;
  editor.fileOffset = 1024;
  struct Case {
    const char* name;
    USHORT row, column;
    unsigned char typed;
    bool stored;
  };
  const Case cases[] = {
      {"byte 99 in the hexadecimal area", 6, 9, '1', true},
      {"byte 99 in the character area", 6, 52, 'q', true},
      {"byte 100 in the hexadecimal area", 6, 12, '1', false},
      {"byte 100 in the character area", 6, 53, 'q', false},
      {"byte 511", 31, 64, 'q', false},
      {"a non-digit past the length beeps long", 7, 0, 'g', false},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> before = BufferCopy();
    PlaceCursor(c.row, c.column);
    editor.cursorOffset = 999;
    TypeAtCursor(c.typed);
    if (c.stored) {
      EXPECT_EQ(Beeps(), "") << c.name;
      EXPECT_NE(BufferCopy(), before) << c.name;
      // A high nibble moves the cursor to the low nibble of the same byte, giving 1024 + 99 =
      // 1123. A character moves it to the next cell, giving 1124, so the offset may stand just
      // past the element although typing there is refused.
      EXPECT_EQ(editor.cursorOffset, 1024u + 99u + (c.column >= 49 ? 1u : 0u)) << c.name;
    } else {
      // The length is tested before the character: 'g' at row 7, column 0 is no digit, yet byte
      // 112 lies past the length and so gives this long beep instead of the short 100/100.
      EXPECT_EQ(Beeps(), "100/300") << c.name;
      EXPECT_EQ(BufferCopy(), before) << c.name;
      EXPECT_EQ(editor.cursorOffset, 999u) << c.name << ": the long beep stops before the offset";
      EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.row, c.column})) << c.name;
    }
  }
  // In a file the element's write command is the one armed.
  EXPECT_FALSE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
}

TEST_F(SectorEditor, KeysAndCharactersOutsideTheEditModesDoNothing) {
  StartOnDisk(5);
  const EditorMode modes[] = {EditorMode::Idle, EditorMode::PartitionView, EditorMode::Map,
                              EditorMode::FilePointerSet, EditorMode::Busy};
  for (EditorMode mode : modes) {
    editor.mode = mode;
    const std::vector<unsigned char> before = BufferCopy();
    PlaceCursor(0, 0);
    TypeAtCursor('4');
    MoveCursor(VK_RIGHT);
    MoveCursor(VK_LEFT);
    EXPECT_EQ(BufferCopy(), before) << static_cast<int>(mode);
    EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{0, 0})) << static_cast<int>(mode);
  }
  // Read once after the loop, so a beep or a box in any of the five modes would still be found
  // here.
  EXPECT_EQ(Beeps(), "");
  EXPECT_TRUE(boxes().shown.empty());
}

// What a cursor key may lead to: Moves refreshes cursorOffset, Beeps gives the short beep, Notice
// opens the line-end box, and Stays leaves the cursor in place silently. For Stays the test makes
// no claim about the offset.
enum class Outcome { Moves, Beeps, Notice, Stays };

TEST_F(SectorEditor, CursorKeys) {
  struct Case {
    const char* name;
    USHORT key;
    USHORT row, column;
    USHORT rowAfter, columnAfter;
    Outcome outcome;
  };
  // F2 keeps the byte and changes the area: column 7 is in byte 7/3 = 2, so it goes to 49 + 2 =
  // 51, and back to 3*2 = 6, the high nibble whichever digit it came from. Left and Right step
  // over separators but do not cross between the areas; columns 46 and 49 give the notice instead.
  const Case cases[] = {
      {"F2 from a low nibble to its character", VK_F2, 2, 7, 2, 51, Outcome::Moves},
      {"F2 from a character to its high nibble", VK_F2, 2, 51, 2, 6, Outcome::Moves},
      {"F2 from byte 15", VK_F2, 0, 46, 0, 64, Outcome::Moves},
      {"F2 from the last character", VK_F2, 0, 64, 0, 45, Outcome::Moves},
      {"Right at the end of the digits", VK_RIGHT, 4, 46, 4, 46, Outcome::Notice},
      {"Left at the first character", VK_LEFT, 4, 49, 4, 49, Outcome::Notice},
      {"Backspace at the first character", VK_BACKSPACE, 4, 49, 4, 49, Outcome::Notice},
      {"Left at column 0", VK_LEFT, 4, 0, 4, 0, Outcome::Beeps},
      {"Right at column 64", VK_RIGHT, 4, 64, 4, 64, Outcome::Beeps},
      {"Right from a high nibble", VK_RIGHT, 2, 0, 2, 1, Outcome::Moves},
      {"Right from a low nibble to the next byte", VK_RIGHT, 2, 7, 2, 9, Outcome::Moves},
      {"Right from a low nibble to the last byte", VK_RIGHT, 2, 43, 2, 45, Outcome::Moves},
      {"Left from a high nibble to the byte before", VK_LEFT, 2, 9, 2, 7, Outcome::Moves},
      {"Left from a low nibble", VK_LEFT, 2, 1, 2, 0, Outcome::Moves},
      {"Backspace like Left", VK_BACKSPACE, 2, 4, 2, 3, Outcome::Moves},
      {"Right in the characters", VK_RIGHT, 2, 51, 2, 52, Outcome::Moves},
      {"Right to the last character", VK_RIGHT, 2, 63, 2, 64, Outcome::Moves},
      {"Left in the characters", VK_LEFT, 2, 50, 2, 49, Outcome::Moves},
      {"Home in the digits", VK_HOME, 3, 20, 3, 0, Outcome::Moves},
      {"Home in the characters", VK_HOME, 3, 55, 3, 49, Outcome::Moves},
      {"Up", VK_UP, 5, 20, 4, 20, Outcome::Moves},
      {"Up on row 0 stays", VK_UP, 0, 20, 0, 20, Outcome::Stays},
      {"Down", VK_DOWN, 5, 55, 6, 55, Outcome::Moves},
      {"Down on the last row stays", VK_DOWN, 31, 20, 31, 20, Outcome::Stays},
      {"Enter in the digits", VK_ENTER, 5, 20, 6, 0, Outcome::Moves},
      {"Enter in the characters", VK_ENTER, 5, 55, 6, 49, Outcome::Moves},
      {"Newline like Enter", VK_NEWLINE, 5, 13, 6, 0, Outcome::Moves},
      {"Enter on the last row stays", VK_ENTER, 31, 55, 31, 55, Outcome::Stays},
      {"Insert keeps the place", VK_INSERT, 7, 7, 7, 7, Outcome::Stays},
      {"End does nothing", VK_END, 7, 7, 7, 7, Outcome::Stays},
      {"Delete does nothing", VK_DELETE, 7, 7, 7, 7, Outcome::Stays},
  };
  StartOnDisk(5);
  for (const Case& c : cases) {
    PlaceCursor(c.row, c.column);
    // Boxes pile up in a shared list, so it is emptied for each key; otherwise the notice of one
    // case would count against the next.
    boxes().shown.clear();
    editor.cursorOffset = 999;
    MoveCursor(c.key);
    EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.rowAfter, c.columnAfter})) << c.name;
    EXPECT_EQ(Beeps(), c.outcome == Outcome::Beeps ? "100/100" : "") << c.name;
    if (c.outcome == Outcome::Notice) {
      ASSERT_EQ(boxes().shown.size(), 1u) << c.name;
      EXPECT_EQ(boxes().shown[0].templateId, IDD_NOTICE_BOX) << c.name;
      EXPECT_EQ(boxes().shown[0].upper, textTable[14]) << c.name;
      EXPECT_EQ(boxes().shown[0].lower, textTable[23]) << c.name;
    } else {
      EXPECT_TRUE(boxes().shown.empty()) << c.name;
    }
    if (c.outcome == Outcome::Moves) {
      EXPECT_EQ(editor.cursorOffset, NearestByteOfCell(c.rowAfter, c.columnAfter)) << c.name;
    } else if (c.outcome != Outcome::Stays) {
      EXPECT_EQ(editor.cursorOffset, 999u) << c.name << ": a key that stops leaves the offset";
    }
  }
}

TEST_F(SectorEditor, CursorOffsetOfBothAreasOfTheSameByte) {
  StartOnDisk(5);
  PlaceCursor(2, 7);
  MoveCursor(VK_RIGHT);
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{2, 9}));
  EXPECT_EQ(editor.cursorOffset, 35u);
  PlaceCursor(2, 51);
  MoveCursor(VK_RIGHT);
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{2, 52}));
  EXPECT_EQ(editor.cursorOffset, 35u);
  // In the file modes the element's offset in the file is added.
  editor.mode = EditorMode::FileBackward;
  editor.fileOffset = 512;
  // The cursor stands at row 2, column 52, so Home takes it to column 49, byte 32 of the sector,
  // and the file offset 512 is added to that.
  MoveCursor(VK_HOME);
  EXPECT_EQ(editor.cursorOffset, 512u + 32u);
}

TEST_F(SectorEditor, TheLastRowFollowsTheSectorSize) {
  struct Case {
    USHORT sizeItem;
    EditorMode mode;
    USHORT lastRow;
  };
  // At 16 bytes a row the last row is size / 16 - 1, for example 128 / 16 - 1 = 7. The last entry
  // shows that a file mode ignores the sector size item and keeps the 512-byte limit of 31.
  const Case cases[] = {
      {IDM_SECTOR_SIZE_128, EditorMode::Disk0, 7},   {IDM_SECTOR_SIZE_256, EditorMode::Disk0, 15},
      {IDM_SECTOR_SIZE_512, EditorMode::Disk0, 31},  {IDM_SECTOR_SIZE_1024, EditorMode::Disk0, 63},
      {IDM_SECTOR_SIZE_128, EditorMode::Volume, 7},  {IDM_SECTOR_SIZE_128, EditorMode::FileForward, 31},
  };
  const USHORT sizes[] = {IDM_SECTOR_SIZE_1024, IDM_SECTOR_SIZE_512, IDM_SECTOR_SIZE_256, IDM_SECTOR_SIZE_128};
  StartOnDisk(5);
  for (const Case& c : cases) {
    // Leaves exactly one size item checked, whatever the round before had set.
    for (USHORT size : sizes) SetChecked(size, size == c.sizeItem);
    editor.mode = c.mode;
    EXPECT_EQ(LastCursorRow(), c.lastRow) << c.sizeItem;
    // The beep below belongs to sectors that end inside the presentation space. On row 31 these
    // keys stay without a beep, and row 63 cannot be reached in that space.
    if (c.lastRow >= 31) continue;
    // Down and Enter on the last row beep and stay, in either area.
    for (USHORT key : {VK_DOWN, VK_ENTER}) {
      for (USHORT column : {10, 55}) {
        PlaceCursor(c.lastRow, column);
        MoveCursor(key);
        EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.lastRow, column})) << c.sizeItem << " " << key;
        EXPECT_EQ(Beeps(), "100/100") << c.sizeItem << " " << key;
      }
    }
    // Starting one row higher, Down must still work, which pins the limit to lastRow itself and
    // not to a row before it.
    PlaceCursor(static_cast<USHORT>(c.lastRow - 1), 10);
    MoveCursor(VK_DOWN);
    EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.lastRow, 10}));
  }
  // With 1024-byte sectors the space ends before the last row: Down stays.
  for (USHORT size : sizes) SetChecked(size, size == IDM_SECTOR_SIZE_1024);
  editor.mode = EditorMode::Disk0;
  PlaceCursor(31, 4);
  MoveCursor(VK_DOWN);
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{31, 4}));
}

TEST_F(SectorEditor, LeavingACellClearsItsSecondAttributeByte) {
  StartOnDisk(5);
  // The cell's bytes are character, attribute, second attribute and a fourth left at 0. Three
  // copies go to columns 10 to 12, but two are cleared, so the third shows that the count is
  // respected.
  BYTE marked[4] = {'Q', 0x4E, 0x55, 0};
  VioWrtNCell(marked, 3, 4, 10, editor.presentationSpace);
  ClearCellHighlight(4, 10, 2);
  for (USHORT column : {10, 11}) {
    EXPECT_EQ(CellAt(4, column).character, 'Q');
    EXPECT_EQ(CellAt(4, column).attribute, 0x4E);
    EXPECT_EQ(CellAt(4, column).second, 0);
  }
  EXPECT_EQ(CellAt(4, 12).second, 0x55);
  // The keys that leave a cell clear it; Home does not.
  struct Case {
    USHORT key;
    bool clears;
  };
  for (const Case& c : {Case{VK_LEFT, true}, Case{VK_RIGHT, true}, Case{VK_F2, true}, Case{VK_HOME, false}}) {
    // The mark is written anew for each key, since the key before may have cleared it. Column 12
    // is the high nibble of byte 4, from where all four keys really move the cursor, so Home
    // leaves the cell too and yet keeps the mark.
    VioWrtNCell(marked, 1, 4, 12, editor.presentationSpace);
    PlaceCursor(4, 12);
    MoveCursor(c.key);
    EXPECT_EQ(CellAt(4, 12).second, c.clears ? 0 : 0x55) << c.key;
  }
}

TEST_F(SectorEditor, ScrollViewKeepsTheOriginInsideTheSpace) {
  StartOnDisk(5);
  // A window of 10 + 1 rows and 40 columns, as the layout stores it.
  editor.visibleRows = 10;
  // visibleRows is stored as one less than the rows in the window, visibleColumns as the full
  // count. The values are set directly, without resizing the window.
  editor.visibleColumns = 40;
  const HWND vertical = WinWindowFromID(editor.frameWindow, FID_VERTSCROLL);
  const HWND horizontal = WinWindowFromID(editor.frameWindow, FID_HORZSCROLL);
  ASSERT_NE(vertical, NULLHANDLE);
  ASSERT_NE(horizontal, NULLHANDLE);
  // The ranges 0 to 21 and 0 to 36 are the limits that the cases scroll against. 21 fits the rows:
  // 32 rows less the 11 in view.
  WinSendMsg(vertical, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 21));
  WinSendMsg(horizontal, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 36));
  struct Case {
    const char* name;
    SHORT originRow, originColumn;
    USHORT row, column;
    SHORT columns, rows;
    SHORT newOriginRow, newOriginColumn;
    USHORT newRow, newColumn;
  };
  // A cursor still in view keeps its place in the sector; one that would fall outside keeps its
  // place in the window. Scrolling by five from origin 0 moves the cursor from row 2 to 5 + 2 = 7,
  // while by one row a cursor on row 5 is still visible and stays.
  const Case cases[] = {
      {"down five rows: the cursor keeps its place in the window", 0, 0, 2, 3, 0, 5, 5, 0, 7, 3},
      {"down too far: the last origin", 0, 0, 2, 3, 0, 100, 21, 0, 23, 3},
      {"up too far: row 0", 21, 0, 25, 3, 0, -100, 0, 0, 4, 3},
      {"right too far: the last origin column", 0, 0, 2, 3, 100, 0, 0, 36, 2, 39},
      {"left: a cursor still in view stays", 0, 36, 2, 50, -5, 0, 0, 31, 2, 50},
      {"a line down with the cursor in view", 0, 0, 5, 3, 0, 1, 1, 0, 5, 3},
  };
  for (const Case& c : cases) {
    VioSetOrg(c.originRow, c.originColumn, editor.presentationSpace);
    PlaceCursor(c.row, c.column);
    ScrollView(c.columns, c.rows);
    EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{c.newOriginRow, c.newOriginColumn})) << c.name;
    EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{c.newRow, c.newColumn})) << c.name;
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(vertical, SBM_QUERYPOS, MPVOID, MPVOID)), c.newOriginRow) << c.name;
    // Both bars must match the origin even if one direction was scrolled: the case before the last
    // leaves this bar at 31, and the last one, which moves rows alone, has to bring it to 0.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(horizontal, SBM_QUERYPOS, MPVOID, MPVOID)), c.newOriginColumn) << c.name;
  }
}

TEST_F(SectorEditor, UpAndDownScrollAWindowSmallerThanTheSpace) {
  StartOnDisk(5);
  // A client of 12 text rows above the status bar.
  SWP frame = {};
  WinQueryWindowPos(editor.frameWindow, &frame);
  RECTL client = {};
  WinQueryWindowRect(editor.clientWindow, &client);
  // The height to take away is whatever exceeds 12 text rows plus one default cell height for the
  // status bar. It must be positive, as the test can shrink the window but not make room.
  const LONG shrink = (client.yTop - client.yBottom) - (12 * editor.cellHeight + editor.defaultCellHeight);
  ASSERT_GT(shrink, 0);
  // Presentation Manager measures y upwards from the bottom, so raising the frame by the height it
  // loses keeps its top edge in place.
  WinSetWindowPos(editor.frameWindow, NULLHANDLE, frame.x, frame.y + shrink, frame.cx, frame.cy - shrink, SWP_SIZE | SWP_MOVE);
  WinQueryWindowRect(editor.clientWindow, &client);
  ASSERT_EQ((client.yTop - client.yBottom - editor.defaultCellHeight) / editor.cellHeight, 12);
  // The resize must have run the layout, which stores the 12 rows as 11; the scrolling below
  // depends on this value.
  ASSERT_EQ(editor.visibleRows, 11);
  VioSetOrg(0, 0, editor.presentationSpace);

  // Down on the lowest row of the view scrolls one row and moves on.
  PlaceCursor(11, 20);
  // With origin 0 the view covers rows 0 to 11. Row 12 lies just outside, so the origin has to
  // become 1; the offset is then 12*16 + 20/3 = 198.
  MoveCursor(VK_DOWN);
  EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{1, 0}));
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{12, 20}));
  EXPECT_EQ(editor.cursorOffset, 12u * 16 + 6);
  // Within the view Down only moves.
  PlaceCursor(5, 20);
  MoveCursor(VK_DOWN);
  EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{1, 0}));
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{6, 20}));
  // Up on the first row of the view scrolls back.
  PlaceCursor(1, 52);
  // The origin is still 1 from the steps above, which makes row 1 the top of the view, and moving
  // to row 0 needs a scroll.
  MoveCursor(VK_UP);
  EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{0, 0}));
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{0, 52}));
  // At the bottom of the space the view cannot go further; the cursor stops
  // on the last row without a beep.
  VioSetOrg(20, 0, editor.presentationSpace);
  PlaceCursor(31, 20);
  // Origin 20 shows rows 20 to 31, the end of the space, so neither the view nor the cursor has
  // anywhere to go.
  MoveCursor(VK_DOWN);
  EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{20, 0}));
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{31, 20}));
  EXPECT_EQ(Beeps(), "");
}

}  // namespace
}  // namespace editing
