// File elements: Edit > File, the steps through a file in 512-byte elements,
// a jump to an offset, the share-mode retry, the cursor offset, the unsaved
// changes questions and the write-back of an element into its file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fat/sector_steps.h"
#include "fat/file_element.h"
#include "files_harness.h"
#include "view/status_bar.h"

namespace files_test {
namespace {

// One file size and what opening it must give. lastBlockOffset is the size less 512, or 0 when the
// file has 512 bytes or fewer: 2000 bytes give 1488. firstLength is the smaller of the size and
// 512.
struct SizeCase {
  const char* what;
  std::size_t size;
  ULONG lastBlockOffset;
  ULONG firstLength;
};

// GoogleTest finds this overload by the argument's type and prints the case's word in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.what; }

class FirstLook : public FilesTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FirstLook, OpensAtOffsetZeroWithTheSizeBound) {
  const SizeCase& c = GetParam();
  const auto bytes = Pattern(c.size, 1);
  const std::string path = MakeFile("file.bin", bytes);
  Start();
  OpenFile(path);
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(editor.lastBlockOffset, c.lastBlockOffset);
  EXPECT_EQ(editor.blockLength, c.firstLength);
  // Slice cuts at the end of the file, so the same check expects no bytes for the empty file, 100
  // for the small one and 512 for the others.
  EXPECT_EQ(Element(), Slice(bytes, 0, 512));
  EXPECT_EQ(Title(), std::string(editor.programTitle) + " - file.bin");
  EXPECT_FALSE(IsDisabled(IDM_SAVE_BUFFER));
  EXPECT_FALSE(IsDisabled(IDM_LOAD_BUFFER));
  EXPECT_FALSE(IsDisabled(IDM_FILE_POINTER));
  EXPECT_TRUE(IsDisabled(IDM_ABSOLUTE_SECTOR));
  EXPECT_STREQ(editor.fileName, editor.pathBuffer);
  EXPECT_EQ(Beeps(), "");
}

// The words in the cases become the ends of the test names, so they have to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, FirstLook,
                         ::testing::Values(SizeCase{"empty", 0, 0, 0}, SizeCase{"hundred", 100, 0, 100},
                                           SizeCase{"one", 512, 0, 512}, SizeCase{"two", 1024, 512, 512},
                                           SizeCase{"odd", 2000, 1488, 512}),
                         [](const auto& test) { return std::string(test.param.what); });

TEST_F(FilesTest, AHundredByteFileBeepsAtNextAndStays) {
  const auto bytes = Pattern(100, 2);
  const std::string path = MakeFile("small.bin", bytes);
  Start();
  OpenFile(path);
  // The file has no bytes from offset 512 on, so the step must leave offset, length and buffer as
  // they were and tell of it with the beep.
  NextSector();
  EXPECT_EQ(Beeps(), "100/300");
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(editor.blockLength, 100u);
  EXPECT_EQ(Element(), bytes);
  // The dump shows the hundred bytes and blank rows after them.
  char hex[16];
  // Row 6 starts at byte 96 (6 * 16). Each byte takes two digits and a blank, so the last four
  // bytes fill columns 0 to 11.
  std::snprintf(hex, sizeof hex, "%02X %02X %02X %02X ", bytes[96], bytes[97], bytes[98], bytes[99]);
  EXPECT_EQ(ScreenRow(6).substr(0, 12), hex);
  // The twelve bytes the row lacks leave 12 * 3 = 36 blank columns.
  EXPECT_EQ(ScreenRow(6).substr(12, 36), std::string(36, ' '));
  EXPECT_EQ(ScreenRow(10).find_first_not_of(' ', 0), 66u);  // only the row's offset
}

TEST_F(FilesTest, NextFromTheLastElementOfA1024ByteFileStepsBackAndBeeps) {
  const auto bytes = Pattern(1024, 3);
  const std::string path = MakeFile("two.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  EXPECT_EQ(editor.fileOffset, 512u);
  EXPECT_EQ(Beeps(), "");
  EXPECT_EQ(Element(), Slice(bytes, 512, 512));
  // A step from 512 would start at 1024, which is the file's size, so there is nothing to show and
  // the offset has to return to 512. A size that is a multiple of 512 must not give an empty
  // element at the end.
  NextSector();
  EXPECT_EQ(Beeps(), "100/300");
  EXPECT_EQ(editor.fileOffset, 512u);
  EXPECT_EQ(editor.blockLength, 512u);
  EXPECT_EQ(Element(), Slice(bytes, 512, 512));
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
}

TEST_F(FilesTest, PreviousAtOffsetZeroReadsOffsetZeroAgain) {
  const auto bytes = Pattern(1500, 4);
  const std::string path = MakeFile("three.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  // Steps go by 512 and are not held to size - 512, which would be 988 here. The second Next lands
  // on 1024 and shows the 476 bytes that are left.
  NextSector();
  EXPECT_EQ(editor.fileOffset, 1024u);
  EXPECT_EQ(editor.blockLength, 1500u - 1024u);
  PreviousSector();
  EXPECT_EQ(editor.mode, EditorMode::FileBackward);
  EXPECT_EQ(editor.fileOffset, 512u);
  PreviousSector();
  // The step before this one reached 0. This one has no element before it, and the offset must
  // stay at 0 rather than wrap round below it.
  PreviousSector();
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(Element(), Slice(bytes, 0, 512));
  EXPECT_EQ(Beeps(), "");
  // Next after Previous goes forwards again.
  NextSector();
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(editor.fileOffset, 512u);
}

TEST_F(FilesTest, AJumpTo700ShowsTheBytesFrom700AndNextGoesTo1212) {
  const auto bytes = Pattern(3000, 5);
  const std::string path = MakeFile("jump.bin", bytes);
  Start();
  OpenFile(path);
  // A jump is asked for by setting the offset and the mode FilePointerSet before ShowFileElement.
  // That call reads at exactly this offset and puts the mode back to FileForward, so that later
  // steps work as usual.
  editor.fileOffset = 700;
  editor.mode = EditorMode::FilePointerSet;
  ShowFileElement();
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(editor.fileOffset, 700u);
  EXPECT_EQ(Element(), Slice(bytes, 700, 512));
  // Steps count from the offset jumped to, not from a multiple of 512: 700 + 512 = 1212.
  NextSector();
  EXPECT_EQ(editor.fileOffset, 1212u);
  EXPECT_EQ(Element(), Slice(bytes, 1212, 512));
}

TEST_F(FilesTest, AFileHeldWithADenyModeIsReadAfterWarning20) {
  const auto bytes = Pattern(900, 6);
  const std::string path = MakeFile("held.bin", bytes);
  Start();
  // Two pipes keep the processes in order: the child reports on ready that its open is done, then
  // waits on release until the parent has been through OpenFile.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another process holds the file for reading and denies writers.
    HFILE held = 0;
    ULONG action = 0;
    // FILE sharing with DENYWRITE still lets others read, but an open that asks for write access
    // is refused while this handle lives. The result goes back as a letter because a failed check
    // in the child would not count in the parent.
    const char answer = DosOpen(path.c_str(), &held, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr) == NO_ERROR
                            ? 'y'
                            : 'n';
    (void)!write(ready[1], &answer, 1);
    char go = 0;
    (void)!read(release[0], &go, 1);
    // _exit skips the exit handlers and the buffered output that the child copied from the test
    // program. The held file is closed with the process.
    _exit(0);
  }
  char answer = 0;
  // This blocks until the child has tried its open. Without it OpenFile could come first, find the
  // file free and show no warning.
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  OpenFile(path);
  (void)!write(release[1], "x", 1);
  int status = 0;
  // Once the child has been waited for, its hold on the file is gone and no process is left
  // behind.
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);

  ASSERT_EQ(dialogs().shown.size(), 2u);  // the file dialog, then warning 20
  EXPECT_EQ(dialogs().shown[1].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(dialogs().shown[1].upper, textTable[40]);
  EXPECT_EQ(dialogs().shown[1].lower, textTable[41]);
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(Element(), Slice(bytes, 0, 512));
}

TEST_F(FilesTest, AMissingFileIsReportedAt768AndTheModeFallsBackToIdle) {
  Start();
  OpenFile(folder_ + "/none.bin");
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  // Box 0 is the file dialog and box 1 the error. No answer is queued for the error, so OnDialog
  // leaves it with Cancel.
  ASSERT_EQ(dialogs().shown.size(), 2u);
  EXPECT_NE(dialogs().shown[1].upper.find("0768"), std::string::npos) << dialogs().shown[1].upper;
}

TEST_F(FilesTest, TheCursorOffsetCountsFromTheFileStart) {
  const auto bytes = Pattern(2048, 7);
  const std::string path = MakeFile("cursor.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  // The cursor is placed before the step and keeps its place over it. Row 2, column 9 is byte 2 *
  // 16 + 9 / 3 = 35 of the element, which gives 1024 + 35 = 1059 after the step.
  VioSetCurPos(2, 9, editor.presentationSpace);
  NextSector();
  ASSERT_EQ(editor.fileOffset, 1024u);
  EXPECT_EQ(editor.cursorOffset, 1059u);
  EXPECT_STREQ(ComposeStatusLine().text,
               "Editing,         buffer pointer at 0000001024, Cursor pointer at 0000001059");
}

TEST_F(FilesTest, UnsavedChangesAreAskedAboutBeforeAStep) {
  const auto bytes = Pattern(2048, 8);
  const std::string path = MakeFile("ask.bin", bytes);
  Start();
  OpenFile(path);
  // The byte is changed directly in the buffer, so the test has to mark the change itself: clean
  // is 0 while there are unsaved changes.
  editor.activeBuffer->bytes[0] ^= 0xFF;
  editor.clean = 0;
  dialogs().shown.clear();
  AnswerQuestion(false);
  NextSector();
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(editor.clean, 0);
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].templateId, IDD_QUESTION_BOX);
  // A jump answered No leaves the offset on the element shown.
  AnswerQuestion(false);
  // The offset is already overwritten when the question comes. On No the program must therefore
  // bring back both the offset of the element still shown, 0, and a mode from which steps work.
  editor.fileOffset = 1000;
  editor.mode = EditorMode::FilePointerSet;
  ShowFileElement();
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  // Yes lets the step go on: the next element replaces the changed one, and clean and the menu
  // item return to the unchanged state.
  AnswerQuestion(true);
  NextSector();
  EXPECT_EQ(editor.clean, 1);
  EXPECT_EQ(editor.fileOffset, 512u);
  EXPECT_EQ(Element(), Slice(bytes, 512, 512));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
}

TEST_F(FilesTest, AShortElementWithChangesIsReadAgainAtItsOffset) {
  const auto bytes = Pattern(700, 9);
  const std::string path = MakeFile("short.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  ASSERT_EQ(editor.blockLength, 188u);
  editor.activeBuffer->bytes[5] ^= 0xFF;
  editor.clean = 0;
  AnswerQuestion(true);
  // There is no element after 512, yet this Next differs from one on an unchanged element: after
  // Yes the 188 bytes are read afresh, which drops the flipped byte, and there is no beep.
  NextSector();
  EXPECT_EQ(editor.fileOffset, 512u);
  EXPECT_EQ(Element(), Slice(bytes, 512, 188));
  EXPECT_EQ(Beeps(), "");
}

// The element written back: both questions Yes write exactly the element's
// bytes; No at either writes nothing.
struct WriteCase {
  const char* what;
  bool first;
  // Has no effect when first is false, because the second question is then not reached.
  bool second;
  bool written;
};
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.what; }

class WriteElement : public FilesTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteElement, WritesTheElementAtItsOffsetAfterBothQuestions) {
  const WriteCase& c = GetParam();
  const auto bytes = Pattern(1300, 10);
  const std::string path = MakeFile("write.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  NextSector();  // the last element: 276 bytes at 1024
  ASSERT_EQ(editor.blockLength, 276u);
  editor.activeBuffer->bytes[3] = 0xAB;
  // In the file this byte would lie at 1024 + 300 = 1324, past the end at 1300. A write of the
  // full 512 bytes would make the file longer, and the comparison of the whole file below would
  // show it.
  editor.activeBuffer->bytes[300] = 0xCD;  // beyond the element: never written
  editor.clean = 0;
  EnableItem(IDM_WRITE_FILE_ELEMENT, true);
  dialogs().shown.clear();
  AnswerQuestion(c.first);
  // The second answer is queued only if its question will come; otherwise it would stay in the
  // queue for a later question box.
  if (c.first) AnswerQuestion(c.second);
  Command(IDM_WRITE_FILE_ELEMENT);
  auto expected = bytes;
  if (c.written) expected[1024 + 3] = 0xAB;
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(editor.clean, c.written ? 1 : 0);
  // The item is disabled exactly when the element was written. After a No it stays enabled, so
  // that the user can try again.
  EXPECT_EQ(IsDisabled(IDM_WRITE_FILE_ELEMENT), c.written);
  ASSERT_GE(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].upper, textTable[42]);
  if (c.first) {
    EXPECT_EQ(dialogs().shown[1].upper, textTable[44]);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, WriteElement,
                         ::testing::Values(WriteCase{"yes_yes", true, true, true},
                                           WriteCase{"yes_no", true, false, false},
                                           WriteCase{"no", false, false, false}),
                         [](const auto& test) { return std::string(test.param.what); });

TEST_F(FilesTest, AShortWriteIsToldAndTheElementStaysUnsaved) {
  const auto bytes = Pattern(1024, 11);
  const std::string path = MakeFile("full.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  editor.activeBuffer->bytes[0] = 0x11;
  // Byte 0 of the element is file byte 512, below the limit of 700, and byte 400 is file byte 912,
  // above it. Together they show that the write began and where it stopped.
  editor.activeBuffer->bytes[400] = 0x22;
  editor.clean = 0;
  EnableItem(IDM_WRITE_FILE_ELEMENT, true);
  AnswerQuestion(true);
  AnswerQuestion(true);
  // The file may grow to 700 bytes only: the write stops after 188 of 512.
  struct rlimit old = {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process when a write runs into the size limit. Ignored, it leaves
  // the program with an ordinary failed or short write to report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  limit.rlim_cur = 700;
  // The size limit would stop the journal of writes first, and that refuses
  // the write whole: this test is about the file's own short write.
  setenv("KELVOR_JOURNAL", "off", 1);
  setrlimit(RLIMIT_FSIZE, &limit);
  Command(IDM_WRITE_FILE_ELEMENT);
  // The limit, the variable and the signal handler belong to the whole process, so they are put
  // back before the checks, where a failed ASSERT would leave the test early.
  setrlimit(RLIMIT_FSIZE, &old);
  unsetenv("KELVOR_JOURNAL");
  signal(SIGXFSZ, oldHandler);

  // The list has not been cleared since Start, so it holds the file dialog, the two questions and
  // the warning, in that order.
  ASSERT_EQ(dialogs().shown.size(), 4u);
  EXPECT_EQ(dialogs().shown[3].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(dialogs().shown[3].upper, textTable[14]);
  // The text is compared letter by letter, with the spelling the program uses.
  EXPECT_EQ(dialogs().shown[3].lower, "Atempting to write 512 bytes, 188 bytes writen");
  // An element written in part still counts as unsaved, and the menu item stays enabled for
  // another try.
  EXPECT_EQ(editor.clean, 0);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  const auto now = ReadFile(path);
  EXPECT_EQ(now[512], 0x11);
  EXPECT_EQ(now[912], bytes[912]);
}

TEST_F(FilesTest, OutsideTheFileModesNothingIsWrittenIntoTheFile) {
  const auto bytes = Pattern(1024, 12);
  const std::string path = MakeFile("other.bin", bytes);
  Start();
  OpenFile(path);
  editor.activeBuffer->bytes[0] ^= 0xFF;
  editor.clean = 0;
  EnableItem(IDM_WRITE_FILE_ELEMENT, true);
  Command(IDM_EDIT_DISK_0);  // the buffer now holds a disk sector
  dialogs().shown.clear();
  // Both questions would be answered Yes, so a write started by mistake would go through and show
  // in the file instead of being stopped by Escape.
  AnswerQuestion(true);
  AnswerQuestion(true);
  Command(IDM_WRITE_FILE_ELEMENT);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(FilesTest, ACancelledFileDialogLeavesTheViewAsItWas) {
  Start();
  Command(IDM_EDIT_DISK_0);
  const std::string title = Title();
  const std::string row = ScreenRow(0);
  Command(IDM_EDIT_FILE);  // the file dialog is left with Escape
  EXPECT_EQ(editor.mode, EditorMode::Disk0);
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(ScreenRow(0), row);
}

TEST_F(FilesTest, UnsavedChangesAnsweredNoKeepTheDiskSector) {
  Start();
  Command(IDM_EDIT_DISK_0);
  editor.clean = 0;
  AnswerQuestion(false);
  Command(IDM_EDIT_FILE);
  EXPECT_EQ(editor.mode, EditorMode::Disk0);
  EXPECT_EQ(editor.clean, 0);
  // The single box shows the order: the question comes before the file dialog, and No ends the
  // command before that dialog opens.
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].templateId, IDD_QUESTION_BOX);
  EXPECT_EQ(dialogs().shown[0].upper, textTable[14]);
}

TEST_F(FilesTest, AFileNamedOnTheCommandLineIsOpenedAgainWithoutADialog) {
  const auto bytes = Pattern(1200, 13);
  const std::string path = MakeFile("argument.bin", bytes);
  Start(path);  // a plain host path, kept as its full OS/2 name
  Command(IDM_EDIT_FILE);
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(Element(), Slice(bytes, 0, 512));
  EXPECT_EQ(editor.lastFileName, Os2Name(path));
  // A buffer file saved meanwhile does not take the place of the argument.
  AnswerFileDialog(Os2Name(folder_ + "/saved.buf"));
  Command(IDM_SAVE_BUFFER);
  NextSector();
  EXPECT_EQ(editor.fileOffset, 512u);
  EXPECT_EQ(Element(), Slice(bytes, 512, 512));
  Command(IDM_EDIT_FILE);
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(editor.pathBuffer, Os2Name(path));
  int fileDialogs = 0;
  // Boxes are counted by template, so that other boxes in the list do not disturb the result.
  for (const ShownBox& box : dialogs().shown) fileDialogs += box.templateId == kFileDialog ? 1 : 0;
  EXPECT_EQ(fileDialogs, 1);  // only the one of Save Buffer as
}

}  // namespace
}  // namespace files_test

namespace files_test {
namespace {

// Select > File pointer: the value entry of kind 6 offers fileOffset and
// accepts 0 ... lastBlockOffset only.
void AnswerValue(const std::string& text, std::vector<std::string>* shownFirst = nullptr) {
  // The text is copied into the answer, but shownFirst is kept as a pointer: the vector must live
  // until the dialog has been shown.
  dialogs().answers.emplace_back(IDD_VALUE_ENTRY, [text, shownFirst](HWND dialog) {
    // The offered value has to be read before the next line overwrites it.
    if (shownFirst != nullptr) shownFirst->push_back(ItemText(dialog, ID_VALUE_FIELD));
    WinSetDlgItemText(dialog, ID_VALUE_FIELD, text.c_str());
    Press(dialog, ID_VALUE_OK);
    // A refused value leaves the dialog open: it is cancelled then.
    if (WinIsWindowVisible(dialog)) Press(dialog, ID_VALUE_CANCEL);
  });
}

TEST_F(FilesTest, TheFilePointerOfAHundredByteFileAcceptsOnlyZero) {
  const std::string path = MakeFile("small.bin", Pattern(100, 20));
  Start();
  OpenFile(path);
  dialogs().shown.clear();
  // A file of 100 bytes has lastBlockOffset 0, so even 1 is out of range. The warning comes up
  // while OK is being handled and is therefore box 1, after the value entry.
  AnswerValue("1");
  Command(IDM_FILE_POINTER);
  EXPECT_EQ(editor.fileOffset, 0u);
  ASSERT_GE(dialogs().shown.size(), 2u);
  EXPECT_EQ(dialogs().shown[1].templateId, IDD_WARNING_BOX);
  EXPECT_NE(dialogs().shown[1].lower.find("from 0 to 0"), std::string::npos) << dialogs().shown[1].lower;
  AnswerValue("0");
  Command(IDM_FILE_POINTER);
  EXPECT_EQ(editor.fileOffset, 0u);
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(editor.blockLength, 100u);
}

TEST_F(FilesTest, TheFilePointerJumpsTo700AndNextGoesOnFromThere) {
  const auto bytes = Pattern(3000, 21);
  const std::string path = MakeFile("jump.bin", bytes);
  Start();
  OpenFile(path);
  NextSector();
  std::vector<std::string> first;
  AnswerValue("0x2BC", &first);  // 700
  Command(IDM_FILE_POINTER);
  // The field offers the current offset in decimal, although the entry also takes hexadecimal:
  // 0x2BC is 2 * 256 + 11 * 16 + 12 = 700.
  EXPECT_EQ(first, std::vector<std::string>{"512"});
  EXPECT_EQ(editor.fileOffset, 700u);
  EXPECT_EQ(Element(), Slice(bytes, 700, 512));
  NextSector();
  EXPECT_EQ(editor.fileOffset, 1212u);
  // Beyond lastBlockOffset (2488) the value is refused and nothing moves.
  AnswerValue("2489");
  Command(IDM_FILE_POINTER);
  EXPECT_EQ(editor.fileOffset, 1212u);
  EXPECT_EQ(Element(), Slice(bytes, 1212, 512));
}

TEST_F(FilesTest, TheFilePointerDoesNothingWithoutAFile) {
  Start();
  Command(IDM_EDIT_DISK_0);
  dialogs().shown.clear();
  // No answer is queued because no box may appear: in a disk mode the command has to end before
  // the value entry.
  Command(IDM_FILE_POINTER);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_EQ(editor.mode, EditorMode::Disk0);
}

}  // namespace
}  // namespace files_test
