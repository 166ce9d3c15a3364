// The disk views and paging by sector: the halves in half-sector display, the
// edges of the disk, the unsaved-changes question, the editing and geometry
// views.
#include <cstring>

#include "disk/disk_views.h"
#include "fat/sector_steps.h"
#include "core/text_window.h"
#include "disk/track_layout.h"
#include "editing_harness.h"
#include "resources/string_ids.h"
#include "core/navigation_buttons.h"
#include "view/sector_editor.h"

namespace editing {
namespace {

using DiskViews = EditingTest;

enum class Step { Next, Previous };

// Lets the case tables name a direction and run the same checks for both paging functions.
void Page(Step step) {
  if (step == Step::Next) {
    NextSector();
  } else {
    PreviousSector();
  }
}

// In half-sector display a step moves by one half, so the position acts like 2 * sector + half:
// the second half of 5 is 11, and one down gives 12, the first half of 6. In full display the step
// is a whole sector and ends with the half flag at 0.
TEST_F(DiskViews, StepsThroughSectorsAndHalves) {
  struct Case {
    const char* name;
    bool half;
    ULONG sector;
    BOOL secondHalf;
    Step step;
    ULONG expectedSector;
    BOOL expectedSecondHalf;
  };
  const Case cases[] = {
      {"half: first half of 5, down", true, 5, 0, Step::Next, 5, 1},
      {"half: second half of 5, down", true, 5, 1, Step::Next, 6, 0},
      {"half: first half of 5, up", true, 5, 0, Step::Previous, 4, 1},
      {"half: second half of 5, up", true, 5, 1, Step::Previous, 5, 0},
      {"half: first half of the last sector, down", true, kTotalSectors - 1, 0, Step::Next, kTotalSectors - 1, 1},
      {"half: second half of sector 0, up", true, 0, 1, Step::Previous, 0, 0},
      {"full: 5 down", false, 5, 0, Step::Next, 6, 0},
      {"full: 5 up", false, 5, 0, Step::Previous, 4, 0},
      {"full: a half flag left over is cleared", false, 5, 1, Step::Next, 6, 0},
  };
  Start();
  for (const Case& c : cases) {
    // Both menu items are set for each case, so exactly one is checked whatever the case before it
    // left behind.
    SetChecked(IDM_HALF_SECTOR, c.half);
    SetChecked(IDM_FULL_SECTOR, !c.half);
    editor.mode = EditorMode::Disk0;
    // The disk specification counts from 1, so '1' goes with Disk0.
    editor.diskSpec[0] = '1';
    editor.diskSector = c.sector;
    ShowPhysicalEdit();
    // Set after the view is opened, so that the step starts from this half whatever the opening
    // did to the flag.
    editor.secondHalfShown = c.secondHalf;
    // A changed byte tells whether the step read the sector again.
    editor.activeBuffer->bytes[0] ^= 0xFF;
    // The first call throws away beeps from the preparation, so the later one returns just those
    // of the step.
    Beeps();
    Page(c.step);
    EXPECT_EQ(editor.diskSector, c.expectedSector) << c.name;
    EXPECT_EQ(editor.secondHalfShown, c.expectedSecondHalf) << c.name;
    EXPECT_TRUE(BufferHoldsSector(c.expectedSector)) << c.name << ": every step ends in a fresh read";
    EXPECT_EQ(Beeps(), "") << c.name;
    EXPECT_TRUE(boxes().shown.empty()) << c.name;
  }
}

// In half-sector display the edges are halves, not sectors: sector 0 can still be paged up from
// its second half, and the last sector down from its first, as the cases of the test before show.
TEST_F(DiskViews, AtTheEdgesOfTheDiskAStepBeepsAndReadsNothing) {
  struct Case {
    const char* name;
    bool half;
    ULONG sector;
    BOOL secondHalf;
    Step step;
  };
  const Case cases[] = {
      {"full: up on sector 0", false, 0, 0, Step::Previous},
      {"full: down on the last sector", false, kTotalSectors - 1, 0, Step::Next},
      {"half: up on the first half of sector 0", true, 0, 0, Step::Previous},
      {"half: down on the second half of the last sector", true, kTotalSectors - 1, 1, Step::Next},
  };
  Start();
  for (const Case& c : cases) {
    SetChecked(IDM_HALF_SECTOR, c.half);
    SetChecked(IDM_FULL_SECTOR, !c.half);
    editor.mode = EditorMode::Disk0;
    editor.diskSpec[0] = '1';
    editor.diskSector = c.sector;
    ShowPhysicalEdit();
    editor.secondHalfShown = c.secondHalf;
    editor.activeBuffer->bytes[0] ^= 0xFF;  // read again, it would be put back
    // The changed value is kept because its original differs from sector to sector. A new read
    // would restore the original and fail the comparison.
    const unsigned char marked = editor.activeBuffer->bytes[0];
    Beeps();
    Page(c.step);
    EXPECT_EQ(Beeps(), "300/100") << c.name;
    EXPECT_EQ(editor.diskSector, c.sector) << c.name;
    EXPECT_EQ(editor.secondHalfShown, c.secondHalf) << c.name;
    EXPECT_EQ(editor.activeBuffer->bytes[0], marked) << c.name << ": nothing was read";
  }
}

// The question comes before the edge test: No keeps everything without a
// beep; Yes drops the changes, then the edge beeps and nothing is read.
TEST_F(DiskViews, AtTheEdgesUnsavedChangesAreAskedAboutBeforeTheBeep) {
  struct Case {
    const char* name;
    ULONG sector;
    Step step;
    USHORT answer;
    const char* beeps;
    BOOL clean;
  };
  const Case cases[] = {
      {"up on sector 0, No", 0, Step::Previous, ID_BOX_NO, "", 0},
      {"up on sector 0, Yes", 0, Step::Previous, ID_BOX_YES, "300/100", 1},
      {"down on the last sector, No", kTotalSectors - 1, Step::Next, ID_BOX_NO, "", 0},
      {"down on the last sector, Yes", kTotalSectors - 1, Step::Next, ID_BOX_YES, "300/100", 1},
  };
  Start();
  for (const Case& c : cases) {
    // After a No the changes of the case before are still pending. Marking the buffer clean keeps
    // them out of this case, which has to make its own.
    editor.clean = 1;
    editor.mode = EditorMode::Disk0;
    editor.diskSpec[0] = '1';
    editor.diskSector = c.sector;
    ShowPhysicalEdit();
    // The list of boxes gathers over the cases, so it is emptied for the count of exactly one
    // below.
    boxes().shown.clear();
    PlaceCursor(0, 0);
    // Two hexadecimal digits typed at the start of the dump make the first byte 0x41 and set
    // editor.clean to 0.
    TypeAtCursor('4');
    TypeAtCursor('1');
    ASSERT_EQ(editor.clean, 0u) << c.name;
    Beeps();
    // The answer has to be in place before the step, which shows the box and takes it.
    boxes().Answer(IDD_QUESTION_BOX, c.answer);
    Page(c.step);
    ASSERT_EQ(boxes().shown.size(), 1u) << c.name;
    EXPECT_EQ(boxes().shown[0].templateId, IDD_QUESTION_BOX) << c.name;
    EXPECT_EQ(Beeps(), c.beeps) << c.name;
    EXPECT_EQ(editor.clean, c.clean) << c.name;
    // The menu item follows the flag: writing back is disabled exactly when there are no changes
    // left.
    EXPECT_EQ(IsDisabled(IDM_WRITE_BACK_SECTOR), c.clean != 0) << c.name;
    EXPECT_EQ(editor.diskSector, c.sector) << c.name;
    // The typed byte stays in the buffer even after Yes. The changes are given up by the flag, and
    // no read follows at the edge to put the old byte back.
    EXPECT_EQ(BufferByte(0), 0x41) << c.name << ": nothing was read";
  }
}

// Goes through No, Escape, Yes and a step without changes in one sitting, each part starting from
// the state the part before left. The order therefore matters: the Yes has to come after both
// refusals.
TEST_F(DiskViews, UnsavedChangesAskFirstAndNoKeepsTheSectorAndItsChanges) {
  StartOnDisk(5);
  PlaceCursor(0, 0);
  TypeAtCursor('4');
  TypeAtCursor('1');
  ASSERT_EQ(editor.clean, 0u);
  ASSERT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));

  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_NO);
  NextSector();
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_QUESTION_BOX);
  // The size was asserted first because an empty list must not be indexed.
  EXPECT_EQ(boxes().shown[0].upper, textTable[14]);
  EXPECT_EQ(boxes().shown[0].lower, "Unsaved changes will be lost, do you still wish to continue ?");
  EXPECT_EQ(editor.diskSector, 5u);
  EXPECT_EQ(BufferByte(0), 0x41);
  EXPECT_EQ(editor.clean, 0u);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  // The change is still on screen, highlighted.
  EXPECT_EQ(CellAt(0, 0).character, '4');
  // The redraw after a No would lose the highlight, so the attribute is checked as well as the
  // digit. Column 49 holds the same byte as a character, 0x41 being 'A'.
  EXPECT_EQ(CellAt(0, 0).attribute, kEditedCellAttribute);
  EXPECT_EQ(CellAt(0, 49).character, 'A');

  // Escape is a No as well.
  boxes().shown.clear();
  // No answer is given in advance here, which the boxes treat as Escape.
  PreviousSector();
  EXPECT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(editor.diskSector, 5u);
  EXPECT_EQ(BufferByte(0), 0x41);

  // Yes drops the change and the step goes on.
  boxes().shown.clear();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  NextSector();
  EXPECT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(editor.diskSector, 6u);
  // Unlike a Yes at the edge of the disk, this one is followed by a read, so the typed byte is
  // gone from the buffer too.
  EXPECT_TRUE(BufferHoldsSector(6));
  EXPECT_EQ(editor.clean, 1u);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  // Drawn anew, without highlights.
  EXPECT_NE(CellAt(0, 0).attribute, kEditedCellAttribute);

  // Without changes nothing is asked.
  boxes().shown.clear();
  NextSector();
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_EQ(editor.diskSector, 7u);
}

TEST_F(DiskViews, ConfirmDiscardOnYesClearsAndScrollsHome) {
  StartOnDisk(3);
  // The flag and the two menu items are put by hand into the state of unsaved changes. Had the
  // items been off already, the checks below could not tell whether ConfirmDiscard turned them
  // off.
  editor.clean = 0;
  EnableItem(IDM_WRITE_BACK_SECTOR, true);
  EnableItem(IDM_WRITE_FILE_ELEMENT, true);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  EXPECT_TRUE(ConfirmDiscard());
  EXPECT_EQ(editor.clean, 1u);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  // The whole window of 32 rows and 76 columns has to be blank, since ConfirmDiscard clears it
  // without drawing a sector.
  for (USHORT row = 0; row < 32; ++row) {
    for (USHORT column = 0; column < 76; ++column) ASSERT_EQ(CellAt(row, column).character, ' ') << row << " " << column;
  }
  EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{0, 0}));
  // No second answer is waiting, so the call can return true just because it does not ask; the
  // count of boxes stays at 1.
  EXPECT_TRUE(ConfirmDiscard());  // clean: nothing asked
  EXPECT_EQ(boxes().shown.size(), 1u);
}

TEST_F(DiskViews, PagingActsByMode) {
  StartOnDisk(5);
  // The modes without sectors of a disk neither move nor read nor ask.
  const EditorMode others[] = {EditorMode::Idle,        EditorMode::Busy,        EditorMode::PartitionView,
                               EditorMode::Map,         EditorMode::FileOpened,  EditorMode::FilePointerSet,
                               EditorMode::SurfaceDisk, EditorMode::SurfaceDiskette};
  // With changes pending, a mode that wrongly reached the question would show a box and be caught
  // after the loop.
  editor.clean = 0;
  for (EditorMode mode : others) {
    editor.mode = mode;
    // A marker that a read of the sector would overwrite. Next and Previous are both called, and
    // sector 5 is away from both edges, so a working step could not hide behind the end of the
    // disk.
    editor.activeBuffer->bytes[0] = 0xEE;
    NextSector();
    PreviousSector();
    EXPECT_EQ(editor.diskSector, 5u) << static_cast<int>(mode);
    EXPECT_EQ(editor.activeBuffer->bytes[0], 0xEE) << static_cast<int>(mode);
  }
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_EQ(Beeps(), "");
}

TEST_F(DiskViews, EditViewSetsTitleSelectEntriesAndButtons) {
  Start();
  // Everything the view turns off is on before, and the view is scrolled.
  for (USHORT item = IDM_FILE_POINTER; item <= IDM_CLUSTER; ++item) EnableItem(item, true);
  // The opposite of the entries above: this one starts disabled, so that the view is seen to turn
  // it on.
  EnableItem(IDM_ABSOLUTE_SECTOR, false);
  EnableAllButtons(true);
  // A value other than 0 shows that the view itself resets the cursor.
  editor.cursorOffset = 77;
  editor.mode = EditorMode::Disk0;
  editor.diskSpec[0] = '1';
  editor.diskSector = kTotalSectors + 10;  // past the end: the last sector is shown
  ShowPhysicalEdit();
  EXPECT_EQ(std::string(editor.diskSpec), "1:");
  EXPECT_EQ(editor.cursorOffset, 0u);
  // A sector past the end is brought back to the last one, numbered kTotalSectors - 1 because
  // sectors count from 0. The buffer and the dump are then checked for that sector.
  EXPECT_EQ(editor.diskSector, kTotalSectors - 1);
  EXPECT_TRUE(BufferHoldsSector(kTotalSectors - 1));
  EXPECT_EQ(editor.diskGeometry.totalSectors, kTotalSectors);
  EXPECT_EQ(editor.blockShown, 1u);
  for (USHORT item = IDM_FILE_POINTER; item <= IDM_CLUSTER; ++item) EXPECT_TRUE(IsDisabled(item)) << item;
  EXPECT_FALSE(IsDisabled(IDM_ABSOLUTE_SECTOR));
  EXPECT_FALSE(IsDisabled(IDM_ABSOLUTE_CYLINDER));
  EXPECT_FALSE(IsDisabled(IDM_HEAD));
  // EnableAllButtons turned these on before, so finding them off proves that the view did it.
  for (int button = NextSectorButton; button <= SelectButton; ++button) EXPECT_FALSE(IsButtonEnabled(button)) << button;
  EXPECT_EQ(Origin(), (std::pair<SHORT, SHORT>{0, 0}));
  char title[128] = {};
  WinQueryWindowText(editor.frameWindow, sizeof title, title);
  EXPECT_EQ(std::string(title), textTable[228]);  // the disk's read sets its own title last
  // The dump shows the sector: row 0 starts with its first byte.
  char first[3];
  // The two digits of the byte and the closing zero fill the three characters exactly.
  std::snprintf(first, sizeof first, "%02X", OriginalByte(kTotalSectors - 1, 0));
  EXPECT_EQ(CellAt(0, 0).character, first[0]);
  EXPECT_EQ(CellAt(0, 1).character, first[1]);
}

TEST_F(DiskViews, EditViewClosesTheAssistant) {
  Start();
  // Set by hand; opening the edit view has to bring it back to 0.
  editor.assistantOpen = 1;
  editor.mode = EditorMode::Disk0;
  editor.diskSpec[0] = '1';
  ShowPhysicalEdit();
  EXPECT_EQ(editor.assistantOpen, 0u);
}

// Reads the characters of a screen row from column 0, leaving the attributes out. The length must
// not pass the width of the window.
std::string Row(USHORT row, USHORT length) {
  std::string text;
  for (USHORT column = 0; column < length; ++column) {
    unsigned char cell[4] = {};
    // Set again for each cell, because VioReadCellStr writes back the number of bytes it read. The
    // first byte of the cell is the character, the others are attributes.
    USHORT size = sizeof cell;
    VioReadCellStr(reinterpret_cast<PCH>(cell), &size, row, column, editor.presentationSpace);
    text += static_cast<char>(cell[0]);
  }
  return text;
}

TEST_F(DiskViews, DiskFormatShowsTheGeometryInIdleMode) {
  StartOnDisk(9);
  // Marks the buffer, which holds sector 9, so that a read by the geometry view would be noticed.
  editor.activeBuffer->bytes[0] = 0xEE;
  ShowDiskFormat(0);
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  EXPECT_EQ(std::string(editor.diskSpec), "1:");
  EXPECT_EQ(editor.activeBuffer->bytes[0], 0xEE) << "the geometry view reads no sector";
  char expected[4][96];
  // The expected lines are built from the program's own format strings, so a changed wording does
  // not break the test. The numbers agree with each other: 4 * 2 * 8 = 64.
  std::snprintf(expected[0], sizeof expected[0], textTable[227], 4u);
  std::snprintf(expected[1], sizeof expected[1], textTable[226], 2u);
  std::snprintf(expected[2], sizeof expected[2], textTable[186], 8u);
  std::snprintf(expected[3], sizeof expected[3], textTable[185], 64ul);
  for (USHORT line = 0; line < 4; ++line) {
    const std::string text = expected[line];
    // The four lines stand on rows 3 to 6. Just as many columns as the expected text has are
    // compared.
    EXPECT_EQ(Row(3 + line, static_cast<USHORT>(text.size())), text);
  }
  // The dump of sector 9 is gone: rows 0-2 and 7-31 are blank.
  for (USHORT row : {0, 1, 2, 7, 20, 31}) EXPECT_EQ(Row(row, 76), std::string(76, ' ')) << row;
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(DiskViews, DiskFormatShowsNotice47InNonDosMode) {
  Start();
  // The notice comes in addition to the geometry: the mode still becomes Idle and the cylinder
  // line is still drawn.
  editor.nonDosMode = 1;
  ShowDiskFormat(0);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_NOTICE_BOX);
  EXPECT_EQ(boxes().shown[0].upper, textTable[94]);
  EXPECT_EQ(boxes().shown[0].lower, textTable[95]);
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  char cylinders[96];
  std::snprintf(cylinders, sizeof cylinders, textTable[227], 4u);
  EXPECT_EQ(Row(3, static_cast<USHORT>(std::strlen(cylinders))), cylinders);
}

TEST_F(DiskViews, DiskFormatInPartitionViewReadsWithoutShowing) {
  Start();
  // Without this the start-up lines would remain on screen and the check for blank rows would fail
  // for a reason of its own.
  ClearTextWindow();  // the drive lines of the start-up survey
  // In this mode ShowDiskFormat keeps the mode instead of going to Idle and loads
  // editor.diskSector into the buffer. In the other two tests it draws the geometry.
  editor.mode = EditorMode::PartitionView;
  editor.diskSector = 12;
  ShowDiskFormat(0);
  EXPECT_EQ(editor.mode, EditorMode::PartitionView);
  EXPECT_TRUE(BufferHoldsSector(12));
  for (USHORT row = 0; row < 32; ++row) EXPECT_EQ(Row(row, 76), std::string(76, ' ')) << row;
}

}  // namespace
}  // namespace editing
