// The two sector buffers and buffer files: the switch with its question and
// check marks, saving and loading 512 bytes, the warnings, and Print to File.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files_harness.h"
#include "view/buffer_files.h"
#include "view/sector_display.h"

namespace files_test {
namespace {

// Runs the buffer commands of the editor and checks what they leave behind: the shared editor
// state, the menu marks, the dump on the screen, the recorded dialogs and the files on disk. Each
// test calls Start first. Where a dialog needs an answer, it is queued before the command, because
// the dialog is already over when Command returns. Some tests call LoadBufferFile or
// SaveBufferFile directly, which skips the file dialog and so shifts the indexes into the recorded
// dialogs. HexRow builds the 48 characters that the hex part of a dump row has to match.
std::string HexRow(const unsigned char* bytes) {
  std::string row;
  // Exactly enough for one cell: two hex digits, a space and the terminating zero.
  char text[4];
  for (int k = 0; k < 16; ++k) {
    std::snprintf(text, sizeof text, "%02X ", bytes[k]);
    row += text;
  }
  return row;
}

TEST_F(FilesTest, AFreshSwitchToThe2ndBufferShowsTwoRunsOf00ToFF) {
  Start();
  ASSERT_TRUE(IsChecked(IDM_FIRST_BUFFER));
  AnswerQuestion(true);
  Command(IDM_SECOND_BUFFER);
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].upper, "Advanced Functions");
  EXPECT_EQ(dialogs().shown[0].lower, "Are you sure you want to use the 2nd buffer ?");
  EXPECT_TRUE(IsChecked(IDM_SECOND_BUFFER));
  EXPECT_FALSE(IsChecked(IDM_FIRST_BUFFER));
  EXPECT_EQ(editor.activeBuffer, editor.secondBuffer);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  for (int row = 0; row < 32; ++row) {
    unsigned char expected[16];
    // The 32 rows of 16 bytes cover 512 values, so the count wraps once: row 15 ends at 255 (FF)
    // and row 16 starts at 256 % 256 = 00.
    for (int k = 0; k < 16; ++k) expected[k] = static_cast<unsigned char>((16 * row + k) % 256);
    EXPECT_EQ(ScreenRow(static_cast<USHORT>(row)).substr(0, 48), HexRow(expected)) << row;
  }
  // The choice is in the profile at once.
  const std::string profile = ReadFileText(folder_ + "/os2.ini");
  // Just the section name is looked for; the value stored under it is not checked here.
  EXPECT_NE(profile.find("OPTIONS"), std::string::npos);

  AnswerQuestion(true);
  Command(IDM_FIRST_BUFFER);
  // The record of dialogs is not cleared between the two switches, so the newest question is the
  // last entry.
  EXPECT_EQ(dialogs().shown.back().lower, "Are you sure you want to use the 1st buffer ?");
  EXPECT_EQ(editor.activeBuffer, editor.firstBuffer);
  const unsigned char f6[16] = {0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6,
                                0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6};
  for (int row = 0; row < 32; ++row) EXPECT_EQ(ScreenRow(static_cast<USHORT>(row)).substr(0, 48), HexRow(f6)) << row;
}

TEST_F(FilesTest, TheActiveBufferAsksNothingAndNoKeepsTheBuffer) {
  Start();
  Command(IDM_FIRST_BUFFER);  // already checked
  EXPECT_TRUE(dialogs().shown.empty());
  AnswerQuestion(false);
  Command(IDM_SECOND_BUFFER);
  EXPECT_EQ(dialogs().shown.size(), 1u);
  // Answering No has to leave the buffer pointer and both check marks alone, so that the menu
  // keeps telling which buffer is active.
  EXPECT_EQ(editor.activeBuffer, editor.firstBuffer);
  EXPECT_TRUE(IsChecked(IDM_FIRST_BUFFER));
  EXPECT_FALSE(IsChecked(IDM_SECOND_BUFFER));
}

TEST_F(FilesTest, SavingThenLoadingGivesBackTheSame512Bytes) {
  Start();
  Command(IDM_EDIT_DISK_0);
  // A copy is needed, since the buffer itself is overwritten before the load.
  const std::vector<unsigned char> sector(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512);
  const std::string saved = folder_ + "/sector.buf";
  AnswerFileDialog(Os2Name(saved));
  Command(IDM_SAVE_BUFFER);
  EXPECT_EQ(ReadFile(saved), sector);
  EXPECT_EQ(Title(), std::string(editor.programTitle) + " - sector.buf");
  EXPECT_STREQ(editor.lastFileName, Os2Name(saved).c_str());

  // With the buffer zeroed, the sector can only come back from the file.
  std::fill(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512, 0x00);
  // Switched off by hand, so that finding it enabled below shows that the load did it.
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  AnswerFileDialog(Os2Name(saved));
  Command(IDM_LOAD_BUFFER);
  EXPECT_EQ(std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512), sector);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_EQ(editor.mode, EditorMode::Disk0);  // the target stays
  EXPECT_EQ(Title(), std::string(editor.programTitle) + " - sector.buf");
  EXPECT_STREQ(editor.fileName, Os2Name(saved).c_str());
}

TEST_F(FilesTest, LoadingAHundredByteFileWarnsAndKeepsTheRest) {
  Start();
  const auto small = Pattern(100, 30);
  const std::string path = MakeFile("short.buf", small);
  AnswerFileDialog(Os2Name(path));
  Command(IDM_LOAD_BUFFER);
  const unsigned char* bytes = editor.activeBuffer->bytes;
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 100), small);
  // The short read puts 100 bytes at the front and leaves bytes 100 to 511 with the F6 fill they
  // had after Start; the buffer is not cleared first. ASSERT ends the test at the first wrong byte
  // instead of printing hundreds.
  for (int i = 100; i < 512; ++i) ASSERT_EQ(bytes[i], 0xF6) << i;
  ASSERT_EQ(dialogs().shown.size(), 2u);
  EXPECT_EQ(dialogs().shown[1].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(dialogs().shown[1].upper, "Advanced Functions");
  EXPECT_EQ(dialogs().shown[1].lower, "Unable to read 512 bytes from file -" + Os2Name(path));
}

TEST_F(FilesTest, LoadingAMissingFileWarnsAndLeavesTheBuffer) {
  Start();
  const std::string path = folder_ + "/missing.buf";
  AnswerFileDialog(Os2Name(path));
  // Zero means that the file could not be opened. The direct call shows no file dialog, so the
  // warning is entry 0 here, not entry 1 as after the menu command.
  EXPECT_EQ(LoadBufferFile(Os2Name(path).c_str()), 0u);
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].upper, editor.programTitle);
  EXPECT_EQ(dialogs().shown[0].lower, "Error Opening file -" + Os2Name(path));
  for (int i = 0; i < 512; ++i) ASSERT_EQ(editor.activeBuffer->bytes[i], 0xF6) << i;
}

TEST_F(FilesTest, ACancelledLoadDialogLoadsNothing) {
  Start();
  const std::string path = MakeFile("other.buf", Pattern(512, 31));
  Command(IDM_LOAD_BUFFER);  // the dialog is left with Escape
  for (int i = 0; i < 512; ++i) ASSERT_EQ(editor.activeBuffer->bytes[i], 0xF6) << i;
  EXPECT_EQ(Title(), "KELVOR loaded buffer");
}

TEST_F(FilesTest, AThousandTwentyFourByteSectorIsSavedInItsFirstHalfOnly) {
  Start();
  // The two halves must differ, or saving the wrong one would go unnoticed: byte 0 is 0, while
  // byte 512 is 2560 / 3 = 853, which is cut to 85.
  for (int i = 0; i < 1024; ++i) editor.activeBuffer->bytes[i] = static_cast<unsigned char>(i * 5 / 3);
  SetChecked(IDM_SECTOR_SIZE_512, false);
  SetChecked(IDM_SECTOR_SIZE_1024, true);
  const std::string saved = folder_ + "/half.buf";
  EXPECT_EQ(SaveBufferFile(Os2Name(saved).c_str(), 'F'), 1u);
  EXPECT_EQ(ReadFile(saved), std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512));
  // A file that was there is replaced, not written over in part.
  MakeFile("long.buf", Pattern(5000, 32));
  EXPECT_EQ(SaveBufferFile(Os2Name(folder_ + "/long.buf").c_str(), 'F'), 1u);
  // Without truncation the old file would keep its length of 5000 bytes behind the new 512.
  EXPECT_EQ(std::filesystem::file_size(folder_ + "/long.buf"), 512u);
}

TEST_F(FilesTest, AFileThatCannotBeCreatedIsWarnedAbout) {
  Start();
  const std::string path = folder_ + "/no/such/folder.buf";
  EXPECT_EQ(SaveBufferFile(Os2Name(path).c_str(), 'F'), 0u);
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].lower, "Error Opening file -" + Os2Name(path));
}

TEST_F(FilesTest, TheSavedFileLandsInTheFolderChosenWhateverTheCurrentDirectory) {
  Start();
  Command(IDM_EDIT_DISK_0);
  // The folder has to exist beforehand, because saving does not create missing folders.
  std::filesystem::create_directories(folder_ + "/chosen");
  const std::string saved = folder_ + "/chosen/copy.buf";
  AnswerFileDialog(Os2Name(saved));
  Command(IDM_SAVE_BUFFER);
  EXPECT_TRUE(std::filesystem::exists(saved));
  // A save that used just the last part of the name would land here.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "copy.buf"));
}

TEST_F(FilesTest, PrintToFileWritesTheDumpAsLinesEndedByCrLf) {
  Start();
  Command(IDM_EDIT_DISK_0);
  const std::string printed = folder_ + "/dump.txt";
  AnswerFileDialog(Os2Name(printed));
  Command(IDM_PRINT_TO_FILE);
  const std::string text = ReadFileText(printed);
  // A line is 69 characters of dump plus CR and LF, so row 3, for example, starts at 3 * 71 = 213.
  ASSERT_EQ(text.size(), 32u * 71u);
  for (int row = 0; row < 32; ++row) {
    const std::string line = text.substr(71u * row, 71);
    EXPECT_EQ(line.substr(69), "\r\n") << row;
    EXPECT_EQ(line.substr(0, 48), HexRow(editor.activeBuffer->bytes + 16 * row)) << row;
  }
  EXPECT_EQ(Title(), std::string(editor.programTitle) + " - dump.txt");
}

TEST_F(FilesTest, PrintToFileIsRefusedWhileThePrintMenuIsOff) {
  Start();
  const std::string printed = folder_ + "/off.txt";
  // The answer is queued so that a command that did run would find a name and create the file,
  // which the last check would then catch.
  AnswerFileDialog(Os2Name(printed));
  Command(IDM_PRINT_TO_FILE);  // nothing selected yet: Print Buffer is disabled
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_FALSE(std::filesystem::exists(printed));
}

}  // namespace
}  // namespace files_test

namespace files_test {
namespace {

// A read that fails after the open: reading the process's own memory at
// address 0 fails with an I/O error, reported at location 533.
TEST_F(FilesTest, AFailedReadIsReportedAt533) {
  Start();
  // The result is 1 although nothing was read: it tells that the open succeeded, not that the
  // bytes arrived. A caller can't take it as proof of a filled buffer.
  EXPECT_EQ(LoadBufferFile("/proc/self/mem"), 1u);
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].templateId, IDD_WARNING_BOX);
  EXPECT_NE(dialogs().shown[0].upper.find("0533"), std::string::npos) << dialogs().shown[0].upper;
  for (int i = 0; i < 512; ++i) ASSERT_EQ(editor.activeBuffer->bytes[i], 0xF6) << i;
}

}  // namespace
}  // namespace files_test
