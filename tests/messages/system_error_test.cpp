/*
 * Checks what ReportSystemError shows, sounds and changes for a return code. The harness records
 * the dialogs and the beeps, and each test starts from a reset editor. Taking the beeps empties
 * their record, so a later check sees only what was added since.
 */
#include <gtest/gtest.h>

#include <string>

#include "messages/message_reporter.h"
#include "program_support/program_harness.h"
#include "core/option_items.h"

namespace {

using namespace harness;

class SystemErrorReport : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
};

// The system's text for a return code, as the report shows it.
std::string SystemText(ULONG returnCode) {
  // One byte more than DosGetMessage may fill. The string is built from the returned length, and
  // each line end character becomes one blank, so "\r\n" leaves two.
  char text[201] = {};
  ULONG length = 0;
  DosGetMessage(nullptr, 0, text, 200, returnCode, "OSO001.MSG", &length);
  std::string shown(text, length);
  for (char& c : shown) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return shown;
}

std::vector<std::pair<ULONG, ULONG>> Beeps() {
  std::vector<std::pair<ULONG, ULONG>> beeps;
  for (const auto& beep : os2::dos::TakeRecordedBeeps()) beeps.emplace_back(beep.frequency, beep.duration);
  return beeps;
}

using BeepList = std::vector<std::pair<ULONG, ULONG>>;

TEST_F(SystemErrorReport, ShowsTheLocationAndTheSystemText) {
  ReportSystemError(ERROR_NOT_READY, 640, editor.frameWindow);
  ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_WARNING_BOX});
  EXPECT_EQ(dialogs().shown[0].upper, "Error !!!\nKELVOR0640");
  const std::string text = SystemText(ERROR_NOT_READY);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(dialogs().shown[0].lower, text);
  EXPECT_EQ(Beeps(), (BeepList{{100, 100}}));
  // The flag is up only while the box is open: set when the handler looked, and 0 again after the
  // report.
  EXPECT_EQ(editor.messageShown, 0u);
  EXPECT_TRUE(dialogs().messageShownWhileOpen[0]);
}

TEST_F(SystemErrorReport, LocationsAreFourDigitsWithLeadingZeros) {
  struct Case {
    USHORT location;
    const char* title;
  };
  const Case cases[] = {{99, "Error !!!\nKELVOR0099"}, {3126, "Error !!!\nKELVOR3126"}, {7, "Error !!!\nKELVOR0007"}};
  for (const Case& c : cases) {
    dialogs().Clear();
    ReportSystemError(ERROR_CRC, c.location, editor.frameWindow);
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_EQ(dialogs().shown[0].upper, c.title);
  }
}

TEST_F(SystemErrorReport, ReturnCodeZeroReportsNothing) {
  ReportSystemError(NO_ERROR, 640, editor.frameWindow);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_TRUE(Beeps().empty());
}

TEST_F(SystemErrorReport, NotADosDiskForcesTheNonDosGeometryOnce) {
  // Deliberately none of the forced values, so the 2, 18 and 512 expected below can't be left over
  // from here.
  editor.fatVolume.bpb.cHeads = 255;
  editor.fatVolume.bpb.usSectorsPerTrack = 63;
  editor.fatVolume.bpb.usBytesPerSector = 1024;
  std::string shownHeads, shownSectors, shownSize;
  dialogs().Expect(IDD_NON_DOS_FORMAT, [&](HWND dialog) {
    shownHeads = ItemText(dialog, ID_NON_DOS_HEADS);
    shownSectors = ItemText(dialog, ID_NON_DOS_SECTORS_PER_TRACK);
    shownSize = ItemText(dialog, ID_NON_DOS_SECTOR_SIZE);
    PressButton(dialog, ID_NON_DOS_OK);
  });
  ReportSystemError(ERROR_NOT_DOS_DISK, 582, editor.frameWindow);
  EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_NON_DOS_FORMAT});
  EXPECT_EQ(shownHeads, "2");
  EXPECT_EQ(shownSectors, "18");
  EXPECT_EQ(shownSize, "512");
  EXPECT_EQ(editor.nonDosMode, 1u);
  EXPECT_TRUE(IsChecked(IDM_NOT_DOS_FORMAT));
  EXPECT_TRUE(IsDisabled(IDM_MAP_MENU));
  // The plus sign makes an int copy of the field, so EXPECT_EQ takes no reference to the field
  // itself.
  EXPECT_EQ(+editor.fatVolume.bpb.usSectorsPerTrack, 18);
  EXPECT_EQ(+editor.fatVolume.bpb.cHeads, 2);
  EXPECT_EQ(+editor.fatVolume.bpb.usBytesPerSector, 512);
  EXPECT_EQ(Beeps(), (BeepList{{100, 100}}));

  // The second time: nothing at all.
  dialogs().Clear();
  // A second forcing would set the heads to 2 again; the 7 must survive.
  editor.fatVolume.bpb.cHeads = 7;
  ReportSystemError(ERROR_NOT_DOS_DISK, 582, editor.frameWindow);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_TRUE(Beeps().empty());
  EXPECT_EQ(+editor.fatVolume.bpb.cHeads, 7);
  // Puts the menu back, so that the checked item and the disabled map menu don't reach later
  // tests.
  SetChecked(IDM_NOT_DOS_FORMAT, false);
  EnableItem(IDM_MAP_MENU, true);
}

TEST_F(SystemErrorReport, NoBeepOnceTheNonDosGeometryIsForced) {
  // Set directly, without the dialog. The warning still appears; only the beep is left out.
  editor.nonDosMode = 1;
  ReportSystemError(ERROR_CRC, 678, editor.frameWindow);
  EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_WARNING_BOX});
  EXPECT_TRUE(Beeps().empty());
}

}  // namespace
