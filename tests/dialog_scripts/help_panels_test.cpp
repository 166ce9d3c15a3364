// The help panels: through --script runs of the real program (the Help menu,
// the help key, About, the notice text, the key and Ctrl-t notices), and in
// this process for what a script cannot reach (modes without a panel, key
// releases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "panels/help_panels.h"
#include "program_support/program_harness.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"
#include "resources/text_table.h"

namespace {

using namespace harness;
using kelvor::textTable;

// Run leaves the program's exit code in exitCode_, which starts at -1 so that a run that never set
// it can't pass for a success.
class HelpScripts : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTestFolder("kelvor-help"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& script) {
    // The image comes from the shared fixtures folder, so it is attached with the ro option.
    const std::string disk = Environment("KELVOR_FIXTURES") + "/disk.img";
    return RunKelvorScript(folder_, "wait 50\n" + script, "--disk " + Quoted("0=" + disk + ",ro"), exitCode_);
  }

  std::string folder_;
  int exitCode_ = -1;
};

// The dialog blocks of a run's output, one string of lines each.
std::vector<std::vector<std::string>> DialogBlocks(const std::string& output) {
  std::vector<std::vector<std::string>> blocks;
  std::size_t at = 0;
  bool inBlock = false;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    // A last line without a line break ends at the end of the output; at then becomes size + 1,
    // which stops the loop.
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    at = end + 1;
    if (line.rfind("--- dialog ", 0) == 0) {
      blocks.emplace_back();
      inBlock = true;
    } else if (line.rfind("--- ", 0) == 0 || line.rfind("unanswered", 0) == 0) {
      // Another section or an unanswered line ends the block, so a dump that follows a dialog is
      // not taken for its content.
      inBlock = false;
      continue;
    }
    // Output before the first heading is dropped here; without the check, back() would be called
    // on an empty vector.
    if (inBlock) blocks.back().push_back(line);
  }
  return blocks;
}

// The text of row n (0-12) of a panel block.
std::string RowText(const std::vector<std::string>& block, int row) {
  // The thirteen rows are the controls 4862 to 4874, so row 10 is looked up as 4872.
  const std::string prefix = std::to_string(4862 + row) + " static \"";
  for (const std::string& line : block) {
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size(), line.size() - prefix.size() - 1);
  }
  // Not an empty string, so that a row missing from the block can be told from one that is there
  // without text.
  return "(no row)";
}

// A row missing from the block counts as filled, because RowText gives "(no row)" for it. A block
// without its rows would therefore count 13, which none of the tests expects.
int FilledRows(const std::vector<std::string>& block) {
  int filled = 0;
  for (int row = 0; row < 13; ++row) filled += RowText(block, row).empty() ? 0 : 1;
  return filled;
}

TEST_F(HelpScripts, EveryHelpEntryShowsItsPanelWithItsRows) {
  struct Case {
    int command;
    const char* title;
    int rows;
  } cases[] = {
      {4788, "KELVOR  Support", 10},       {4828, "KELVOR  Vewing Sectors", 12},
      {4829, "KELVOR Editing Sectors", 10}, {4830, "KELVOR Volume MAP", 7},
      {4831, "KELVOR Buffer usage", 11},   {4832, "Surface analysis", 11},
      {4833, "WARNING", 11},               {4834, "Sector size", 6},
  };
  std::string script;
  // Each command gets an answer line of its own just before it, and the blocks come out in the
  // order of the table, so blocks[i] belongs to cases[i].
  for (const Case& c : cases) script += "answer 4860 show press Continue\ncmd " + std::to_string(c.command) + "\n";
  const std::string output = Run(script + "dump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const auto blocks = DialogBlocks(output);
  // This has to be an ASSERT: the loop below indexes blocks by the position in the table.
  ASSERT_EQ(blocks.size(), std::size(cases)) << output;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(blocks[i][0], "--- dialog 4860 \"" + std::string(c.title) + "\"") << c.command;
    EXPECT_EQ(FilledRows(blocks[i]), c.rows) << c.command << ": " << output;
    EXPECT_NE(std::find(blocks[i].begin(), blocks[i].end(), "1 button \"Continue\""), blocks[i].end()) << c.command;
    EXPECT_NE(std::find(blocks[i].begin(), blocks[i].end(), "4875 static \"Click or Press any key.\""),
              blocks[i].end());
    // The rows are the first ones, without gaps, but for the support panel.
    if (c.command != 4788) {
      for (int row = 0; row < c.rows; ++row) EXPECT_NE(RowText(blocks[i], row), "") << c.command << " row " << row;
    }
  }
  // The support panel leaves row 9 empty and puts its last entry in row 10.
  EXPECT_EQ(RowText(blocks[0], 8), "Keep a copy of any sector you changed.");
  EXPECT_EQ(RowText(blocks[0], 9), "");
  EXPECT_NE(RowText(blocks[0], 10), "");
  // A panel that no answer had closed would be reported this way.
  EXPECT_EQ(output.find("unanswered 4860"), std::string::npos) << output;
}

TEST_F(HelpScripts, ContextHelpFollowsTheMode) {
  // The same dialog 4860 is reached in two ways, by the menu command with nothing open and by F1
  // once disk 0 is open. The wait after 4225 lets the disk open before the key arrives.
  const std::string output = Run(
      "answer 4860 show press Continue\n"
      "cmd 4207\n"  // nothing selected
      "cmd 4225\n"
      "wait 50\n"
      "answer 4860 show press Continue\n"
      "key F1\n"  // disk 0
      "wait 50\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const auto blocks = DialogBlocks(output);
  ASSERT_EQ(blocks.size(), 2u) << output;
  EXPECT_EQ(blocks[0][0], "--- dialog 4860 \"Help - nothing selected\"");
  EXPECT_EQ(FilledRows(blocks[0]), 8);
  EXPECT_EQ(blocks[1][0], "--- dialog 4860 \"Help - editing sectors\"");
  // Ten is the length of the list in ContextRowsByMode for a disk with the non-DOS flag off; the
  // non-DOS list has nine, so the count tells which of them was shown.
  EXPECT_EQ(FilledRows(blocks[1]), 10);
  EXPECT_EQ(Field(DumpBlock(output, 0), "mode"), "10");  // still on disk 0
}

TEST_F(HelpScripts, AboutNoticeKeysAndCtrlT) {
  // Only About and the notice text get an answer. Commands 4431 and 4752 go without one, so their
  // boxes leave no block and appear only as unanswered lines and in the dump's boxes field.
  const std::string output = Run(
      "answer \"About*\" show press ~Ok\n"
      "cmd 4407\n"
      "answer 0 show press OK\n"
      "cmd 4838\n"
      "cmd 4431\n"
      "cmd 4752\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const auto blocks = DialogBlocks(output);
  ASSERT_EQ(blocks.size(), 2u) << output;
  // The whole block is compared, so an added, missing or moved control fails. Entries 19 and 21
  // are read from the table to follow its wording, and std::string comes first there because two
  // character pointers can't be joined with +.
  const std::vector<std::string> about = {
      "--- dialog 4861 \"About KELVOR\"",
      "4878 icon \"#4196\"",
      "4879 static \"KELVOR - File System Editor\"",
      "4880 static \"Version 1.09\"",
      "4881 group \"\"",
      "4882 static \"Caution: Another process can modify the disk !\"",
      std::string("4883 static \"") + textTable[19] + "\"",
      std::string("4884 static \"") + textTable[21] + "\"",
      "1 button \"~Ok\"",
  };
  EXPECT_EQ(blocks[0], about);
  EXPECT_EQ(blocks[1][0], "--- dialog 0 \"KELVOR - File System Editor\"");
  EXPECT_NE(blocks[1][1].find("KELVOR reads and writes disks below the file system. Keep a backup"), std::string::npos)
      << blocks[1][1];
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  // Help > Keys: notice 15 (entries 30, 31); Ctrl-t: notice 3 (entries 6, 7).
  EXPECT_NE(boxes.find("4756 \"Keys of the"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("4756 \"Control keys\""), std::string::npos) << boxes;
  // Two lines in a row, one for each of the two notices.
  EXPECT_NE(output.find("unanswered 4756\nunanswered 4756\n"), std::string::npos) << output;
}

// ---- in this process ----

class HelpPanels : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
};

TEST_F(HelpPanels, ModesWithoutAPanelGiveNotice24) {
  for (kelvor::EditorMode mode : {kelvor::EditorMode::Map, kelvor::EditorMode::PartitionView,
                                  kelvor::EditorMode::Busy, kelvor::EditorMode::FileOpened,
                                  kelvor::EditorMode::SurfaceDisk}) {
    // The record of shown dialogs is emptied for each mode, so exactly one notice box must come
    // from this round's call.
    dialogs().Clear();
    editor.mode = mode;
    EXPECT_EQ(kelvor::ShowContextHelp(), 0u);
    ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_NOTICE_BOX}) << static_cast<int>(mode);
    // Notice n uses the entries 2n and 2n + 1, as notice 15 uses 30 and 31; notice 24 therefore
    // has entry 48 as its upper text.
    EXPECT_EQ(dialogs().shown[0].upper, textTable[48]);
  }
}

TEST_F(HelpPanels, ContextRowsByMode) {
  // The first case sets the non-DOS flag while idle and still gets title 33: with nothing selected
  // the flag makes no difference. For Volume it decides between the titles 50 and 67.
  struct Case {
    kelvor::EditorMode mode;
    bool nonDos;
    unsigned title;
    std::vector<unsigned> rows;  // entries of rows 0, 1, ...
  } cases[] = {
      {kelvor::EditorMode::Idle, true, 33, {68, 69, 70, 71, 72, 73, 74, 75}},
      {kelvor::EditorMode::Disk2, false, 50, {51, 52, 53, 54, 55, 56, 57, 58, 90, 91}},
      {kelvor::EditorMode::Volume, false, 50, {51, 52, 53, 54, 55, 56, 57, 58, 90, 91}},
      {kelvor::EditorMode::Disk0, true, 67, {59, 60, 61, 62, 63, 64, 65, 66, 90}},
      {kelvor::EditorMode::Volume, true, 67, {59, 60, 61, 62, 63, 64, 65, 66, 90}},
  };
  for (const Case& c : cases) {
    editor.mode = c.mode;
    editor.nonDosMode = c.nonDos ? 1 : 0;
    // A new object for each case, so that rows of a longer list can't stay behind and hide a
    // missing one.
    kelvor::PanelTexts texts;
    ASSERT_TRUE(kelvor::ContextHelpTexts(texts));
    EXPECT_STREQ(texts.title, textTable[c.title]);
    for (unsigned row = 0; row < 13; ++row) {
      // Rows past the list must be null, not just empty. Disk0 has nine entries, so its rows 9 to
      // 12 are null.
      if (row < c.rows.size()) {
        EXPECT_STREQ(texts.rows[row], textTable[c.rows[row]]) << row;
        // Two empty strings would compare as equal above, so the entry is also checked for having
        // text.
        EXPECT_GT(std::strlen(texts.rows[row]), 0u) << "entry " << c.rows[row];
      } else {
        EXPECT_EQ(texts.rows[row], nullptr) << row;
      }
    }
  }
  editor.nonDosMode = 0;
}

TEST_F(HelpPanels, AKeyReleaseDoesNotCloseAPanelButAPressDoes) {
  // Both start opposite to the expected result, so the test also fails if the panel never opens.
  bool openAfterRelease = false, openAfterPress = true;
  dialogs().Expect(IDD_PANEL, [&](HWND panel) {
    // This is the release of Enter. A panel opened with that key gets its release soon after, and
    // would vanish at once if it closed on it.
    WinSendMsg(panel, WM_CHAR, MPFROMSH2CH(KC_KEYUP | KC_VIRTUALKEY | KC_SCANCODE, 1, 0x1C),
               MPFROM2SHORT(0, VK_NEWLINE));
    openAfterRelease = WinIsWindowVisible(panel);
    WinSendMsg(panel, WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_SCANCODE, 1, 0x1E), MPFROM2SHORT('a', 0));
    // Dismissing a dialog hides it at once, but its window lasts until the dialog call returns, so
    // the handle can still be asked here.
    openAfterPress = WinIsWindowVisible(panel);
  });
  EXPECT_EQ(kelvor::ShowTopicPanel(static_cast<USHORT>(kelvor::HelpTopic::Buffers)), 1u);
  EXPECT_TRUE(openAfterRelease);
  EXPECT_FALSE(openAfterPress);
}

TEST_F(HelpPanels, AboutOkGivesOneAndEscapeZero) {
  dialogs().Expect(IDD_ABOUT, [](HWND about) { PressButton(about, ID_ABOUT_OK); });
  EXPECT_EQ(kelvor::ShowAbout(), 1u);
  // The one answer was used up by the first call.
  EXPECT_EQ(kelvor::ShowAbout(), 0u);  // no answer: Escape
  EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_ABOUT, IDD_ABOUT}));
}

TEST_F(HelpPanels, EveryTopicEntryIsWritten) {
  for (USHORT topic = 0; topic < kelvor::kHelpTopicCount; ++topic) {
    kelvor::PanelTexts texts;
    ASSERT_TRUE(kelvor::TopicPanelTexts(topic, texts));
    for (const char* row : texts.rows) {
      // A null row is one the topic doesn't use; an empty string would mean a table entry without
      // text.
      if (row != nullptr) {
        EXPECT_GT(std::strlen(row), 0u) << "topic " << topic;
      }
    }
  }
  kelvor::PanelTexts texts;
  // Topics count from 0, so the count itself is the first number out of range and must be refused.
  EXPECT_FALSE(kelvor::TopicPanelTexts(kelvor::kHelpTopicCount, texts));
  // Entries that the loop above may not reach: 33, 50 and 67 are titles of the context help, and
  // 6, 7, 30, 31, 48 and 49 are the texts of notices 3, 15 and 24.
  for (unsigned entry : {18u, 19u, 21u, 33u, 50u, 67u, 90u, 91u, 188u, 189u, 6u, 7u, 30u, 31u, 48u, 49u}) {
    EXPECT_GT(std::strlen(textTable[entry]), 0u) << entry;
  }
}

}  // namespace
