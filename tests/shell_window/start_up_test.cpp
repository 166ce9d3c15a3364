// Start-up: the options from the profile, the file argument, the start state.
#include <cstring>

#include "main_window_harness.h"
#include "shell/main_window.h"
#include "view/profile_options.h"

namespace harness {
namespace {

using StartUp = MainWindowTest;

TEST_F(StartUp, EmptyProfileAnnouncesOnceAndStoresTheDefaults) {
  Start();
  EXPECT_TRUE(driveCheckShown_);  // before the window and the survey, left with Escape
  EXPECT_EQ(editor.surveyScope, 'A');
  ASSERT_EQ(startUpBoxes_.size(), 1u);
  EXPECT_EQ(startUpBoxes_[0].templateId, 0u);
  EXPECT_EQ(startUpBoxes_[0].upper, textTable[88]);
  EXPECT_EQ(startUpBoxes_[0].lower, textTable[89]);
  // Bytes 5 and 6 hold the text and background colour indexes, here 1 for white and 4 for blue;
  // byte 7 is the marker 'm' (6D). An index is not an attribute nibble: this pair becomes 0x1F.
  EXPECT_EQ(Record("OPTIONS"), "00 00 00 00 00 01 04 6D 00 00 00 00 00 00");
  EXPECT_EQ(Record("FONTX"), "08 00 00 00");
  EXPECT_EQ(Record("FONTY"), "08 00 00 00");
  // The defaults in force: white on blue, full sector, printable, 512, the 1st buffer.
  EXPECT_EQ(editor.textAttribute, 0x1F);
  EXPECT_TRUE(IsChecked(IDM_FULL_SECTOR));
  EXPECT_TRUE(IsChecked(IDM_PRINTABLE));
  EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_512));
  EXPECT_TRUE(IsChecked(IDM_FIRST_BUFFER));
  EXPECT_EQ(editor.activeBuffer, editor.firstBuffer);
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  EXPECT_EQ(editor.clean, 1);
  EXPECT_EQ(editor.fontCellWidth, 8u);
  EXPECT_EQ(editor.fontCellHeight, 8u);
}

TEST_F(StartUp, StoredOptionsStartWithoutANotice) {
  // A profile as SaveOptions leaves it: a missing record is a failed query,
  // whose error the report after loading the options would show.
  WriteRecord("FONTX", {8, 0, 0, 0});
  WriteRecord("FONTY", {8, 0, 0, 0});
  // Colour indexes 3 and 0 are green on black, attribute 0x02. The ones in bytes 1, 3 and 4 select
  // half sector, normal and save label; the one in byte 8 selects EBCDIC.
  WriteRecord("OPTIONS", {0, 1, 0, 1, 1, 3, 0, 'm', 1, 0, 0, 0, 0, 0});
  Start();
  EXPECT_TRUE(startUpBoxes_.empty());
  EXPECT_TRUE(IsChecked(IDM_HALF_SECTOR));
  EXPECT_FALSE(IsChecked(IDM_FULL_SECTOR));
  EXPECT_TRUE(IsChecked(IDM_NORMAL));
  EXPECT_FALSE(IsChecked(IDM_PRINTABLE));
  EXPECT_TRUE(IsChecked(IDM_SAVE_LABEL));
  EXPECT_TRUE(IsChecked(IDM_EBCDIC));
  EXPECT_EQ(editor.foregroundIndex, Green);
  EXPECT_EQ(editor.backgroundIndex, Black);
  EXPECT_EQ(editor.textAttribute, 0x02);
  // The stored colours are in force in the whole presentation space.
  char cell[4] = {};
  // The length goes in as the room in bytes. A cell starts with its character, followed by the
  // attribute, so cell[1] is the colour.
  USHORT length = sizeof cell;
  VioReadCellStr(cell, &length, 31, 75, editor.presentationSpace);
  EXPECT_EQ(static_cast<unsigned char>(cell[1]), 0x02);
}

// The first pair is what the record stores, the second what the editor must end up with.
struct ColourCase {
  unsigned char foreground;
  unsigned char background;
  unsigned char shownForeground;
  unsigned char shownBackground;
};

class StoredColours : public MainWindowTest, public ::testing::WithParamInterface<ColourCase> {};

// Text in its own background colour would be invisible, so an equal pair is replaced as a whole
// and an unequal one is kept. ColourAttribute takes the background first, the reverse of the
// record's order.
TEST_P(StoredColours, EqualColoursBecomeWhiteOnBlue) {
  const ColourCase& c = GetParam();
  WriteRecord("OPTIONS", {0, 0, 0, 0, 0, c.foreground, c.background, 'm', 0, 0, 0, 0, 0, 0});
  Start();
  EXPECT_EQ(editor.foregroundIndex, c.shownForeground);
  EXPECT_EQ(editor.backgroundIndex, c.shownBackground);
  EXPECT_EQ(editor.textAttribute, ColourAttribute(c.shownBackground, c.shownForeground));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredColours,
                         ::testing::Values(ColourCase{2, 2, White, Blue}, ColourCase{0, 0, White, Blue},
                                           ColourCase{4, 4, White, Blue}, ColourCase{1, 0, White, Black},
                                           ColourCase{0, 1, Black, White}));

TEST_F(StartUp, StoredSecondBufferStartsActiveAndChecked) {
  WriteRecord("OPTIONS", {1, 0, 0, 0, 0, 1, 4, 'm', 0, 0, 0, 0, 0, 0});
  Start();
  EXPECT_TRUE(IsChecked(IDM_SECOND_BUFFER));
  EXPECT_FALSE(IsChecked(IDM_FIRST_BUFFER));
  ASSERT_EQ(editor.activeBuffer, editor.secondBuffer);
  // The second buffer starts with a pattern that repeats after 256 bytes: byte 255 is 255, byte
  // 256 is 0 again.
  for (unsigned i = 0; i < 512; ++i) ASSERT_EQ(editor.activeBuffer->bytes[i], i % 256) << i;
}

// Bytes 2 and 9 to 13 must be written back as they were read; their values differ so that a
// shifted byte would show. The command switches EBCDIC on and stores the record, which changes
// byte 8 alone.
TEST_F(StartUp, ReservedBytesSurviveASave) {
  WriteRecord("OPTIONS", {0, 0, 0xA2, 0, 0, 1, 4, 'm', 0, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD});
  Start();
  Command(IDM_EBCDIC);
  EXPECT_EQ(Record("OPTIONS"), "00 00 A2 00 00 01 04 6D 01 A9 AA AB AC AD");
}

// With 'x' in byte 7 the notice appears, yet the other values still count: second buffer, colours
// 2 and 3, and bytes 2 and 13 are kept.
TEST_F(StartUp, RecordWithoutMarkerIsAnnouncedAndRewritten) {
  WriteRecord("OPTIONS", {1, 0, 0x33, 0, 0, 2, 3, 'x', 0, 0, 0, 0, 0, 0x44});
  Start();
  ASSERT_EQ(startUpBoxes_.size(), 1u);
  EXPECT_EQ(startUpBoxes_[0].templateId, 0u);
  // Rewritten at once from the state the record gave so far (its EBCDIC flag
  // is applied after the rewrite).
  EXPECT_EQ(Record("OPTIONS"), "01 00 33 00 00 02 03 6D 00 00 00 00 00 44");
  EXPECT_TRUE(IsChecked(IDM_SECOND_BUFFER));
}

TEST_F(StartUp, StoredCellSizeIsRequested) {
  // Four bytes, lowest first: 10, 0, 0, 0 is 10. Width and height differ so that a swap would
  // show.
  WriteRecord("FONTX", {10, 0, 0, 0});
  WriteRecord("FONTY", {20, 0, 0, 0});
  Start();
  EXPECT_EQ(editor.fontCellWidth, 10u);
  EXPECT_EQ(editor.fontCellHeight, 20u);
  SHORT height = 0;
  SHORT width = 0;
  VioGetDeviceCellSize(&height, &width, editor.presentationSpace);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 20);
}

TEST_F(StartUp, FrameShowsTheProgramTitleAndTheStartState) {
  Start();
  EXPECT_STREQ(editor.programTitle, "KELVOR - File System Editor");
  EXPECT_TRUE(WinIsWindowVisible(editor.frameWindow));
  EXPECT_TRUE(IsDisabled(IDM_SAVE_BUFFER));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_FILE_POINTER));
  EXPECT_TRUE(IsDisabled(IDM_CLUSTER));
  EXPECT_FALSE(IsDisabled(IDM_EXIT));
  // The fixture has one disk: disk 0 is offered, 1-3 are not.
  EXPECT_FALSE(IsDisabled(IDM_EDIT_DISK_0));
  // Command ids follow the disk number, so adding 1 names disk 1.
  EXPECT_TRUE(IsDisabled(IDM_EDIT_DISK_0 + 1));
  EXPECT_TRUE(IsDisabled(IDM_DISK_FORMAT_0 + 3));
}

TEST(FileArgument, IsCutToThePathBuffer) {
  char buffer[11];
  // The limit of 10 leaves out the terminator, hence 11 bytes. The '#' filling means the copy must
  // write that terminator itself.
  std::memset(buffer, '#', sizeof buffer);
  const std::string longName(400, 'x');
  CopyFileArgument(buffer, 10, longName.c_str());
  EXPECT_EQ(std::string(buffer), std::string(10, 'x'));
  // Ten 'x' are still in the buffer, so this 8-character name reads back correctly only if it is
  // terminated too.
  CopyFileArgument(buffer, 10, "C:\\a.bin");
  EXPECT_STREQ(buffer, "C:\\a.bin");
}

TEST_F(StartUp, LongFirstArgumentIsCutToTheMaximumPathLength) {
  ULONG maximum = 0;
  ASSERT_EQ(DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, &maximum, sizeof maximum), 0u);
  Start({std::string(maximum + 100, 'k')});
  ASSERT_NE(editor.pathBuffer, nullptr);
  EXPECT_EQ(std::strlen(editor.pathBuffer), maximum);
}

}  // namespace
}  // namespace harness
