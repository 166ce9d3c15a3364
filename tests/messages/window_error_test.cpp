/*
 * Makes a window call fail on purpose and checks what ReportWindowError does with the error left
 * behind: a warning box, a beep and a step in editor.errorMode. The fixture first learns which
 * error the failure leaves, and each report then causes it afresh, because reading an error also
 * clears it. The same errorMode field serves as the counter of early errors and as the user's
 * choice, so tests set it directly to start from a given state. The third counted error brings up
 * the dialog in which that choice is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "messages/message_reporter.h"
#include "program_support/program_harness.h"

namespace {

using namespace harness;

// Makes the window system fail once, and answers the error it left.
ERRORID CauseWindowError() {
  // No window has this handle, so the call fails and leaves an error pending for this thread.
  EXPECT_FALSE(WinSetWindowText(static_cast<HWND>(0x7FFFFF01), "no such window"));
  return 0;
}

// WinGetLastError clears the error as it answers, so nothing is pending after this call.
ERRORID ProbeWindowError() {
  CauseWindowError();
  return WinGetLastError(ProgramWindow::hab);
}

class WindowErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    probe = ProbeWindowError();
    // Without a real error number the later comparisons would prove nothing, so the test stops
    // here.
    ASSERT_NE(ERRORIDERROR(probe), 0);
  }
  void Report(USHORT location) {
    // The failure must come directly before the report, as the probe in SetUp has already used up
    // its own error.
    CauseWindowError();
    ReportWindowError(location, editor.frameWindow);
  }
  // Takes the recorded beeps away as it counts them, so each call counts those since the one
  // before.
  size_t Beeps() { return os2::dos::TakeRecordedBeeps().size(); }
  ERRORID probe = 0;
};

// The two leading spaces are part of the title, since the word is appended directly to its first
// part. Null means that there is no word for this severity, and the caller writes its number
// instead.
const char* SeverityWord(USHORT severity) {
  switch (severity) {
    case SEVERITY_SEVERE:
      return "  Severe Error:";
    case SEVERITY_ERROR:
      return "  Error:";
    case SEVERITY_WARNING:
      return "  Warning:";
    case SEVERITY_UNRECOVERABLE:
      return "  Unrecoverable Error:";
    default:
      return nullptr;
  }
}

TEST_F(WindowErrorReport, Location3214IsReportedUnderPrefixB) {
  Report(3214);
  ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_WARNING_BOX});
  const USHORT severity = ERRORIDSEV(probe);
  std::string title = textTable[14];
  if (const char* word = SeverityWord(severity)) {
    title += word;
  } else {
    title += "  Severity " + std::to_string(severity) + " Error:";
  }
  EXPECT_EQ(dialogs().shown[0].upper, title);
  EXPECT_EQ(dialogs().shown[0].lower, std::string("KELVOR-B3214\n") + textTable[199] + "\nn\xF8 " +
                                          std::to_string(ERRORIDERROR(probe)));
}

TEST_F(WindowErrorReport, PrefixFollowsTheThousandsOfTheLocation) {
  struct Case {
    USHORT location;
    const char* prefix;
  };
  // The letter goes with the last digit of the thousands: 2056 and 12047 share A, 3213 and 13215
  // share B. Below 1000 the location is filled up to four digits, so 151 becomes 0151.
  const Case cases[] = {{151, "KELVOR-F0151"},  {1115, "KELVOR-1115"},   {2056, "KELVOR-A2056"},
                        {12047, "KELVOR-A12047"}, {3213, "KELVOR-B3213"}, {13215, "KELVOR-B13215"},
                        {4000, "KELVOR-D4000"},  {5321, "KELVOR-D5321"}};
  for (const Case& c : cases) {
    ResetEditor();
    // Set after the reset, which would undo it. In this mode a report adds just its warning box,
    // so one box per row is expected.
    editor.errorMode = kErrorModeDisplay;
    Report(c.location);
    ASSERT_EQ(dialogs().shown.size(), 1u) << c.location;
    EXPECT_EQ(dialogs().shown[0].lower.rfind(std::string(c.prefix) + "\n", 0), 0u) << dialogs().shown[0].lower;
  }
}

TEST_F(WindowErrorReport, NoPendingErrorShowsNothing) {
  // The probe in SetUp has taken its error, so this report finds none.
  ReportWindowError(1115, editor.frameWindow);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(editor.errorMode, 0);
}

TEST_F(WindowErrorReport, TheThirdErrorOffersTheErrorModeAndEscapeKeepsCounting) {
  Report(1115);
  Report(1116);
  EXPECT_EQ(editor.errorMode, 2);
  EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_WARNING_BOX, IDD_WARNING_BOX}));
  Report(1117);  // the dialog is left with Escape
  // Two boxes from before, then the third warning followed by the choice.
  EXPECT_EQ(dialogs().Templates(),
            (std::vector<ULONG>{IDD_WARNING_BOX, IDD_WARNING_BOX, IDD_WARNING_BOX, IDD_ERROR_MODE}));
  EXPECT_EQ(editor.errorMode, 3);
  // Three errors, three beeps: opening the choice dialog adds none.
  EXPECT_EQ(Beeps(), 3u);
  Report(1118);
  EXPECT_EQ(editor.errorMode, 4);
  EXPECT_EQ(dialogs().shown.size(), 5u);
  EXPECT_EQ(Beeps(), 1u);
}

struct ModeChoice {
  const char* name;
  std::function<void(HWND)> answer;
  unsigned char mode;
};

class ErrorModeChoice : public WindowErrorReport, public ::testing::WithParamInterface<ModeChoice> {};

TEST_P(ErrorModeChoice, SetsTheErrorMode) {
  // Two errors already counted, so the next report is the one that opens the dialog.
  editor.errorMode = 2;
  dialogs().Expect(IDD_ERROR_MODE, GetParam().answer);
  Report(1140);
  EXPECT_EQ(editor.errorMode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ErrorModeChoice,
    ::testing::Values(
        ModeChoice{"Ignore", [](HWND d) { PressButton(d, ID_ERROR_MODE_IGNORE); }, kErrorModeIgnore},
        ModeChoice{"Cancel", [](HWND d) { PressButton(d, ID_ERROR_MODE_CANCEL); }, kErrorModeCancel},
        ModeChoice{"Display", [](HWND d) { PressButton(d, ID_ERROR_MODE_DISPLAY); }, kErrorModeDisplay},
        ModeChoice{"Close", [](HWND d) { WinSendMsg(d, WM_CLOSE, MPVOID, MPVOID); }, kErrorModeDisplay},
        ModeChoice{"Escape", [](HWND d) { PressEscape(d); }, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowErrorReport, IgnoringShowsNoFurtherError) {
  editor.errorMode = kErrorModeIgnore;
  Report(1140);
  Report(1141);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(editor.errorMode, kErrorModeIgnore);
}

TEST_F(WindowErrorReport, DisplayingShowsEveryError) {
  editor.errorMode = kErrorModeDisplay;
  Report(1140);
  Report(1141);
  Report(1142);
  EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_WARNING_BOX, IDD_WARNING_BOX, IDD_WARNING_BOX}));
  EXPECT_EQ(Beeps(), 3u);
  EXPECT_EQ(editor.errorMode, kErrorModeDisplay);
}

TEST_F(WindowErrorReport, AfterCancelTheNextErrorEndsTheProgram) {
  // This style runs the test again from its start in a new process, so the mode set below is in
  // place there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  editor.errorMode = kErrorModeCancel;
  EXPECT_EXIT(Report(1140), ::testing::ExitedWithCode(255), "");
}

}  // namespace
