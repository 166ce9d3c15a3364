// The start-up drive check: each choice, Escape, the help notice, and the
// choice it makes by itself when a file is to be edited.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "os2/internal/layer_clock.h"

#include "panels/drive_check.h"
#include "program_support/program_harness.h"
#include "resources/drive_check_ids.h"
#include "resources/text_table.h"

namespace {

using namespace harness;

// The layer's clock, held where the test puts it.
std::atomic<os2::clock::TimePoint> heldTime{};
os2::clock::TimePoint HeldClock() { return heldTime.load(); }

class DriveCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    dialogs().Clear();
  }
  void TearDown() override { dialogs().Clear(); }
};

TEST_F(DriveCheck, EachRowGivesItsScopeAndEscapeGivesA) {
  struct Case {
    USHORT button;  // 0: no answer, the dialog is left with Escape
    char scope;
  };
  const Case cases[] = {
      {ID_DRIVE_CHECK_A, 'A'},          {ID_DRIVE_CHECK_A_WIDE, 'A'},   {ID_DRIVE_CHECK_ALL, 'B'},
      {ID_DRIVE_CHECK_ALL_WIDE, 'B'},   {ID_DRIVE_CHECK_HARD, 'H'},     {ID_DRIVE_CHECK_HARD_WIDE, 'H'},
      {0, 'A'},
  };
  for (const Case& c : cases) {
    editor.surveyScope = 'X';
    if (c.button != 0) dialogs().Expect(IDD_DRIVE_CHECK, [&](HWND dialog) { PressButton(dialog, c.button); });
    WinGetLastError(editor.anchorBlock);
    EXPECT_TRUE(AskDriveCheck());
    EXPECT_EQ(editor.surveyScope, c.scope) << c.button;
    // No failed window call is left for the next report to find.
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(editor.anchorBlock)), 0u) << c.button;
  }
  EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>(7, IDD_DRIVE_CHECK));
}

// The picture's tick stops its timer; a choice made after it, however late,
// must not stop it again (that fails, and the failure's error would be shown
// by the next report of the program).
TEST_F(DriveCheck, AChoiceAfterThePictureLeavesNoErrorBehind) {
  const auto tick = [](HWND dialog) {
    WinSendMsg(dialog, WM_TIMER, MPFROMSHORT(ID_DRIVE_CHECK_TIMER), MPVOID);
  };
  struct Case {
    const char* what;
    std::function<void(HWND)> before;
  };
  const Case cases[] = {
      {"after the first tick", tick},
      {"after a second activation and its redrawing tick",
       [&](HWND dialog) {
         tick(dialog);
         WinSendMsg(dialog, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(dialog));
         tick(dialog);
       }},
      {"after a second activation without its tick",
       [&](HWND dialog) {
         tick(dialog);
         WinSendMsg(dialog, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(dialog));
       }},
  };
  for (const Case& c : cases) {
    for (USHORT button : {ID_DRIVE_CHECK_A, ID_DRIVE_CHECK_ALL_WIDE, ID_DRIVE_CHECK_HARD, USHORT{DID_CANCEL}}) {
      dialogs().Expect(IDD_DRIVE_CHECK, [&](HWND dialog) {
        c.before(dialog);
        PressButton(dialog, button);
      });
      WinGetLastError(editor.anchorBlock);
      EXPECT_TRUE(AskDriveCheck());
      EXPECT_EQ(ERRORIDERROR(WinGetLastError(editor.anchorBlock)), 0u) << c.what << ", button " << button;
    }
  }
}

TEST_F(DriveCheck, TheDialogShowsTheProgramsLines) {
  std::string first, second;
  dialogs().Expect(IDD_DRIVE_CHECK, [&](HWND dialog) {
    first = ItemText(dialog, ID_DRIVE_CHECK_LINE_1);
    second = ItemText(dialog, ID_DRIVE_CHECK_LINE_2);
    PressButton(dialog, ID_DRIVE_CHECK_ALL);
  });
  AskDriveCheck();
  EXPECT_EQ(first, textTable[19]);
  EXPECT_EQ(second, textTable[21]);
}

TEST_F(DriveCheck, HelpExplainsTheChoiceAndLeavesTheDialogOpen) {
  dialogs().Expect(IDD_DRIVE_CHECK, [](HWND dialog) {
    PressButton(dialog, ID_DRIVE_CHECK_HELP);
    PressButton(dialog, ID_DRIVE_CHECK_HARD);
  });
  AskDriveCheck();
  EXPECT_EQ(editor.surveyScope, 'H');
  ASSERT_EQ(dialogs().shown.size(), 2u);
  EXPECT_EQ(dialogs().shown[1].templateId, 4756u);  // the notice box
  EXPECT_EQ(dialogs().shown[1].upper, std::string(editor.programTitle) + "\nChecking volume label and format");
  EXPECT_EQ(dialogs().shown[1].lower,
            "You may want to ignore the B drive or both diskette drives.Press the corresponding button.Default is A "
            "drive and hard files.");
}

TEST_F(DriveCheck, WithAFileToEditItAnswersHardDrivesByItself) {
  char file[] = "notes.txt";
  editor.firstArgument = file;
  editor.surveyScope = 'A';
  // The layer's clock stands still from before the dialog is made: its
  // timer is due 600 ms after that point, by this clock, however the
  // machine runs.
  const os2::clock::TimePoint made = std::chrono::steady_clock::now();
  heldTime = made;
  os2::clock::SetSource(HeldClock);
  std::atomic<bool> openShortOfTheTick{true};
  std::thread mover;
  // An answer that presses nothing leaves the dialog to its timer.
  dialogs().Expect(IDD_DRIVE_CHECK, [&](HWND) {
    mover = std::thread([&] {
      // Real time for the dialog to start its timer (when it is made and
      // when it is activated), both at the held time, and for real ticks to
      // come; then 1 ms short of the timer's 600, and real time again for
      // the tick the clock holds back, and for the choice that would follow
      // it (the picture shrinks first). A late machine only makes the check
      // weaker, never wrong.
      std::this_thread::sleep_for(std::chrono::milliseconds(900));
      heldTime = made + std::chrono::milliseconds(599);
      const auto lookUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
      while (openShortOfTheTick && std::chrono::steady_clock::now() < lookUntil) {
        // The main thread writes the choice once, when the tick has come.
        openShortOfTheTick = std::atomic_ref<char>(editor.surveyScope).load() == 'A';
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // Far on: the tick is due.
      heldTime = made + std::chrono::hours(1);
    });
  });
  EXPECT_TRUE(AskDriveCheck());
  if (mover.joinable()) mover.join();
  os2::clock::SetSource(nullptr);
  EXPECT_TRUE(openShortOfTheTick) << "the dialog ended before the first tick of its 600 ms timer";
  EXPECT_EQ(editor.surveyScope, 'H');
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(editor.anchorBlock)), 0u);
}

}  // namespace
