// The "Set Colors" dialog: in this process against the editor's state and
// screen, and through --script runs of the real program for what a user sees
// across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os2/internal/layer_options.h"
#include "program_support/program_harness.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"
#include "view/display_options.h"

namespace {

using namespace harness;

class SetColors : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    kelvor::ForgetColourDialog();
    folder_ = MakeTestFolder("kelvor-colours");
    os2::config::CurrentOptions().profilePath = folder_ + "/os2.ini";
    // Some characters and attributes on the screen, to see what changes.
    for (unsigned at = 0; at + 3 < editor.screenBufferLength; at += 4) {
      editor.screenBuffer[at] = static_cast<unsigned char>('A' + (at / 4) % 26);
      editor.screenBuffer[at + 1] = (at / 4) % 3 == 0 ? 0x70 : 0x1F;  // a few highlighted cells
    }
  }
  void TearDown() override {
    os2::config::CurrentOptions().profilePath.clear();
    std::filesystem::remove_all(folder_);
  }
  static void Click(HWND dialog, USHORT id) { WinSendDlgItemMsg(dialog, id, BM_CLICK, MPFROMSHORT(TRUE), MPVOID); }
  static bool Checked(HWND dialog, USHORT id) {
    return LONGFROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
  }
  // Every cell's colour byte is the attribute; the characters stayed.
  void ExpectEveryCell(unsigned char attribute) {
    for (unsigned at = 0; at + 3 < editor.screenBufferLength; at += 4) {
      ASSERT_EQ(editor.screenBuffer[at + 1], attribute) << "cell " << at / 4;
      ASSERT_EQ(editor.screenBuffer[at], static_cast<unsigned char>('A' + (at / 4) % 26)) << "cell " << at / 4;
    }
  }
  std::string folder_;
};

TEST_F(SetColors, AFreshStartIsWhiteOnBlueAndRedOnBlackColoursEveryCell) {
  EXPECT_EQ(editor.textAttribute, 0x1F);
  bool whiteOnBlue = false;
  dialogs().Expect(IDD_SET_COLORS, [&](HWND dialog) {
    whiteOnBlue = Checked(dialog, ID_FOREGROUND_WHITE) && Checked(dialog, ID_BACKGROUND_BLUE);
    Click(dialog, ID_FOREGROUND_RED);
    Click(dialog, ID_BACKGROUND_BLACK);
    PressButton(dialog, ID_COLOR_OK);
  });
  kelvor::ChooseColours();
  EXPECT_TRUE(whiteOnBlue);
  EXPECT_EQ(editor.textAttribute, 0x04);
  EXPECT_EQ(editor.foregroundIndex, kelvor::Red);
  EXPECT_EQ(editor.backgroundIndex, kelvor::Black);
  ExpectEveryCell(0x04);
}

TEST_F(SetColors, EqualColoursAreAskedAbout) {
  struct Case {
    const char* name;
    bool yes;
    unsigned char attribute;
  } cases[] = {{"No leaves the colours", false, 0x1F}, {"Yes takes them", true, 0xFF}};
  for (const Case& c : cases) {
    ResetEditor();
    kelvor::ForgetColourDialog();
    dialogs().Expect(IDD_SET_COLORS, [](HWND dialog) {
      Click(dialog, ID_BACKGROUND_WHITE);
      PressButton(dialog, ID_COLOR_OK);
    });
    dialogs().Expect(IDD_QUESTION_BOX, [&](HWND box) { PressButton(box, c.yes ? ID_BOX_YES : ID_BOX_NO); });
    std::vector<unsigned char> before(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength);
    kelvor::ChooseColours();
    EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_SET_COLORS, IDD_QUESTION_BOX})) << c.name;
    EXPECT_EQ(editor.textAttribute, c.attribute) << c.name;
    if (!c.yes) {
      EXPECT_EQ(std::vector<unsigned char>(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength),
                before)
          << c.name;
    }
  }
}

TEST_F(SetColors, CancelKeepsTheColoursButTheNextOpeningShowsTheClick) {
  dialogs().Expect(IDD_SET_COLORS, [](HWND dialog) {
    Click(dialog, ID_FOREGROUND_GREEN);
    PressButton(dialog, ID_COLOR_CANCEL);
  });
  std::vector<unsigned char> before(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength);
  kelvor::ChooseColours();
  EXPECT_EQ(editor.textAttribute, 0x1F);
  EXPECT_EQ(std::vector<unsigned char>(editor.screenBuffer, editor.screenBuffer + editor.screenBufferLength), before);
  EXPECT_EQ(editor.foregroundIndex, kelvor::Green);  // the index follows the click at once
  bool green = false, white = true;
  dialogs().Expect(IDD_SET_COLORS, [&](HWND dialog) {
    green = Checked(dialog, ID_FOREGROUND_GREEN);
    white = Checked(dialog, ID_FOREGROUND_WHITE);
    PressEscape(dialog);
  });
  kelvor::ChooseColours();
  EXPECT_TRUE(green);
  EXPECT_FALSE(white);
  EXPECT_EQ(editor.textAttribute, 0x1F);
}

TEST(SetColorsScript, AColourChangeIsKeptInTheProfileAcrossARestart) {
  const std::string folder = MakeTestFolder("kelvor-colour-restart");
  int exitCode = -1;
  RunKelvorScript(folder, "wait 50\nanswer 4297 check 4308 check 4312 press OK\ncmd 4199\nquit\n", "", exitCode);
  EXPECT_EQ(exitCode, 0);
  const std::string again =
      RunKelvorScript(folder, "wait 50\nanswer \"Set Colors\" show press Cancel\ncmd 4199\nquit\n", "", exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(again.find("4308 radio \"Red\" checked\n"), std::string::npos) << again;
  EXPECT_NE(again.find("4312 radio \"Green\" checked\n"), std::string::npos) << again;
  EXPECT_NE(again.find("4304 radio \"White\"\n"), std::string::npos) << again;
  EXPECT_NE(again.find("4311 radio \"Blue\"\n"), std::string::npos) << again;
  EXPECT_EQ(again.find("unanswered"), std::string::npos) << again;  // no first-start notice: the profile was kept
  std::filesystem::remove_all(folder);
}

}  // namespace
