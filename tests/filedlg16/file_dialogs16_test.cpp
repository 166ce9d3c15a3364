// The Save As and Open dialogs of the real kelvor16, in this process: moving
// through directories, the overwrite question, the pattern, a missing name,
// and the commands that use them (Save Buffer as, Edit > File).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/internal/seams.h"
#include "program_support/private_profile.h"
#include "program_support/test_folder.h"
#include "resources/file_dialog16_ids.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/editor_state.h"
#include "shell/program_run.h"

namespace {

using namespace kelvor;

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

class FileDialogs16 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KvrBindResources(&programResources); }

  void SetUp() override {
    folder_ = harness::MakeTestFolder("kelvor16-dialogs");
    std::filesystem::create_directories(folder_ + "/SUB");
    std::ofstream(folder_ + "/README.TXT") << "text";
    std::ofstream(folder_ + "/DATA.BIN") << std::string(600, 'D');
    std::ofstream(folder_ + "/SUB/INNER.TXT") << std::string(512, 'I');
    shown.clear();
    steps16.clear();
    boxAnswers.clear();
    saved_ = std::filesystem::current_path();
    harness::UsePrivateProfile(folder_, OnDialog);
    editor = EditorState{};
    arguments_ = {"kelvor16"};
    argv_ = {arguments_[0].data(), nullptr};
    ASSERT_EQ(StartProgram(1, argv_.data()), StartResult::Running);
    started_ = true;
    // The dialogs start in the test's folder.
    DosSetDefaultDisk(3);
    DosSetCurrentDir(Os2Name(folder_).c_str());
    shown.clear();
  }
  void TearDown() override {
    if (started_) EndProgram();
    std::filesystem::current_path(saved_);
    harness::DropPrivateProfile(folder_);
  }

  static std::string Os2Name(const std::string& hostPath) {
    std::string name = "C:" + hostPath;
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    return name;
  }
  static void Command(USHORT id) {
    WinSendMsg(editor.clientWindow, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }

  std::string folder_;
  std::filesystem::path saved_;
  bool started_ = false;
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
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

}  // namespace
