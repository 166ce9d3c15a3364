// The command table: option pairs, buffers, sector sizes, Exit and the
// unsaved-changes question of the loop.
#include "main_window_harness.h"
#include "shell/command_dispatch.h"

namespace harness {
namespace {

using Dispatch = MainWindowTest;

// Sends menu commands straight to the client window of the started program and checks what
// follows: menu checks, stored option bytes, recorded boxes, beeps and characters in the
// presentation space. A test queues box answers before the command that needs them, because the
// box hook answers while the command is still running. CheckedAmong counts the checks in a group
// of items, so 1 means a correct radio group. The quit tests go further and let Drain or the
// program's own loop take the posted quit message.
int CheckedAmong(std::initializer_list<USHORT> items) {
  int count = 0;
  for (USHORT item : items) count += IsChecked(item) ? 1 : 0;
  return count;
}

// Repeated commands are in the list on purpose: choosing the item that is already checked must not
// clear its check.
TEST_F(Dispatch, RadioPairsKeepExactlyOneCheck) {
  Start();
  // One Yes for each IDM_SECOND_BUFFER in the list; a box that finds no answer is pressed with
  // DID_CANCEL.
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  const USHORT commands[] = {IDM_HALF_SECTOR, IDM_HALF_SECTOR, IDM_FULL_SECTOR, IDM_NORMAL,        IDM_PRINTABLE,
                             IDM_NORMAL,      IDM_SECOND_BUFFER, IDM_SECOND_BUFFER, IDM_FIRST_BUFFER, IDM_FIRST_BUFFER,
                             IDM_SECTOR_SIZE_1024, IDM_SECTOR_SIZE_512, IDM_SECTOR_SIZE_128};
  // All four groups are counted after each command, so a command that disturbs a group other than
  // its own is caught too. The refused sizes 1024 and 128 must leave the one check on 512.
  for (USHORT command : commands) {
    Command(command);
    EXPECT_EQ(CheckedAmong({IDM_FULL_SECTOR, IDM_HALF_SECTOR}), 1) << command;
    EXPECT_EQ(CheckedAmong({IDM_PRINTABLE, IDM_NORMAL}), 1) << command;
    EXPECT_EQ(CheckedAmong({IDM_FIRST_BUFFER, IDM_SECOND_BUFFER}), 1) << command;
    EXPECT_EQ(CheckedAmong({IDM_SECTOR_SIZE_1024, IDM_SECTOR_SIZE_512, IDM_SECTOR_SIZE_256, IDM_SECTOR_SIZE_128}), 1)
        << command;
  }
  EXPECT_TRUE(IsChecked(IDM_NORMAL));
  EXPECT_TRUE(IsChecked(IDM_FULL_SECTOR));
  EXPECT_TRUE(IsChecked(IDM_FIRST_BUFFER));
  // Each option change is stored at once.
  EXPECT_EQ(Record("OPTIONS"), "00 00 00 01 00 01 04 6D 00 00 00 00 00 00");
}

TEST_F(Dispatch, FirstBufferWhenAlreadyCheckedAsksNothing) {
  Start();
  Command(IDM_FIRST_BUFFER);
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_TRUE(IsChecked(IDM_FIRST_BUFFER));
  EXPECT_EQ(editor.activeBuffer, editor.firstBuffer);
}

TEST_F(Dispatch, SecondBufferAsksAndSwitchesOnYes) {
  Start();
  // The No comes first, so the same command is shown to leave check and active buffer alone before
  // the Yes switches them.
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_NO);
  Command(IDM_SECOND_BUFFER);
  // An ASSERT, because the next lines index shown[0]; an empty vector must end the test here.
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_QUESTION_BOX);
  EXPECT_EQ(boxes().shown[0].upper, "Advanced Functions");
  EXPECT_EQ(boxes().shown[0].lower, "Are you sure you want to use the 2nd buffer ?");
  EXPECT_TRUE(IsChecked(IDM_FIRST_BUFFER));
  EXPECT_EQ(editor.activeBuffer, editor.firstBuffer);

  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_SECOND_BUFFER);
  EXPECT_TRUE(IsChecked(IDM_SECOND_BUFFER));
  EXPECT_FALSE(IsChecked(IDM_FIRST_BUFFER));
  EXPECT_EQ(editor.activeBuffer, editor.secondBuffer);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  // Byte 0 of the record holds the buffer choice, 01 for the second.
  EXPECT_EQ(Record("OPTIONS").substr(0, 2), "01");
  // The 2nd buffer's pattern is drawn: byte 0x10 starts row 1.
  char text[2] = {};
  // The length goes in as the room in the buffer and comes back as the number of characters read.
  // With 16 bytes to a row, row 1 column 0 is the high digit of byte 16.
  USHORT length = sizeof text;
  VioReadCharStr(text, &length, 1, 0, editor.presentationSpace);
  EXPECT_EQ(std::string(text, 2), "10");
}

TEST_F(Dispatch, OtherSectorSizesAreRefusedAndLeave512) {
  Start();
  for (USHORT command : {IDM_SECTOR_SIZE_1024, IDM_SECTOR_SIZE_256, IDM_SECTOR_SIZE_128}) {
    // Starts each pass with an empty list, so shown[0] belongs to this command and the size 1 does
    // not depend on the pass.
    boxes() = Boxes{};
    Command(command);
    ASSERT_EQ(boxes().shown.size(), 1u) << command;
    EXPECT_EQ(boxes().shown[0].templateId, IDD_NOTICE_BOX);
    EXPECT_EQ(boxes().shown[0].upper, "KELVOR\nSector size");
    EXPECT_EQ(boxes().shown[0].lower, "Not Yet Implemented");
    EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_512));
    // The refused item must not keep a check beside 512.
    EXPECT_FALSE(IsChecked(command));
  }
}

TEST_F(Dispatch, ExitAsksAndQuitsOnlyOnYes) {
  Start();
  // The flag is a static shared by all tests of the fixture, and SetUp does not reset it; a quit
  // seen by an earlier test would otherwise still be set.
  quitPosted() = false;
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_NO);
  Command(IDM_EXIT);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].upper, "KELVOR - File System Editor");
  EXPECT_EQ(boxes().shown[0].lower, "Do you want to quit now ?");
  // Drain takes a WM_QUIT from the queue and notes it in quitPosted, so the flag says nothing
  // about a posted quit until Drain has run.
  Drain();
  EXPECT_FALSE(quitPosted());

  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  // Closing the window is a second way to the same question. The boxes were not cleared, so the
  // count rises to 2.
  WinSendMsg(editor.clientWindow, WM_CLOSE, MPVOID, MPVOID);
  EXPECT_EQ(boxes().shown.size(), 2u);
  Drain();
  EXPECT_TRUE(quitPosted());
}

TEST_F(Dispatch, QuitWithUnsavedChangesAsksAgainAndNoKeepsRunning) {
  Start();
  // Zero marks the buffer as changed, which is what brings up the second question.
  editor.clean = 0;
  // Exit: Yes; unsaved changes: No (the loop goes on); Exit again: Yes; then Yes.
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  // Answers of one template are used in the order they were queued. The first Yes goes to the Exit
  // question inside Command, and this No waits for the question asked by the loop.
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_NO);
  Command(IDM_EXIT);
  // The loop picks up the quit message, asks, is told No and runs on: the
  // second Exit reaches the client through the loop.
  WinPostMsg(editor.clientWindow, WM_COMMAND, MPFROMSHORT(IDM_EXIT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  // The loop comes back after the fourth box. Had the No ended it, the posted Exit would not have
  // been handled and two boxes would be on record.
  RunMessageLoop();
  ASSERT_EQ(boxes().shown.size(), 4u);
  EXPECT_EQ(boxes().shown[0].lower, "Do you want to quit now ?");
  // The title tells the loop's question from the Exit question, which uses the same template.
  EXPECT_EQ(boxes().shown[1].upper, textTable[10]);
  EXPECT_EQ(boxes().shown[1].lower, "Unsaved changes will be lost, do you still wish to exit ?");
  EXPECT_EQ(boxes().shown[2].lower, "Do you want to quit now ?");
  EXPECT_EQ(boxes().shown[3].lower, "Unsaved changes will be lost, do you still wish to exit ?");
  EXPECT_EQ(editor.clean, 0) << "the buffer keeps its changes";
}

// The buffer is clean after Start, so one Yes is enough; a second question would be recorded and
// make the count 2.
TEST_F(Dispatch, CleanBufferQuitsWithoutTheSecondQuestion) {
  Start();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_EXIT);
  RunMessageLoop();
  EXPECT_EQ(boxes().shown.size(), 1u);
}

// No answers are queued, so both notices are closed with DID_CANCEL; box 0 belongs to Ctrl-T and
// box 1 to the keys help.
TEST_F(Dispatch, CtrlTAndKeysShowTheirNotices) {
  Start();
  Command(ID_BUTTON_CTRL_T);
  Command(IDM_HELP_KEYS);
  ASSERT_EQ(boxes().shown.size(), 2u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_NOTICE_BOX);
  EXPECT_EQ(boxes().shown[0].upper, textTable[6]);
  EXPECT_EQ(boxes().shown[1].upper, textTable[30]);
}

TEST_F(Dispatch, DisabledNavigationCommandsBeep) {
  Start();
  // The commands go directly to the client and so reach it although the buttons themselves are
  // disabled at the start.
  for (USHORT command : {ID_BUTTON_NEXT_CLUSTER, ID_BUTTON_PREVIOUS_CLUSTER, ID_BUTTON_NEXT_ENTRY,
                         ID_BUTTON_PREVIOUS_ENTRY, ID_BUTTON_ROOT, ID_BUTTON_MAP, ID_BUTTON_ASSIST,
                         ID_BUTTON_SELECT, IDM_ROOT_DIRECTORY}) {
    Command(command);
    // Taking the beeps also empties the record, so each pass sees the beep of its own command.
    // Start has already thrown away those of the start-up.
    const auto beeps = os2::dos::TakeRecordedBeeps();
    ASSERT_EQ(beeps.size(), 1u) << command;
    EXPECT_EQ(beeps[0].frequency, 300u);
    EXPECT_EQ(beeps[0].duration, 100u);
  }
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(Dispatch, CharacterOptionsRedrawTheBuffer) {
  Start();
  // Set by hand so that the option commands have a sector view to redraw; the two bytes below are
  // then its first ones.
  editor.mode = EditorMode::Disk0;
  editor.firstBuffer->bytes[0] = 0x07;
  editor.firstBuffer->bytes[1] = 0xC1;
  Command(IDM_NORMAL);
  char cells[2] = {};
  USHORT length = sizeof cells;
  // Column 49 is the first character cell: 16 digit pairs with their blanks fill columns 0 to 47
  // and the marker stands in 48.
  VioReadCharStr(cells, &length, 0, 49, editor.presentationSpace);
  EXPECT_EQ(std::string(cells, 2), "\x07\xC1");
  Command(IDM_EBCDIC);
  // The last read stored its count here, so the room is set again before each read.
  length = sizeof cells;
  VioReadCharStr(cells, &length, 0, 49, editor.presentationSpace);
  // In EBCDIC 0x07 is DEL, 0x7F in ASCII, and 0xC1 is A. The literal is split because A is a hex
  // digit and would be read as part of the escape.
  EXPECT_EQ(std::string(cells, 2), "\x7F" "A");
  Command(IDM_HALF_SECTOR);
  EXPECT_TRUE(IsChecked(IDM_HALF_SECTOR));
  length = sizeof cells;
  // Half a sector is 256 bytes, rows 0 to 15, so row 16 is the first that must be blank.
  VioReadCharStr(cells, &length, 16, 0, editor.presentationSpace);
  EXPECT_EQ(std::string(cells, 2), "  ") << "half a sector: 16 rows";
}

TEST_F(Dispatch, SaveLabelTogglesAndIsStored) {
  Start();
  Command(IDM_SAVE_LABEL);
  EXPECT_TRUE(IsChecked(IDM_SAVE_LABEL));
  // Each byte takes three characters in the hex text, so offset 12 is byte 4, the save label flag.
  EXPECT_EQ(Record("OPTIONS").substr(12, 2), "01");
  Command(IDM_SAVE_LABEL);
  EXPECT_FALSE(IsChecked(IDM_SAVE_LABEL));
  EXPECT_EQ(Record("OPTIONS").substr(12, 2), "00");
}

}  // namespace
}  // namespace harness

namespace harness {
namespace {

// Context help: the views with a help panel of their own show that panel;
// every other view answers with notice 24, whether the help key, Help >
// "~Help" or Options > "Not ~Dos Format" asked.
struct ContextHelpCase {
  EditorMode mode;
  bool noticeShown;
};

class ContextHelp : public MainWindowTest, public ::testing::WithParamInterface<ContextHelpCase> {};

// One test body serves both outcomes: expected is 1 or 0 notices, and 1 - expected is the number
// of panels, so that exactly one of the two must appear.
TEST_P(ContextHelp, ViewsWithoutAPanelAnswerWithNotice24) {
  Start();
  editor.mode = GetParam().mode;
  const size_t expected = GetParam().noticeShown ? 1 : 0;

  WinSendMsg(editor.clientWindow, WM_HELP, MPVOID, MPVOID);
  EXPECT_EQ(boxes().Count(IDD_NOTICE_BOX), expected) << "help key";
  EXPECT_EQ(boxes().Count(IDD_PANEL), 1 - expected) << "help key";
  Command(IDM_HELP);
  // The boxes of the help key are still on record, so a second request doubles both counts.
  EXPECT_EQ(boxes().Count(IDD_NOTICE_BOX), 2 * expected) << "Help > ~Help";
  EXPECT_EQ(boxes().Count(IDD_PANEL), 2 * (1 - expected)) << "Help > ~Help";
  if (GetParam().noticeShown) {
    EXPECT_EQ(boxes().shown.back().upper, textTable[48]);
  }

  // Cleared so that shown[0] is the help of the next command and the dialog follows it.
  boxes() = Boxes{};
  Command(IDM_NOT_DOS_FORMAT);
  ASSERT_EQ(boxes().shown.size(), 2u) << "the help, then the Non Dos Format dialog";
  EXPECT_EQ(boxes().shown[0].templateId, GetParam().noticeShown ? IDD_NOTICE_BOX : IDD_PANEL);
  EXPECT_EQ(boxes().shown.back().templateId, IDD_NON_DOS_FORMAT);
  EXPECT_TRUE(IsChecked(IDM_NOT_DOS_FORMAT));
}

// Three modes with a panel and three without.
INSTANTIATE_TEST_SUITE_P(Modes, ContextHelp,
                         ::testing::Values(ContextHelpCase{EditorMode::Idle, false},
                                           ContextHelpCase{EditorMode::Disk1, false},
                                           ContextHelpCase{EditorMode::Volume, false},
                                           ContextHelpCase{EditorMode::FileOpened, true},
                                           ContextHelpCase{EditorMode::PartitionView, true},
                                           ContextHelpCase{EditorMode::Busy, true}));

}  // namespace
}  // namespace harness
