// The Save As and Open dialogs of the real kelvor16, in this process: moving
// through directories, the overwrite question, the pattern, a missing name,
// and the commands that use them (Save Buffer as, Edit > File).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "filedlg16/file_dialogs16.h"
#include "os2.h"
#include "os2/dos/drive_paths.h"
#include "os2/internal/layer_options.h"
#include "program_support/os2_name.h"
#include "program_support/program_fixture.h"
#include "resources/file_dialog16_ids.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "core/editor_state.h"
#include "shell/program_run.h"

namespace {

using namespace kelvor;
using harness::Os2Name;

struct Shown {
  ULONG templateId;
  std::string text;
};

std::vector<Shown> shown;
std::vector<std::function<void(HWND)>> steps16;  // for the 900 or 1000 dialog, in order
std::vector<ULONG> boxAnswers;                   // for system message boxes (template 0)

std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

std::vector<std::string> ListLines(HWND dialog, ULONG id) {
  const HWND list = WinWindowFromID(dialog, id);
  std::vector<std::string> lines;
  for (LONG i = 0; i < WinQueryLboxCount(list); ++i) {
    char text[256] = {};
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
    lines.push_back(text);
  }
  return lines;
}

void Press(HWND dialog, USHORT id) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

void OnDialog(HWND dialog, ULONG templateId) {
  if (templateId == IDD_SAVE_AS16 || templateId == IDD_OPEN16) {
    shown.push_back({templateId, ""});
    auto all = std::move(steps16);
    steps16.clear();
    for (auto& step : all) step(dialog);
    if (WinIsWindowVisible(dialog)) Press(dialog, DID_CANCEL);
    return;
  }
  if (templateId == 0) {
    // A system message box: its text, then the answer given (else Cancel).
    char text[512] = {};
    WinQueryDlgItemText(dialog, 100, sizeof text, text);  // the text of a message box
    shown.push_back({0, text});
    ULONG answer = DID_CANCEL;
    if (!boxAnswers.empty()) {
      answer = boxAnswers.front();
      boxAnswers.erase(boxAnswers.begin());
    }
    WinDismissDlg(dialog, answer);
    return;
  }
  shown.push_back({templateId, ItemText(dialog, ID_BOX_LOWER_TEXT)});
  Press(dialog, DID_CANCEL);
}

class FileDialogs16 : public harness::ProgramTest {
 protected:
  FileDialogs16() : ProgramTest("kelvor16-dialogs", OnDialog) {}

  void SetUp() override {
    ProgramTest::SetUp();
    std::filesystem::create_directories(folder_ + "/SUB");
    std::ofstream(folder_ + "/README.TXT") << "text";
    std::ofstream(folder_ + "/DATA.BIN") << std::string(600, 'D');
    std::ofstream(folder_ + "/SUB/INNER.TXT") << std::string(512, 'I');
    shown.clear();
    steps16.clear();
    boxAnswers.clear();
    saved_ = std::filesystem::current_path();
    savedMedia_ = os2::config::CurrentOptions().media;
    savedPathDrives_ = os2::config::CurrentOptions().pathDrives;
    StartProgramWith({}, "kelvor16");
    // The dialogs start in the test's folder.
    DosSetDefaultDisk(3);
    DosSetCurrentDir(Os2Name(folder_).c_str());
    shown.clear();
  }
  void TearDown() override {
    FailWorkBuffersForTesting(0);
    EndStartedProgram();
    auto& options = os2::config::CurrentOptions();
    options.media = savedMedia_;
    options.pathDrives = savedPathDrives_;
    os2::dos::ResetDrivePaths();
    std::filesystem::current_path(saved_);
    ProgramTest::TearDown();
  }

  // Drives of the media map without a medium ("drive B="), the test's folder
  // current again afterwards.
  void DrivesWithoutMedium(std::initializer_list<const char*> letters) {
    for (const char* letter : letters) {
      os2::config::CurrentOptions().media.push_back(
          {os2::config::MediaSource::Kind::Statement, std::string("drive ") + letter + "="});
    }
    os2::dos::ResetDrivePaths();
    DosSetDefaultDisk(3);
    DosSetCurrentDir(Os2Name(folder_).c_str());
  }
  static std::string Text(USHORT id) {
    char text[512] = {};
    WinLoadString(editor.anchorBlock, NULLHANDLE, id, sizeof text, text);
    return text;
  }
  // The texts of the system message boxes shown, in order.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const Shown& s : shown) {
      if (s.templateId == 0) texts.push_back(s.text);
    }
    return texts;
  }

  std::vector<os2::config::MediaSource> savedMedia_;
  std::vector<std::pair<char, std::string>> savedPathDrives_;
  std::filesystem::path saved_;
};

TEST_F(FileDialogs16, SaveAsWalksIntoADirectoryAndSavesThere) {
  std::string lineBefore;
  std::string lineAfter;
  std::vector<std::string> directories;
  std::string title;
  steps16.push_back([&](HWND dialog) {
    char text[256] = {};
    WinQueryWindowText(dialog, sizeof text, text);
    title = text;
    lineBefore = ItemText(dialog, ID_SAVE_AS_DIRECTORY_LINE);
    directories = ListLines(dialog, ID_SAVE_AS_DIRECTORIES);
    WinSetDlgItemText(dialog, ID_SAVE_AS_NAME, "SUB");
    Press(dialog, ID_SAVE_AS_OK);  // a directory: it becomes current, the dialog stays
    lineAfter = ItemText(dialog, ID_SAVE_AS_DIRECTORY_LINE);
    WinSetDlgItemText(dialog, ID_SAVE_AS_NAME, "COPY.BUF");
    Press(dialog, ID_SAVE_AS_OK);
  });
  Command(IDM_EDIT_DISK_0);  // enables Save Buffer as
  Command(IDM_SAVE_BUFFER);
  EXPECT_EQ(title, std::string(editor.programTitle) + " - Save As");
  EXPECT_NE(std::find(directories.begin(), directories.end(), "SUB"), directories.end());
  EXPECT_NE(std::find(directories.begin(), directories.end(), ".."), directories.end());
  EXPECT_EQ(std::find(directories.begin(), directories.end(), "."), directories.end());
  EXPECT_NE(std::find(directories.begin(), directories.end(), "[C:]"), directories.end());
  EXPECT_NE(lineBefore, lineAfter);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/SUB/COPY.BUF"));
  EXPECT_EQ(std::filesystem::file_size(folder_ + "/SUB/COPY.BUF"), 512u);
  EXPECT_STREQ(editor.pathBuffer, (Os2Name(folder_) + "\\SUB\\COPY.BUF").c_str());
}

TEST_F(FileDialogs16, SaveAsAsksBeforeOverwritingAndNoKeepsTheDialog) {
  boxAnswers = {MBID_NO, MBID_YES};
  bool openAfterNo = false;
  steps16.push_back([&](HWND dialog) {
    WinSetDlgItemText(dialog, ID_SAVE_AS_NAME, "DATA.BIN");
    Press(dialog, ID_SAVE_AS_OK);
    openAfterNo = WinIsWindowVisible(dialog);
    Press(dialog, ID_SAVE_AS_OK);
  });
  Command(IDM_EDIT_DISK_0);
  Command(IDM_SAVE_BUFFER);
  EXPECT_TRUE(openAfterNo);
  int questions = 0;
  for (const Shown& s : shown) {
    if (s.templateId == 0 && s.text.find("already exists") != std::string::npos) ++questions;
  }
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(std::filesystem::file_size(folder_ + "/DATA.BIN"), 512u);
}

TEST_F(FileDialogs16, SaveAsRefusesWildcards) {
  bool stillOpen = false;
  steps16.push_back([&](HWND dialog) {
    WinSetDlgItemText(dialog, ID_SAVE_AS_NAME, "*.BUF");
    Press(dialog, ID_SAVE_AS_OK);
    stillOpen = WinIsWindowVisible(dialog);
  });
  Command(IDM_EDIT_DISK_0);
  Command(IDM_SAVE_BUFFER);
  EXPECT_TRUE(stillOpen);
  bool told = false;
  for (const Shown& s : shown) told = told || (s.templateId == 0 && s.text.find("File path is not valid") == 0);
  EXPECT_TRUE(told);
}

TEST_F(FileDialogs16, OpenKeepsThePatternAndDeliversTheFile) {
  std::vector<std::string> files;
  steps16.push_back([&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, ID_OPEN_NAME), "*");
    WinSetDlgItemText(dialog, ID_OPEN_NAME, "*.TXT");
    Press(dialog, ID_OPEN_OK);
    files = ListLines(dialog, ID_OPEN_FILES);
    WinSetDlgItemText(dialog, ID_OPEN_NAME, "README.TXT");
    Press(dialog, ID_OPEN_OK);
  });
  Command(IDM_EDIT_FILE);
  EXPECT_EQ(files, std::vector<std::string>{"README.TXT"});
  EXPECT_EQ(editor.mode, EditorMode::FileForward);
  EXPECT_EQ(editor.blockLength, 4u);
  EXPECT_STREQ(editor.pathBuffer, (Os2Name(folder_) + "\\README.TXT").c_str());
  // The pattern stays for the next opening.
  std::string pattern;
  steps16.push_back([&](HWND dialog) { pattern = ItemText(dialog, ID_OPEN_NAME); });
  Command(IDM_LOAD_BUFFER);
  EXPECT_EQ(pattern, "*.TXT");
}

TEST_F(FileDialogs16, OpenTellsAMissingFileAndCancelEmptiesTheName) {
  bool stillOpen = false;
  steps16.push_back([&](HWND dialog) {
    WinSetDlgItemText(dialog, ID_OPEN_NAME, "NOSUCH.BIN");
    Press(dialog, ID_OPEN_OK);
    stillOpen = WinIsWindowVisible(dialog);
    Press(dialog, ID_OPEN_CANCEL);
  });
  Command(IDM_LOAD_BUFFER);
  EXPECT_TRUE(stillOpen);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, "The requested file could not be found.");
  EXPECT_STREQ(editor.pathBuffer, "");
  for (int i = 0; i < 512; ++i) ASSERT_EQ(editor.activeBuffer->bytes[i], 0xF6);
}

TEST_F(FileDialogs16, DotDotMovesOneDirectoryUp) {
  DosSetCurrentDir((Os2Name(folder_) + "\\SUB").c_str());
  std::vector<std::string> files;
  steps16.push_back([&](HWND dialog) {
    WinSetDlgItemText(dialog, ID_OPEN_NAME, "..");
    Press(dialog, ID_OPEN_OK);
    files = ListLines(dialog, ID_OPEN_FILES);
  });
  Command(IDM_LOAD_BUFFER);
  // The test's folder, with the private profile in it.
  EXPECT_EQ(files, (std::vector<std::string>{"DATA.BIN", "os2.ini", "README.TXT"}));
}

void Key(HWND window, USHORT virtualKey) {
  WinSendMsg(window, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, virtualKey));
}

// Runs the messages that are queued (a push button's command is posted).
void Pump() {
  QMSG message = {};
  while (WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
    WinDispatchMsg(editor.anchorBlock, &message);
  }
}

LONG LineIndex(HWND dialog, ULONG listId, const std::string& line) {
  const std::vector<std::string> lines = ListLines(dialog, listId);
  const auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() ? -1 : static_cast<LONG>(at - lines.begin());
}

// Enter on the ".." line of the directory list, and ".." typed with Enter in
// the name field, both move one directory up in either dialog; the Enter of
// the list is the list's, not the default "~OK" button's.
TEST_F(FileDialogs16, EnterOnDotDotMovesUpInBothDialogs) {
  struct Case {
    USHORT command;
    ULONG name;
    ULONG list;
    ULONG line;
    bool typed;
  };
  const Case cases[] = {
      {IDM_SAVE_BUFFER, ID_SAVE_AS_NAME, ID_SAVE_AS_DIRECTORIES, ID_SAVE_AS_DIRECTORY_LINE, false},
      {IDM_SAVE_BUFFER, ID_SAVE_AS_NAME, ID_SAVE_AS_DIRECTORIES, ID_SAVE_AS_DIRECTORY_LINE, true},
      {IDM_LOAD_BUFFER, ID_OPEN_NAME, ID_OPEN_DIRECTORIES, ID_OPEN_DIRECTORY_LINE, false},
      {IDM_LOAD_BUFFER, ID_OPEN_NAME, ID_OPEN_DIRECTORIES, ID_OPEN_DIRECTORY_LINE, true},
  };
  Command(IDM_EDIT_DISK_0);
  for (const Case& c : cases) {
    DosSetDefaultDisk(3);
    DosSetCurrentDir((Os2Name(folder_) + "\\SUB").c_str());
    std::string before;
    std::string after;
    std::vector<std::string> lines;
    bool open = false;
    steps16.push_back([&](HWND dialog) {
      before = ItemText(dialog, c.line);
      if (c.typed) {
        const HWND field = WinWindowFromID(dialog, c.name);
        WinSetFocus(HWND_DESKTOP, field);
        WinSetDlgItemText(dialog, c.name, "..");
        Key(dialog, VK_NEWLINE);  // the default "~OK" button, whose command is posted
        Pump();
      } else {
        const HWND list = WinWindowFromID(dialog, c.list);
        WinSetFocus(HWND_DESKTOP, list);
        const LONG up = LineIndex(dialog, c.list, "..");
        ASSERT_GE(up, 0);
        WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(up), MPFROMLONG(TRUE));
        Key(list, VK_NEWLINE);
      }
      after = ItemText(dialog, c.line);
      lines = ListLines(dialog, c.list);
      open = WinIsWindowVisible(dialog);
    });
    Command(c.command);
    EXPECT_TRUE(open) << c.command << (c.typed ? " typed" : " list");
    EXPECT_NE(before, after);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SUB"), lines.end()) << c.command;
    // The process's current directory moved with the dialog.
    BYTE directory[CCHMAXPATH] = {};
    USHORT size = sizeof directory;
    ASSERT_EQ(DosQCurDir(3, directory, &size), NO_ERROR);
    EXPECT_EQ("C:\\" + std::string(reinterpret_cast<char*>(directory)), Os2Name(folder_));
  }
}

// "B:" typed while B: has no diskette: 801 in Save As, 1002 in Open, and the
// dialog stays open in the directory it had.
TEST_F(FileDialogs16, DriveWithoutADisketteIsToldAndTheDialogStays) {
  DrivesWithoutMedium({"B"});
  struct Case {
    USHORT command;
    ULONG name;
    ULONG line;
    USHORT text;
  };
  const Case cases[] = {
      {IDM_SAVE_BUFFER, ID_SAVE_AS_NAME, ID_SAVE_AS_DIRECTORY_LINE, IDS_SAVE_NOT_READY},
      {IDM_LOAD_BUFFER, ID_OPEN_NAME, ID_OPEN_DIRECTORY_LINE, IDS_OPEN_NOT_READY},
  };
  Command(IDM_EDIT_DISK_0);
  for (const Case& c : cases) {
    shown.clear();
    bool open = false;
    std::string before;
    std::string after;
    std::vector<std::string> drives;
    steps16.push_back([&](HWND dialog) {
      before = ItemText(dialog, c.line);
      drives = ListLines(dialog, c.command == IDM_SAVE_BUFFER ? ID_SAVE_AS_DIRECTORIES : ID_OPEN_DIRECTORIES);
      WinSetDlgItemText(dialog, c.name, "B:");
      Press(dialog, DID_OK);
      open = WinIsWindowVisible(dialog);
      after = ItemText(dialog, c.line);
    });
    Command(c.command);
    EXPECT_TRUE(open);
    EXPECT_EQ(before, after);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(c.text)}) << c.text;
    // A and B are never tried: B: is listed although it has no diskette.
    ASSERT_GE(drives.size(), 2u);
    EXPECT_EQ(drives[0], "[B:]");
    EXPECT_EQ(drives[1], "[C:]");
  }
  EXPECT_EQ(Text(IDS_SAVE_NOT_READY),
            "Drive is not ready.  Insert the correct diskette and close the drive.  Select OK when ready.");
}

// Opening on a drive that is not ready asks 802 / 1003: OK tries again,
// Cancel moves on to the next listed drive, wrapping after Z.
TEST_F(FileDialogs16, OpeningOnADriveThatIsNotReadyAsksAndMovesOn) {
  DrivesWithoutMedium({"B", "E"});
  struct Case {
    USHORT command;
    ULONG line;
    USHORT text;
    char start;
  };
  const Case cases[] = {
      {IDM_SAVE_BUFFER, ID_SAVE_AS_DIRECTORY_LINE, IDS_SAVE_NOT_READY_OTHER, 'B'},
      {IDM_LOAD_BUFFER, ID_OPEN_DIRECTORY_LINE, IDS_OPEN_NOT_READY_OTHER, 'B'},
      // From E: the next drive after wrapping is B:, which is not ready either.
      {IDM_SAVE_BUFFER, ID_SAVE_AS_DIRECTORY_LINE, IDS_SAVE_NOT_READY_OTHER, 'E'},
  };
  Command(IDM_EDIT_DISK_0);
  for (const Case& c : cases) {
    shown.clear();
    ASSERT_EQ(DosSetDefaultDisk(static_cast<ULONG>(c.start - 'A' + 1)), NO_ERROR);
    boxAnswers = c.start == 'B' ? std::vector<ULONG>{MBID_OK, MBID_CANCEL}
                                : std::vector<ULONG>{MBID_CANCEL, MBID_CANCEL};
    std::string line;
    steps16.push_back([&](HWND dialog) { line = ItemText(dialog, c.line); });
    Command(c.command);
    const std::string asked = Text(c.text);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{asked, asked})) << c.start;
    // C:, in the directory it had.
    EXPECT_EQ(line.substr(0, 2), "C:") << c.start;
    USHORT disk = 0;
    ULONG map = 0;
    ASSERT_EQ(DosQCurDisk(&disk, &map), NO_ERROR);
    EXPECT_EQ(disk, 3) << c.start;
  }
}

// When no listed drive is ready the dialog closes as cancelled: nothing is
// saved.
TEST_F(FileDialogs16, NoReadyDriveClosesTheDialogAsCancelled) {
  os2::config::CurrentOptions().pathDrives.push_back({'C', ""});
  DrivesWithoutMedium({"A", "B"});
  DosSetDefaultDisk(1);
  boxAnswers = {MBID_CANCEL, MBID_CANCEL, MBID_CANCEL};
  Command(IDM_EDIT_DISK_0);
  editor.pathBuffer[0] = 0;
  Command(IDM_SAVE_BUFFER);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(IDS_SAVE_NOT_READY_OTHER), Text(IDS_SAVE_NOT_READY_OTHER)}));
  EXPECT_STREQ(editor.pathBuffer, "");
}

// A work buffer that cannot be had asks 806 / 1007: OK tries again, Cancel
// gives up the command.
TEST_F(FileDialogs16, NoMemoryAsksAndOkTriesAgain) {
  struct Case {
    USHORT command;
    USHORT text;
    ULONG answer;
    bool dialogShown;
  };
  const Case cases[] = {
      {IDM_SAVE_BUFFER, IDS_SAVE_NO_MEMORY, MBID_OK, true},
      {IDM_SAVE_BUFFER, IDS_SAVE_NO_MEMORY, MBID_CANCEL, false},
      {IDM_LOAD_BUFFER, IDS_OPEN_NO_MEMORY, MBID_OK, true},
      {IDM_LOAD_BUFFER, IDS_OPEN_NO_MEMORY, MBID_CANCEL, false},
  };
  Command(IDM_EDIT_DISK_0);
  for (const Case& c : cases) {
    shown.clear();
    boxAnswers = {c.answer};
    FailWorkBuffersForTesting(1);
    bool ran = false;
    steps16.push_back([&](HWND) { ran = true; });
    Command(c.command);
    steps16.clear();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Text(c.text)}) << c.text;
    EXPECT_EQ(ran, c.dialogShown) << c.text;
  }
  EXPECT_EQ(Text(IDS_OPEN_NO_MEMORY),
            "Not enough memory to complete task, terminate one or more other jobs. Select OK when ready, or select "
            "Cancel to terminate.");
}

// InitOpenDialog hands out the result buffer with the pattern from the given
// string; without memory it asks 1007, and Cancel leaves no buffer.
TEST_F(FileDialogs16, InitOpenDialogAllocatesTheResultBufferOrAsks) {
  TermOpenDialog();
  editor.pathBuffer = nullptr;
  FailWorkBuffersForTesting(2);
  boxAnswers = {MBID_OK, MBID_CANCEL};
  EXPECT_EQ(InitOpenDialog(editor.programTitle, IDS_ALL_FILES), nullptr);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(IDS_OPEN_NO_MEMORY), Text(IDS_OPEN_NO_MEMORY)}));
  EXPECT_EQ(OpenBox16(), 0u);  // no state: nothing opens
  shown.clear();
  editor.pathBuffer = InitOpenDialog("Caption", IDS_ALL_FILES);
  ASSERT_NE(editor.pathBuffer, nullptr);
  EXPECT_STREQ(editor.pathBuffer, "");
  std::string title;
  std::string field;
  steps16.push_back([&](HWND dialog) {
    char text[256] = {};
    WinQueryWindowText(dialog, sizeof text, text);
    title = text;
    field = ItemText(dialog, ID_OPEN_NAME);
  });
  Command(IDM_LOAD_BUFFER);
  EXPECT_EQ(title, "Caption - Open");
  EXPECT_EQ(field, "*");
}

// The help button, and an empty name field: 807 / 1008; 1005 in Open, while
// Save As only moves the focus to the directory list.
TEST_F(FileDialogs16, HelpAndAnEmptyName) {
  struct Case {
    USHORT command;
    ULONG name;
    ULONG ok;
    ULONG help;
    ULONG list;
    std::vector<USHORT> texts;
  };
  const Case cases[] = {
      {IDM_SAVE_BUFFER, ID_SAVE_AS_NAME, ID_SAVE_AS_OK, ID_SAVE_AS_HELP, ID_SAVE_AS_DIRECTORIES, {IDS_SAVE_NO_HELP}},
      {IDM_LOAD_BUFFER, ID_OPEN_NAME, ID_OPEN_OK, ID_OPEN_HELP, ID_OPEN_NAME, {IDS_OPEN_NO_HELP, IDS_OPEN_NO_NAME}},
  };
  Command(IDM_EDIT_DISK_0);
  for (const Case& c : cases) {
    shown.clear();
    HWND focus = NULLHANDLE;
    HWND expected = NULLHANDLE;
    bool open = false;
    steps16.push_back([&](HWND dialog) {
      Press(dialog, static_cast<USHORT>(c.help));
      WinSetDlgItemText(dialog, c.name, "");
      Press(dialog, static_cast<USHORT>(c.ok));
      focus = WinQueryFocus(HWND_DESKTOP);
      expected = WinWindowFromID(dialog, c.list);
      open = WinIsWindowVisible(dialog);
    });
    Command(c.command);
    std::vector<std::string> texts;
    for (USHORT id : c.texts) texts.push_back(Text(id));
    EXPECT_EQ(Boxes(), texts);
    EXPECT_EQ(focus, expected);
    EXPECT_TRUE(open);
  }
  EXPECT_EQ(Text(IDS_OPEN_NO_NAME), "Enter a file specification in the Filename box.");
}

// A directory with an attribute beyond "directory" (read-only here, as the
// archive bit on a FAT volume) is listed by Open but not by Save As; a
// hidden one likewise.
TEST_F(FileDialogs16, OnlyPlainDirectoriesInSaveAsEveryDirectoryInOpen) {
  std::filesystem::create_directories(folder_ + "/LOCKED");
  std::filesystem::create_directories(folder_ + "/.HIDDEN");
  std::filesystem::permissions(folder_ + "/LOCKED", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::vector<std::string> saveAs;
  std::vector<std::string> open;
  steps16.push_back([&](HWND dialog) { saveAs = ListLines(dialog, ID_SAVE_AS_DIRECTORIES); });
  Command(IDM_EDIT_DISK_0);
  Command(IDM_SAVE_BUFFER);
  steps16.push_back([&](HWND dialog) { open = ListLines(dialog, ID_OPEN_DIRECTORIES); });
  Command(IDM_LOAD_BUFFER);
  std::filesystem::permissions(folder_ + "/LOCKED", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  const auto has = [](const std::vector<std::string>& lines, const char* line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(saveAs, "SUB"));
  EXPECT_FALSE(has(saveAs, "LOCKED"));
  EXPECT_FALSE(has(saveAs, ".HIDDEN"));
  EXPECT_TRUE(has(open, "SUB"));
  EXPECT_TRUE(has(open, "LOCKED"));
  EXPECT_TRUE(has(open, ".HIDDEN"));
  // Directories sorted after the drive lines; no file among them.
  EXPECT_FALSE(has(open, "DATA.BIN"));
  EXPECT_FALSE(has(saveAs, "."));
  EXPECT_TRUE(std::is_sorted(open.begin() + 1, open.end()));
}

// A long directory line is shortened to the width of its static as the
// layer measures text: drive, "..." and the last directory.
TEST_F(FileDialogs16, LongDirectoryLineKeepsDriveDotsAndLastDirectory) {
  const std::string deep = folder_ + "/SUB/A_RATHER_LONG_DIRECTORY_NAME/AND_ANOTHER_ONE_BELOW_IT/DEEPEST";
  std::filesystem::create_directories(deep);
  DosSetCurrentDir(Os2Name(deep).c_str());
  std::string line;
  LONG room = 0;
  LONG width = 0;
  steps16.push_back([&](HWND dialog) {
    line = ItemText(dialog, ID_SAVE_AS_DIRECTORY_LINE);
    const HWND control = WinWindowFromID(dialog, ID_SAVE_AS_DIRECTORY_LINE);
    RECTL rectangle = {};
    WinQueryWindowRect(control, &rectangle);
    room = rectangle.xRight - rectangle.xLeft;
    const HPS space = WinGetPS(control);
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(space, static_cast<LONG>(line.size()), line.c_str(), TXTBOX_COUNT, box);
    width = box[TXTBOX_CONCAT].x;
    WinReleasePS(space);
  });
  Command(IDM_EDIT_DISK_0);
  Command(IDM_SAVE_BUFFER);
  ASSERT_GT(line.size(), 12u);
  EXPECT_EQ(line.substr(0, 3), "C:\\");
  EXPECT_NE(line.find("...\\DEEPEST"), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 8), "\\DEEPEST");
  EXPECT_LE(width, room);
  EXPECT_LT(line.size(), Os2Name(deep).size());
}

// The Open dialog selects the file chosen last when its file list gets the
// focus at the next opening.
TEST_F(FileDialogs16, NextOpeningSelectsTheFileChosenLast) {
  steps16.push_back([&](HWND dialog) {
    WinSetDlgItemText(dialog, ID_OPEN_NAME, "README.TXT");
    Press(dialog, ID_OPEN_OK);
  });
  Command(IDM_LOAD_BUFFER);
  ASSERT_STREQ(editor.pathBuffer, (Os2Name(folder_) + "\\README.TXT").c_str());
  std::string selected;
  steps16.push_back([&](HWND dialog) {
    const HWND files = WinWindowFromID(dialog, ID_OPEN_FILES);
    WinSetFocus(HWND_DESKTOP, files);
    const LONG index = WinQueryLboxSelectedItem(files);
    if (index >= 0) selected = ListLines(dialog, ID_OPEN_FILES)[static_cast<std::size_t>(index)];
  });
  Command(IDM_LOAD_BUFFER);
  EXPECT_EQ(selected, "README.TXT");
}

// A name with "." and ".." in it is delivered fully qualified, in both
// dialogs.
TEST_F(FileDialogs16, NamesAreDeliveredFullyQualified) {
  struct Case {
    USHORT command;
    ULONG name;
    const char* typed;
    const char* delivered;
  };
  const Case cases[] = {
      {IDM_LOAD_BUFFER, ID_OPEN_NAME, "SUB\\..\\.\\README.TXT", "\\README.TXT"},
      {IDM_SAVE_BUFFER, ID_SAVE_AS_NAME, "SUB\\..\\SUB\\COPY.BUF", "\\SUB\\COPY.BUF"},
  };
  Command(IDM_EDIT_DISK_0);
  for (const Case& c : cases) {
    DosSetCurrentDir(Os2Name(folder_).c_str());
    steps16.push_back([&](HWND dialog) {
      WinSetDlgItemText(dialog, c.name, c.typed);
      Press(dialog, DID_OK);
    });
    Command(c.command);
    EXPECT_STREQ(editor.pathBuffer, (Os2Name(folder_) + c.delivered).c_str()) << c.typed;
  }
  EXPECT_EQ(std::filesystem::file_size(folder_ + "/SUB/COPY.BUF"), 512u);
}

// Print to File asks for its file with the same Save As dialog.
TEST_F(FileDialogs16, PrintToFileAsksWithTheSaveAsDialog) {
  std::string title;
  steps16.push_back([&](HWND dialog) {
    char text[256] = {};
    WinQueryWindowText(dialog, sizeof text, text);
    title = text;
    WinSetDlgItemText(dialog, ID_SAVE_AS_NAME, "SUB\\PRINTED.TXT");
    Press(dialog, ID_SAVE_AS_OK);
  });
  Command(IDM_EDIT_DISK_0);
  shown.clear();
  Command(IDM_PRINT_TO_FILE);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].templateId, IDD_SAVE_AS16);
  EXPECT_EQ(title, std::string(editor.programTitle) + " - Save As");
  EXPECT_STREQ(editor.pathBuffer, (Os2Name(folder_) + "\\SUB\\PRINTED.TXT").c_str());
}

}  // namespace
