/*
 * Checks how the text window counts its used rows, clears them and shapes the cursor. Each test
 * starts from 32 rows of 76 blank cells in attribute 07 and writes its text straight into the
 * presentation space. The settings travel through the shared editor record, so a test sets them
 * before the call and then reads the space back, as characters or as a cell's attribute.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text_window.h"
#include "program_support/program_harness.h"

namespace {

using namespace harness;

class TextWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    // A line count of 0xFFFF blanks the whole rectangle instead of scrolling it by some rows.
    BYTE blank[4] = {' ', 0x07, 0, 0};
    VioScrollUp(0, 0, 31, 75, 0xFFFF, blank, ProgramWindow::space);
  }
  void Write(USHORT row, USHORT column, const char* text) {
    VioWrtCharStr(text, static_cast<USHORT>(std::strlen(text)), row, column, ProgramWindow::space);
  }
  BYTE Attribute(USHORT row, USHORT column) {
    char cell[4];
    USHORT length = sizeof cell;
    VioReadCellStr(cell, &length, row, column, ProgramWindow::space);
    return static_cast<BYTE>(cell[1]);
  }
};

TEST_F(TextWindow, CountsRowsUpToTheLastCharacter) {
  EXPECT_EQ(CountUsedRows(), 0);
  Write(0, 0, "x");
  EXPECT_EQ(CountUsedRows(), 1);
  Write(6, 75, "y");
  EXPECT_EQ(CountUsedRows(), 7);
  Write(31, 0, "z");
  EXPECT_EQ(CountUsedRows(), 32);
}

TEST_F(TextWindow, ClearsTheUsedRowsOverTheVisibleColumnsInTheTextAttribute) {
  Write(2, 0, "first row of text");
  Write(5, 70, "right");
  editor.textAttribute = 0x4F;
  editor.visibleColumns = 76;
  ClearTextWindow();
  EXPECT_EQ(CountUsedRows(), 0);
  EXPECT_EQ(Attribute(0, 0), 0x4F);
  EXPECT_EQ(Attribute(5, 75), 0x4F);
  EXPECT_EQ(Attribute(6, 0), 0x07);  // below the last used row nothing changes
}

TEST_F(TextWindow, ClearsNoMoreColumnsThanAreVisible) {
  Write(1, 0, "0123456789ABCDEFGHIJ");
  editor.visibleColumns = 10;
  ClearTextWindow();
  EXPECT_EQ(ScreenRow(1), "          ABCDEFGHIJ");
  editor.visibleColumns = 200;  // never more than the space has
  ClearTextWindow();
  EXPECT_EQ(CountUsedRows(), 0);
}

TEST_F(TextWindow, TheCursorIsABlockFillingTheCell) {
  editor.cellHeight = 16;
  SetCursorShape();
  VIOCURSORINFO cursor = {};
  VioGetCurType(&cursor, ProgramWindow::space);
  EXPECT_EQ(cursor.yStart, 0);
  // Scan lines count from 0, so a cell 16 high ends at 16 - 1 = 15.
  EXPECT_EQ(cursor.cEnd, 15);
  EXPECT_EQ(cursor.attr, 1);
}

}  // namespace
