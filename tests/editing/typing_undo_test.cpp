// Edit > Undo and Redo of typing in the real main window: the bytes put
// back and brought again, the highlighted cells of the changes that stay, the
// clean state and the write command, the beep with nothing to take back, and
// the reads and write-backs that end the history.
#include "editing_harness.h"
#include "fat/sector_steps.h"
#include "view/sector_editor.h"

namespace editing {
namespace {

class TypingUndo : public EditingTest {
 protected:
  // Which of the cells given are highlighted, as a word of '1' and '0'.
  static std::string LitCells(USHORT row, std::initializer_list<USHORT> columns) {
    std::string lit;
    for (USHORT column : columns) lit += CellAt(row, column).attribute == kEditedCellAttribute ? '1' : '0';
    return lit;
  }
};

TEST_F(TypingUndo, EachUndoTakesBackOneTypedCharacterAndItsHighlight) {
  StartOnDisk(5);
  PlaceCursor(0, 0);
  TypeAtCursor('4');
  TypeAtCursor('1');  // byte 0 = 0x41
  PlaceCursor(2, 52);
  TypeAtCursor('Z');  // byte 35 = 'Z' in the characters
  ASSERT_EQ(BufferByte(35), 'Z');
  // Columns 0, 1 and 49 of row 0; 9, 10 and 52 of row 2.
  ASSERT_EQ(LitCells(0, {0, 1, 49}), "111");
  ASSERT_EQ(LitCells(2, {9, 10, 52}), "111");

  Command(IDM_UNDO_TYPING);
  EXPECT_EQ(BufferByte(35), OriginalByte(5, 35));
  EXPECT_EQ(LitCells(2, {9, 10, 52}), "000");
  EXPECT_EQ(LitCells(0, {0, 1, 49}), "111");
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{2, 52}));
  EXPECT_EQ(editor.cursorOffset, 35u);
  EXPECT_EQ(editor.clean, 0u);

  Command(IDM_UNDO_TYPING);  // the low nibble: byte 0 = 0x4 and its own low digit
  EXPECT_EQ(BufferByte(0), static_cast<unsigned char>(0x40 | (OriginalByte(5, 0) & 0x0F)));
  EXPECT_EQ(LitCells(0, {0, 1, 49}), "101");
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{0, 1}));
  EXPECT_EQ(Beeps(), "");
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));

  Command(IDM_UNDO_TYPING);  // the first change: clean again, no highlight
  EXPECT_TRUE(BufferHoldsSector(5));
  EXPECT_EQ(LitCells(0, {0, 1, 49}), "000");
  EXPECT_EQ(editor.clean, 1u);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_EQ(Beeps(), "");

  Command(IDM_UNDO_TYPING);  // past the first change
  EXPECT_EQ(Beeps(), "100/100");
  EXPECT_TRUE(BufferHoldsSector(5));
  EXPECT_EQ(editor.clean, 1u);
}

TEST_F(TypingUndo, RedoBringsTheChangesBackInOrderUntilNoneIsLeft) {
  StartOnDisk(3);
  PlaceCursor(1, 3);
  TypeAtCursor('a');
  TypeAtCursor('b');
  Command(IDM_UNDO_TYPING);
  Command(IDM_UNDO_TYPING);
  ASSERT_TRUE(BufferHoldsSector(3));
  ASSERT_EQ(editor.clean, 1u);

  Command(IDM_REDO_TYPING);
  EXPECT_EQ(BufferByte(17) >> 4, 0xA);
  EXPECT_EQ(editor.clean, 0u);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_EQ(LitCells(1, {3, 4, 50}), "101");
  Command(IDM_REDO_TYPING);
  EXPECT_EQ(BufferByte(17), 0xAB);
  EXPECT_EQ(LitCells(1, {3, 4, 50}), "111");
  EXPECT_EQ(CursorAt(), (std::pair<USHORT, USHORT>{1, 4}));
  EXPECT_EQ(Beeps(), "");
  Command(IDM_REDO_TYPING);
  EXPECT_EQ(Beeps(), "100/100");
  EXPECT_EQ(BufferByte(17), 0xAB);
}

TEST_F(TypingUndo, TypingAfterAnUndoDropsWhatCouldBeRedone) {
  StartOnDisk(2);
  PlaceCursor(0, 49);
  TypeAtCursor('x');
  TypeAtCursor('y');
  Command(IDM_UNDO_TYPING);
  TypeAtCursor('q');  // at byte 1 again, where the cursor went back to
  EXPECT_EQ(BufferByte(0), 'x');
  EXPECT_EQ(BufferByte(1), 'q');
  Command(IDM_REDO_TYPING);
  EXPECT_EQ(Beeps(), "100/100");
  Command(IDM_UNDO_TYPING);
  Command(IDM_UNDO_TYPING);
  EXPECT_TRUE(BufferHoldsSector(2));
  EXPECT_EQ(editor.clean, 1u);
}

TEST_F(TypingUndo, AReadOrAWriteBackEndsTheHistory) {
  struct Case {
    const char* name;
    void (*end)();
  };
  const Case cases[] = {
      {"the next sector, its question answered Yes",
       [] {
         boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
         NextSector();
       }},
      {"the write-back, both questions answered Yes",
       [] {
         boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
         boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
         Command(IDM_WRITE_BACK_SECTOR);
       }},
  };
  for (const Case& c : cases) {
    StartOnDisk(4);
    PlaceCursor(0, 0);
    TypeAtCursor('7');
    c.end();
    const std::vector<unsigned char> shown(editor.activeBuffer->bytes, editor.activeBuffer->bytes + kSectorBytes);
    os2::dos::TakeRecordedBeeps();
    Command(IDM_UNDO_TYPING);
    EXPECT_EQ(Beeps(), "100/100") << c.name;
    EXPECT_EQ(std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + kSectorBytes), shown)
        << c.name;
    EXPECT_EQ(editor.clean, 1u) << c.name;
    EndStartedProgram();
  }
}

TEST_F(TypingUndo, TheOtherBufferHasNothingToTakeBackAndKeepsTheChangesOfThisOne) {
  StartOnDisk(6);
  PlaceCursor(0, 0);
  TypeAtCursor('1');
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_SECOND_BUFFER);
  ASSERT_EQ(editor.activeBuffer, editor.secondBuffer);
  const unsigned char before = BufferByte(0);
  Command(IDM_UNDO_TYPING);
  EXPECT_EQ(Beeps(), "100/100");
  EXPECT_EQ(BufferByte(0), before);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_FIRST_BUFFER);
  Command(IDM_UNDO_TYPING);
  EXPECT_EQ(Beeps(), "");
  EXPECT_TRUE(BufferHoldsSector(6));
  EXPECT_EQ(editor.clean, 1u);
}

TEST_F(TypingUndo, WhileTheHalfSectorIsShownItWarnsAsTypingDoes) {
  StartOnDisk(1);
  PlaceCursor(0, 0);
  TypeAtCursor('9');
  Command(IDM_HALF_SECTOR);
  boxes().shown.clear();
  Command(IDM_UNDO_TYPING);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].upper, textTable[10]);
  EXPECT_EQ(BufferByte(0) >> 4, 9);
  Command(IDM_FULL_SECTOR);
  Command(IDM_UNDO_TYPING);
  EXPECT_TRUE(BufferHoldsSector(1));
}

}  // namespace
}  // namespace editing
