// The status line: text and position per mode.
#include "main_window_harness.h"
#include "os2/gpi/gpi_seams.h"
#include "view/status_bar.h"

namespace harness {
namespace {

// Composes the line without any window. The tests write to the global editor state, so it is saved
// before each test and put back afterwards, or later tests would start from these values.
class StatusLineText : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = editor;
    editor = EditorState{};
    // The x position is a column times this width: column 25 is at 200, column 53 at 424.
    editor.defaultCellWidth = 8;
    editor.defaultCellHeight = 8;
  }
  void TearDown() override { editor = saved_; }
  EditorState saved_;
};

TEST_F(StatusLineText, DiskModeShowsTheSectorAndItsPlaceWithTheirWidths) {
  editor.mode = EditorMode::Disk2;
  editor.diskSpec[0] = '3';
  editor.diskGeometry = {16, 255, 63, 16u * 255 * 63};
  // 2 * 16065 + 7 * 63 + 4 = 32575. The sector within the track is shown counted from 1, so index
  // 4 reads 05; disk '3' reads 2, and cursor 0x51 reads 081 in decimal.
  editor.diskSector = 2 * 255 * 63 + 7 * 63 + 4;  // cylinder 2, head 7, index 4
  editor.cursorOffset = 0x51;
  editor.blockShown = 1;
  const StatusLine line = ComposeStatusLine();
  EXPECT_TRUE(line.shown);
  EXPECT_STREQ(line.text, "Sector:0000032575 Disk:2 Sector:05 Head:007 Cylinder:0002 Cursor at 081");
  EXPECT_EQ(std::string(line.text).size(), 71u);
  EXPECT_EQ(line.x, 8);
}

// blockShown is still 0 here. Otherwise sector 70000 would read cylinder 4, head 91, sector 08;
// the sector number itself is shown either way.
TEST_F(StatusLineText, BeforeABlockIsShownThePlaceIsZero) {
  editor.mode = EditorMode::PartitionView;
  editor.diskSpec[0] = '1';
  editor.diskGeometry = {16, 255, 63, 16u * 255 * 63};
  editor.diskSector = 70000;
  const StatusLine line = ComposeStatusLine();
  EXPECT_STREQ(line.text, "Sector:0000070000 Disk:0 Sector:00 Head:000 Cylinder:0000 Cursor at 000");
}

TEST_F(StatusLineText, FileModesShowTheBufferAndCursorPointers) {
  for (EditorMode mode : {EditorMode::FileOpened, EditorMode::FileForward, EditorMode::FileBackward}) {
    editor.mode = mode;
    editor.fileOffset = 1536;
    // The cursor is an offset in the file, not in the block: 1600 is shown as it is, not as 64.
    editor.cursorOffset = 1600;
    const StatusLine line = ComposeStatusLine();
    EXPECT_STREQ(line.text, "Editing,         buffer pointer at 0000001536, Cursor pointer at 0000001600");
    EXPECT_EQ(std::string(line.text).size(), 75u);
    EXPECT_EQ(line.x, 8);
  }
}

TEST_F(StatusLineText, VolumeShowsItsRelativeSectorWithTheBpbGeometry) {
  editor.mode = EditorMode::Volume;
  editor.driveSpec[0] = 'D';
  editor.fatVolume.bpb.cHeads = 2;
  editor.fatVolume.bpb.usSectorsPerTrack = 18;
  editor.fatVolume.bpb.cHiddenSectors = 100;
  // The sector number is relative to the volume (140 - 100 = 40), but the place is computed from
  // 140 with 36 sectors a cylinder. Computed from 40 it would wrongly read cylinder 1, head 0,
  // sector 05.
  editor.volumeSector = 100 + 40;  // disk-absolute 140: cylinder 3, head 1, index 14
  editor.cursorOffset = 3;
  editor.blockShown = 1;
  const StatusLine line = ComposeStatusLine();
  EXPECT_STREQ(line.text, "Sector:0000000040 Disk:D Sector:15 Head:001 Cylinder:0003 Cursor at 003");
}

struct PrintingCase {
  EditorMode mode;
  LONG x;
};

class PrintingStatus : public StatusLineText, public ::testing::WithParamInterface<PrintingCase> {};

// Printing replaces the mode's own text; the mode then decides just the column.
TEST_P(PrintingStatus, PrintingShowsPrintingOnAtItsColumn) {
  editor.mode = GetParam().mode;
  editor.printing = 1;
  const StatusLine line = ComposeStatusLine();
  EXPECT_STREQ(line.text, "Printing-On");
  EXPECT_EQ(line.x, GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintingStatus,
                         ::testing::Values(PrintingCase{EditorMode::Disk0, 53 * 8},
                                           PrintingCase{EditorMode::PartitionView, 53 * 8},
                                           PrintingCase{EditorMode::FileForward, 25 * 8},
                                           PrintingCase{EditorMode::Volume, 25 * 8},
                                           PrintingCase{EditorMode::Idle, 25 * 8}));

TEST_F(StatusLineText, IdleShowsPrintingOffAndSwitchesThePositionCommandsOff) {
  editor.mode = EditorMode::Idle;
  StatusLine line = ComposeStatusLine();
  EXPECT_TRUE(line.shown);
  EXPECT_TRUE(line.idle);
  EXPECT_STREQ(line.text, "Printing-Off");
  EXPECT_EQ(line.x, 25 * 8);
  // The surface analysis mode counts as idle too, so the position commands go off there as well.
  editor.mode = EditorMode::SurfaceDisk;
  line = ComposeStatusLine();
  EXPECT_TRUE(line.idle);
}

TEST_F(StatusLineText, BusyAndMapShowNothing) {
  for (EditorMode mode : {EditorMode::Busy, EditorMode::Map}) {
    editor.mode = mode;
    EXPECT_FALSE(ComposeStatusLine().shown);
  }
}

using StatusBar = MainWindowTest;

TEST_F(StatusBar, PaintInIdleDisablesThePositionItemsAndTheButtons) {
  Start();
  // Enabled by hand first, so that finding them disabled afterwards proves the paint did it and
  // not the start-up.
  EnableItem(IDM_ABSOLUTE_SECTOR, true);
  EnableItem(IDM_ROOT_DIRECTORY, true);
  WinEnableWindow(editor.buttons[0], TRUE);
  InvalidateStatus();
  // Forces the paint of the invalidated area now, before the checks below read its effects.
  WinUpdateWindow(editor.statusWindow);
  Drain();
  EXPECT_TRUE(IsDisabled(IDM_ABSOLUTE_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_ROOT_DIRECTORY));
  EXPECT_FALSE(WinIsWindowEnabled(editor.buttons[0]));
  EXPECT_EQ(os2::gpi::TextPaintedInto(editor.statusWindow), "Printing-Off");
}

}  // namespace
}  // namespace harness
