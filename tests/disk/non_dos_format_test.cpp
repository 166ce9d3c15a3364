/*
 * Runs the Non Dos Format dialog in this process and checks what it leaves behind in the volume's
 * parameter block and in the menu. A handler registered with dialogs().Expect before the call
 * types the values and presses the buttons while the dialog is open. The assertions follow once
 * NonDosFormatDialog has returned 1 for an accepted Ok or 0 for Escape. All tests work on the
 * shared editor state, so the fixture sets known values before each one and puts the menu back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "messages/non_dos_format_dialog.h"
#include "program_support/program_harness.h"
#include "core/option_items.h"

namespace {

using namespace harness;

class NonDosFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    editor.fatVolume.bpb.cHeads = 2;
    editor.fatVolume.bpb.usSectorsPerTrack = 18;
    editor.fatVolume.bpb.usBytesPerSector = 512;
  }
  // The dialog moves the sector size mark and disables items. The menu outlives the test, so 512
  // is marked and the six items are enabled again for whichever test runs next.
  void TearDown() override {
    SetChecked(IDM_SECTOR_SIZE_1024, false);
    SetChecked(IDM_SECTOR_SIZE_512, true);
    SetChecked(IDM_SECTOR_SIZE_256, false);
    SetChecked(IDM_SECTOR_SIZE_128, false);
    for (USHORT id : {IDM_BOOT_SECTOR, IDM_FIRST_FAT, IDM_SECOND_FAT, IDM_ROOT_DIRECTORY, IDM_RELATIVE_SECTOR,
                      IDM_CLUSTER}) {
      EnableItem(id, true);
    }
  }
  // Fills all three fields and presses Ok. One handler may call it several times, as a refused Ok
  // leaves the same window open.
  static void Enter(HWND dialog, const char* heads, const char* sectors, const char* size) {
    WinSetDlgItemText(dialog, ID_NON_DOS_HEADS, heads);
    WinSetDlgItemText(dialog, ID_NON_DOS_SECTORS_PER_TRACK, sectors);
    WinSetDlgItemText(dialog, ID_NON_DOS_SECTOR_SIZE, size);
    PressButton(dialog, ID_NON_DOS_OK);
  }
};

TEST_F(NonDosFormat, ReadsDecimalAndHexadecimalButNeverOctal) {
  struct Case {
    const char *heads, *sectors, *size;
    USHORT storedHeads, storedSectors, storedSize;
  };
  // Leading zeros must not switch the base: read as octal, "010" would be 8 and "064" would be 52.
  // The prefix 0x does switch it, so "0x12" is 18 and "0x100" is 256.
  const Case cases[] = {
      {"0018", "0x12", "1024", 18, 18, 1024},
      {"2", "9", "0x100", 2, 9, 256},
      {"010", "064", "128", 10, 64, 128},
  };
  for (const Case& c : cases) {
    // Without this the dialogs recorded in earlier passes would still be listed, and the check for
    // exactly one template would fail from the second pass on.
    dialogs().Clear();
    dialogs().Expect(IDD_NON_DOS_FORMAT, [&](HWND d) { Enter(d, c.heads, c.sectors, c.size); });
    EXPECT_EQ(NonDosFormatDialog(editor.frameWindow), 1u);
    EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_NON_DOS_FORMAT});
    // The unary plus yields a promoted copy, so EXPECT_EQ binds its reference to a temporary and
    // not to the member of the parameter block.
    EXPECT_EQ(+editor.fatVolume.bpb.cHeads, c.storedHeads);
    EXPECT_EQ(+editor.fatVolume.bpb.usSectorsPerTrack, c.storedSectors);
    EXPECT_EQ(+editor.fatVolume.bpb.usBytesPerSector, c.storedSize);
    // The four checks together prove that the mark for the stored size is set and the other three
    // are cleared.
    EXPECT_EQ(IsChecked(IDM_SECTOR_SIZE_1024), c.storedSize == 1024);
    EXPECT_EQ(IsChecked(IDM_SECTOR_SIZE_512), c.storedSize == 512);
    EXPECT_EQ(IsChecked(IDM_SECTOR_SIZE_256), c.storedSize == 256);
    EXPECT_EQ(IsChecked(IDM_SECTOR_SIZE_128), c.storedSize == 128);
  }
}

TEST_F(NonDosFormat, OpensWithTheCurrentValuesAndOnlySectorStepping) {
  std::string heads, sectors, size;
  // The texts are copied out while the window exists and compared after the call, when the fields
  // can no longer be read.
  dialogs().Expect(IDD_NON_DOS_FORMAT, [&](HWND d) {
    heads = ItemText(d, ID_NON_DOS_HEADS);
    sectors = ItemText(d, ID_NON_DOS_SECTORS_PER_TRACK);
    size = ItemText(d, ID_NON_DOS_SECTOR_SIZE);
    PressEscape(d);
  });
  // Set beforehand so that the 0 expected after the call shows that the dialog cleared it.
  editor.assistantOpen = 1;
  EXPECT_EQ(NonDosFormatDialog(editor.frameWindow), 0u);
  EXPECT_EQ(heads, "2");
  EXPECT_EQ(sectors, "18");
  EXPECT_EQ(size, "512");
  EXPECT_EQ(editor.assistantOpen, 0u);
  // The items are disabled even though Escape left the dialog without accepting anything.
  for (USHORT id : {IDM_BOOT_SECTOR, IDM_FIRST_FAT, IDM_SECOND_FAT, IDM_ROOT_DIRECTORY, IDM_RELATIVE_SECTOR,
                    IDM_CLUSTER}) {
    EXPECT_TRUE(IsDisabled(id)) << id;
  }
}

TEST_F(NonDosFormat, OutOfRangeValuesShowTheRangeMessageAndTheDialogStays) {
  struct Case {
    const char *heads, *sectors, *size;
    const char* bounds;
  };
  // 65 and 8193 lie one past their limits, and "0x41" is 65 again. The last count does not fit in
  // 32 bits and must be refused, not cut down to a smaller number. A size of 0 is inside its
  // range, so it belongs to the test of unsupported sizes.
  const Case cases[] = {
      {"65", "18", "512", "from 1 to 64"},
      {"2", "-1", "512", "from 1 to 64"},
      {"2", "18", "8193", "from 0 to 8192"},
      {"0", "18", "512", "from 1 to 64"},    // no heads: would divide by zero
      {"2", "0", "512", "from 1 to 64"},     // no sectors per track
      {"2", "0x41", "512", "from 1 to 64"},  // 65, beyond the range
      {"0x0", "18", "512", "from 1 to 64"},
      {"2", "99999999999", "512", "from 1 to 64"},
  };
  for (const Case& c : cases) {
    ResetEditor();
    editor.fatVolume.bpb = {};
    editor.fatVolume.bpb.cHeads = 2;
    editor.fatVolume.bpb.usSectorsPerTrack = 18;
    editor.fatVolume.bpb.usBytesPerSector = 512;
    dialogs().Expect(IDD_NON_DOS_FORMAT, [&](HWND d) {
      Enter(d, c.heads, c.sectors, c.size);  // refused: the dialog stays
      // 4 and 9 differ from the starting 2 and 18, so finding them stored proves that the second
      // entry was the one taken.
      Enter(d, "4", "9", "512");             // then accepted
    });
    EXPECT_EQ(NonDosFormatDialog(editor.frameWindow), 1u);
    // The dialog is listed once, before the warning: the refused Ok kept the window and did not
    // open a new one.
    ASSERT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_NON_DOS_FORMAT, IDD_WARNING_BOX})) << c.heads;
    EXPECT_EQ(dialogs().shown[1].upper, textTable[18]);
    EXPECT_EQ(dialogs().shown[1].lower, std::string(textTable[32]) + "\nSelect a value\n" + c.bounds);
    EXPECT_EQ(+editor.fatVolume.bpb.cHeads, 4);
    EXPECT_EQ(+editor.fatVolume.bpb.usSectorsPerTrack, 9);
  }
}

TEST_F(NonDosFormat, AnUnsupportedSectorSizeIsRefusedWithNotice6) {
  dialogs().Expect(IDD_NON_DOS_FORMAT, [](HWND d) {
    // 300 and 0 both pass the range of 0 to 8192 and fail only because no such sector size is
    // supported. That is why a notice appears here and not the range warning.
    Enter(d, "3", "7", "300");
    Enter(d, "3", "7", "0");
    PressEscape(d);
  });
  EXPECT_EQ(NonDosFormatDialog(editor.frameWindow), 0u);
  EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_NON_DOS_FORMAT, IDD_NOTICE_BOX, IDD_NOTICE_BOX}));
  EXPECT_EQ(dialogs().shown[1].upper, textTable[12]);
  // What the refused attempts stored stays after Escape.
  EXPECT_EQ(+editor.fatVolume.bpb.cHeads, 3);
  EXPECT_EQ(+editor.fatVolume.bpb.usSectorsPerTrack, 7);
  // The 0 comes from the second attempt and has replaced the 300 of the first.
  EXPECT_EQ(+editor.fatVolume.bpb.usBytesPerSector, 0);
  // The mark moves only with an accepted size, so it can differ from the stored value after a
  // refusal.
  EXPECT_TRUE(IsChecked(IDM_SECTOR_SIZE_512));
}

}  // namespace
