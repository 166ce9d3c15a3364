// The value-entry dialog: how a typed text reads, the range of each kind, the
// first value shown, and the position each kind changes.
#include <gtest/gtest.h>

#include <string>

#include "messages/value_entry.h"
#include "program_support/program_harness.h"

namespace {

using namespace harness;

// Marks a refused text in the expected columns below, so no row can expect 0xDEADBEEF as a number
// that was really read.
constexpr ULONG kNoFit = 0xDEADBEEF;  // the number does not fit in 32 bits

// Reads each text once for all six kinds. A text has two expected results because the kinds part
// at a 0X prefix: one rule reads hex digits after it, the other stops at the x and keeps the 0 in
// front.
TEST(ValueText, ReadsByTheZeroXRuleOrAsDecimal) {
  struct Case {
    const char* text;
    ULONG zeroX;    // kinds 1, 3, 4, 6
    ULONG decimal;  // kinds 2, 5
  };
  // The accepted numbers run from -2147483648 to 4294967295, and a negative one is stored as its
  // 32-bit pattern. "-0x10" is minus 16, so 0xFFFFFFF0 by the 0X rule, but 0 as decimal.
  // "0x1FFFFFFFF" is too large as hex and still a plain 0 as decimal. Text without digits reads as
  // 0 and is no failure.
  const Case cases[] = {
      {"007", 7, 7},
      {"0x1F", 31, 0},
      {"0X1f", 31, 0},
      {"0", 0, 0},
      {"000", 0, 0},
      {"-1", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"0x64", 100, 0},
      {"0x63", 99, 0},
      {"010", 10, 10},  // never octal
      {"  42", 42, 42},
      {"12abc", 12, 12},
      {"abc", 0, 0},
      {"", 0, 0},
      {"0x", 0, 0},
      {"4294967295", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"0xFFFFFFFF", 0xFFFFFFFFu, 0},
      {"-2147483648", 0x80000000u, 0x80000000u},
      {"99999999999", kNoFit, kNoFit},
      {"0x1FFFFFFFF", kNoFit, 0},
      {"4294967296", kNoFit, kNoFit},
      {"-2147483649", kNoFit, kNoFit},
      {"-0x10", 0xFFFFFFF0u, 0},
  };
  for (const Case& c : cases) {
    for (ValueKind kind : {ValueKind::Cluster, ValueKind::RelativeSector, ValueKind::AbsoluteSector,
                           ValueKind::FilePointer, ValueKind::Head, ValueKind::Cylinder}) {
      const bool decimal = kind == ValueKind::Head || kind == ValueKind::Cylinder;
      const ULONG expected = decimal ? c.decimal : c.zeroX;
      ULONG value = 0;
      // For a refused text just the answer false is checked; what is left in value is not part of
      // the test.
      const bool fits = ReadValueText(kind, c.text, value);
      EXPECT_EQ(fits, expected != kNoFit) << c.text << " kind " << static_cast<int>(kind);
      if (fits) {
        EXPECT_EQ(value, expected) << c.text << " kind " << static_cast<int>(kind);
      }
    }
  }
}

TEST(ValueOffers, EachKindOffersItsRangeAndFirstValue) {
  // 4 heads, 17 sectors per track, 100 cylinders; sector 3 x 68 + 17 + 5:
  // cylinder 3, head 1.
  const PositionFrame disk = {3 * 68 + 17 + 5, 0, 6800, 4, 17, 100};
  struct Case {
    ValueKind kind;
    bool volume;
    PositionFrame frame;
    ULONG first, low, high;
  };
  // A volume at hidden 63 on a disk of 255 heads and 63 sectors per track.
  const PositionFrame volume = {63 + 2 * 255 * 63 + 4 * 63 + 1, 63, 40000, 255, 63, 3};
  // The volume rows count from two origins. Its sector is 32446 on the disk and 32383 in the
  // volume. The cylinder comes from the volume's own count, 32383 / 16065 = 2. The head comes from
  // the disk's count: 32446 / 63 is track 515, and 515 mod 255 is head 5, where the volume's own
  // count would give 4.
  const Case cases[] = {
      {ValueKind::Head, false, disk, 1, 0, 3},
      {ValueKind::AbsoluteSector, false, disk, 3 * 68 + 17 + 5, 0, 6799},
      {ValueKind::Cylinder, false, disk, 3, 0, 99},
      {ValueKind::RelativeSector, true, volume, 2 * 255 * 63 + 4 * 63 + 1, 0, 39999},
      {ValueKind::Cylinder, true, volume, 2, 0, 2},
      // The head of a volume sector counts on the whole disk: 63 + 4 x 63 + 1.
      // Its cylinder is the volume's last: it ends at 63 + 39999, head 125.
      {ValueKind::Head, true, volume, 5, 0, 125},
      // Kind 5 with hidden 63: cylinder 0 at the volume's first sector.
      {ValueKind::Cylinder, true, PositionFrame{63, 63, 40000, 255, 63, 3}, 0, 0, 2},
  };
  for (const Case& c : cases) {
    const ValueOffer offer = SectorOffer(c.kind, c.frame, c.volume);
    EXPECT_FALSE(offer.empty) << static_cast<int>(c.kind);
    EXPECT_EQ(offer.first, c.first) << static_cast<int>(c.kind);
    EXPECT_EQ(offer.low, c.low) << static_cast<int>(c.kind);
    EXPECT_EQ(offer.high, c.high) << static_cast<int>(c.kind);
  }
  // Clusters are numbered from 2, so 10208 of them end at 10209, one more than their count.
  const ValueOffer cluster = ClusterOffer(17, 10208);
  EXPECT_EQ(cluster.first, 17u);
  EXPECT_EQ(cluster.low, 2u);
  EXPECT_EQ(cluster.high, 10209u);
  // The second argument is itself the highest offset on offer, not a size from which 1 is taken.
  const ValueOffer file = FilePointerOffer(1536, 70000);
  EXPECT_EQ(file.first, 1536u);
  EXPECT_EQ(file.high, 70000u);
}

// 98,304 sectors: 6 whole cylinders of 255 x 63 and 1,914 sectors of a 7th
// (heads 0-30, the last with 24 sectors); or 97 cylinders of 16 x 63 and
// 528 sectors of a 98th, in a geometry that claims 100.
TEST(ValueOffers, APartialLastCylinderEndsTheRanges) {
  struct Case {
    const char* name;
    ValueKind kind;
    PositionFrame frame;
    bool volume;
    ULONG high;
  };
  // Sector 96390 is the first of the short 7th cylinder and 96389 the last of the full 6th, so the
  // two rows meet at the border where the highest head changes from 254 to 30. With 16 heads the
  // sectors end in cylinder 97, below the 99 that the geometry would allow: 98304 - 97 x 1008 =
  // 528, and 528 / 63 gives head 8.
  const Case cases[] = {
      {"sector", ValueKind::AbsoluteSector, {98303, 0, 98304, 255, 63, 7}, false, 98303},
      {"head on the last cylinder", ValueKind::Head, {96390, 0, 98304, 255, 63, 7}, false, 30},
      {"head on a whole cylinder", ValueKind::Head, {96389, 0, 98304, 255, 63, 7}, false, 254},
      {"cylinder", ValueKind::Cylinder, {0, 0, 98304, 255, 63, 7}, false, 6},
      {"cylinders the geometry claims beyond the end", ValueKind::Cylinder, {0, 0, 98304, 16, 63, 100}, false, 97},
      {"head on the partial cylinder of 16", ValueKind::Head, {97 * 1008, 0, 98304, 16, 63, 100}, false, 8},
      // A volume of 1000 sectors behind 63 hidden: it ends at 1062, head 16.
      {"head at a volume's end", ValueKind::Head, {1000, 63, 1000, 255, 63, 1}, true, 16},
  };
  for (const Case& c : cases) {
    const ValueOffer offer = SectorOffer(c.kind, c.frame, c.volume);
    EXPECT_FALSE(offer.empty) << c.name;
    EXPECT_EQ(offer.high, c.high) << c.name;
  }
}

// Heads and sectors per track are divisors when a sector is turned into a head or cylinder, so a
// zero there must give an empty offer before it is used. A count of zero leaves no highest value
// to offer, as 0 - 1 would wrap.
TEST(ValueOffers, AGeometryWithoutSectorsOffersNothing) {
  struct Case {
    const char* name;
    ValueKind kind;
    PositionFrame frame;
  };
  // In the geometry rows sector 5 lies well within the 100 sectors, so the emptiness comes from
  // the zero in the geometry and not from the position.
  const Case cases[] = {
      {"no heads", ValueKind::Head, {5, 0, 100, 0, 17, 10}},
      {"no sectors per track", ValueKind::Head, {5, 0, 100, 4, 0, 10}},
      {"cylinder without heads", ValueKind::Cylinder, {5, 0, 100, 0, 17, 10}},
      {"no cylinders", ValueKind::Cylinder, {5, 0, 100, 4, 17, 0}},
      {"no sectors", ValueKind::AbsoluteSector, {0, 0, 0, 4, 17, 10}},
      {"an empty volume", ValueKind::RelativeSector, {0, 0, 0, 4, 17, 10}},
  };
  for (const Case& c : cases) EXPECT_TRUE(SectorOffer(c.kind, c.frame, false).empty) << c.name;
  EXPECT_TRUE(ClusterOffer(2, 0).empty);
  // The sum would be 0x100000000 and wrap to 0, below the lowest cluster, so the high end stays at
  // the largest 32-bit number.
  EXPECT_EQ(ClusterOffer(2, 0xFFFFFFFFu).high, 0xFFFFFFFFu) << "units + 1 never wraps";
}

// A new head keeps the cylinder and the place in the track, a new cylinder does not, and an
// absolute sector is taken as it is.
TEST(ValueOffers, KindTwoMovesWithinTheCylinder) {
  const PositionFrame frame = {3 * 68 + 17 + 5, 0, 6800, 4, 17, 100};  // head 1
  // The move is the difference of the heads times the sectors per track: from head 1 to 3 it is 2
  // x 17 = 34, so 226 becomes 260.
  EXPECT_EQ(SectorAfterEntry(ValueKind::Head, frame, 3), frame.sector + 2 * 17) << "two tracks on";
  // The difference is negative here: from head 1 to 0 the sector goes back one track, from 226 to
  // 209.
  EXPECT_EQ(SectorAfterEntry(ValueKind::Head, frame, 0), frame.sector - 17);
  EXPECT_EQ(SectorAfterEntry(ValueKind::Head, frame, 1), frame.sector);
  // Going to a cylinder lands on its first sector, 7 x 68 = 476; the head and the place in the
  // track that the position had are dropped.
  EXPECT_EQ(SectorAfterEntry(ValueKind::Cylinder, frame, 7), 7u * 68);
  EXPECT_EQ(SectorAfterEntry(ValueKind::AbsoluteSector, frame, 99), 99u);
  // 65534 x 65535 x 65535 is far above 32 bits. Cut off, it would land on some low sector that
  // looks valid.
  EXPECT_EQ(SectorAfterEntry(ValueKind::Cylinder, PositionFrame{0, 0, 0, 65535, 65535, 65535}, 65534),
            0xFFFFFFFFu)
      << "beyond 32 bits it stays at the top";
}

// ---- the dialog itself ----

class ValueEntryDialog : public ::testing::Test {
 protected:
  // The reset comes first, as the values below replace what it sets.
  void SetUp() override {
    ResetEditor();
    editor.mode = EditorMode::Disk0;
    // The order here is cylinders, heads, sectors per track and total, unlike PositionFrame, which
    // puts the cylinders last. 2 x 2 x 25 gives the 100 sectors, so absolute sectors run from 0 to
    // 99.
    editor.diskGeometry = {2, 2, 25, 100};  // 100 sectors
    // Lies in the range but is typed by no test on this disk, so finding 42 afterwards shows that
    // nothing was moved.
    editor.diskSector = 42;
  }
  void TearDown() override { dialogs().Clear(); }

  // Answers the next value-entry dialog: the text into the field, then OK;
  // when OK leaves the dialog open, Cancel. Records what the dialog showed.
  void TypeAndPressOk(const std::string& text) {
    // Arm this before the Enter call, since the handler runs while that call has its dialog open.
    // The text is captured by copy because it runs after this method has returned, when the
    // caller's string may be gone.
    dialogs().Expect(IDD_VALUE_ENTRY, [this, text](HWND dialog) {
      title_ = WindowText(dialog);
      prompt_ = ItemText(dialog, ID_VALUE_PROMPT);
      hexNote_ = ItemText(dialog, ID_VALUE_HEX_NOTE);
      // Has to be read before the next line types over the value that the dialog offered.
      first_ = ItemText(dialog, ID_VALUE_FIELD);
      WinSetDlgItemText(dialog, ID_VALUE_FIELD, text.c_str());
      PressButton(dialog, ID_VALUE_OK);
      // A dialog may be closed by being hidden or by being destroyed, so it counts as open only
      // when its window both exists and is visible.
      stayedOpen_ = WinIsWindow(editor.anchorBlock, dialog) && WinIsWindowVisible(dialog);
      // Says something only after a refusal, while the dialog is still there, and the tests look
      // at it only then.
      focusOnField_ = WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dialog, ID_VALUE_FIELD);
      // A refused text keeps the dialog waiting for an answer, so without this the Enter call
      // would not return. It is also why the tests see kValueCancelled for a refused number.
      if (stayedOpen_) PressButton(dialog, ID_VALUE_CANCEL);
    });
  }

  static std::string WindowText(HWND window) {
    char text[128] = {};
    WinQueryWindowText(window, sizeof text, text);
    return text;
  }

  // Joins the lower texts of the warning boxes, each closed by a semicolon, so a comparison with
  // one expected text also fails when the box came twice. Empty means that no warning was shown.
  std::string RangeWarnings() {
    std::string shown;
    for (const ShownDialog& d : dialogs().shown) {
      if (d.templateId == IDD_WARNING_BOX) shown += d.lower + ";";
    }
    return shown;
  }

  // Filled by the handler while the dialog is up, so they are valid once the Enter call has
  // returned. If no dialog opens they keep what an earlier one left.
  std::string title_, prompt_, hexNote_, first_;
  bool stayedOpen_ = false;
  bool focusOnField_ = false;
};

TEST_F(ValueEntryDialog, TheZeroXRuleAgainstARangeOfNinetyNine) {
  struct Case {
    const char* text;
    bool accepted;
    ULONG sector;
  };
  // "0x63" is 99, the last sector, and "0x64" is one too far. "-1" reads as 0xFFFFFFFF and fails
  // on the range. "4294967296" and "0x100000063" would pass as 0 and 99 if they were cut to 32
  // bits, so they prove that the overflow is noticed.
  const Case cases[] = {
      {"007", true, 7},       {"0x1F", true, 31},          {"0", true, 0},
      {"-1", false, 0},       {"0x64", false, 0},          {"0x63", true, 99},
      {"99", true, 99},       {"100", false, 0},           {"99999999999", false, 0},
      {"0x1FFFFFFFF", false, 0}, {"4294967296", false, 0}, {"0x100000063", false, 0},
  };
  for (const Case& c : cases) {
    dialogs().Clear();
    // An accepted row moves the sector, so it is put back for the check that a refused row leaves
    // 42.
    editor.diskSector = 42;
    TypeAndPressOk(c.text);
    const ULONG result = EnterAbsoluteSector(editor.frameWindow);
    EXPECT_EQ(result, c.accepted ? kValueAccepted : kValueCancelled) << c.text;
    EXPECT_EQ(editor.diskSector, c.accepted ? c.sector : 42u) << c.text;
    EXPECT_EQ(stayedOpen_, !c.accepted) << c.text;
    if (!c.accepted) {
      // The whole text is compared, so the limits in it must be those of the offer, here 0 and 99.
      const std::string expected = std::string(textTable[32]) + "\nSelect a value\nfrom 0 to 99;";
      EXPECT_EQ(RangeWarnings(), expected) << c.text;
      EXPECT_TRUE(focusOnField_) << c.text;
    } else {
      EXPECT_EQ(RangeWarnings(), "") << c.text;
    }
  }
}

TEST_F(ValueEntryDialog, EachKindHasItsTitlePromptAndFirstValue) {
  struct Case {
    ValueKind kind;
    const char* first;
    bool hexNote;
  };
  // 10 cylinders of 4 heads and 17 sectors, 680 in all. The position below is sector 204 + 34 + 1
  // = 239, which the absolute sector row expects as its first value.
  editor.diskGeometry = {10, 4, 17, 680};
  editor.diskSector = 3 * 68 + 2 * 17 + 1;  // cylinder 3, head 2
  editor.fileOffset = 1536;
  editor.lastBlockOffset = 4096;
  const Case cases[] = {
      {ValueKind::Cluster, "17", true},        {ValueKind::Head, "2", false},
      {ValueKind::AbsoluteSector, "239", true}, {ValueKind::Cylinder, "3", false},
      {ValueKind::FilePointer, "1536", true},
  };
  for (const Case& c : cases) {
    dialogs().Clear();
    // Reads the dialog and cancels without typing, so the checks after the loop can show that
    // opening each dialog changed no position.
    dialogs().Expect(IDD_VALUE_ENTRY, [this](HWND dialog) {
      title_ = WindowText(dialog);
      prompt_ = ItemText(dialog, ID_VALUE_PROMPT);
      hexNote_ = ItemText(dialog, ID_VALUE_HEX_NOTE);
      first_ = ItemText(dialog, ID_VALUE_FIELD);
      PressButton(dialog, ID_VALUE_CANCEL);
    });
    switch (c.kind) {
      case ValueKind::Cluster: EXPECT_EQ(EnterCluster(editor.frameWindow, 17, 100), kValueCancelled); break;
      case ValueKind::Head: EXPECT_EQ(EnterHead(editor.frameWindow), kValueCancelled); break;
      case ValueKind::AbsoluteSector: EXPECT_EQ(EnterAbsoluteSector(editor.frameWindow), kValueCancelled); break;
      case ValueKind::Cylinder: EXPECT_EQ(EnterCylinder(editor.frameWindow), kValueCancelled); break;
      // Stands for the file pointer, the one remaining kind in the table; a row added for another
      // kind needs its own case above.
      default: EXPECT_EQ(EnterFilePointer(editor.frameWindow), kValueCancelled); break;
    }
    const int k = static_cast<int>(c.kind);
    // Titles and prompts lie in the text table in pairs, two entries for each kind: the head, kind
    // 2, has its title at 78 and its prompt at 79. Moving entries there or renumbering the kinds
    // breaks this.
    EXPECT_EQ(title_, textTable[74 + 2 * k]) << k;
    EXPECT_EQ(prompt_, textTable[75 + 2 * k]) << k;
    EXPECT_EQ(first_, c.first) << k;
    // The note belongs to the kinds that read a 0X prefix. The decimal kinds leave it empty, as a
    // hex number would be read there as 0.
    EXPECT_EQ(hexNote_, c.hexNote ? "prefix HEX numbers with 0X" : "") << k;
  }
  // Cancel moved nothing.
  EXPECT_EQ(editor.diskSector, 3u * 68 + 2 * 17 + 1);
  EXPECT_EQ(editor.fileOffset, 1536u);
}

TEST_F(ValueEntryDialog, KindTwoMovesByTwoTracksOnADiskWithFourHeads) {
  editor.diskGeometry = {10, 4, 17, 680};
  editor.diskSector = 3 * 68 + 1 * 17 + 5;  // head 1
  TypeAndPressOk("3");
  EXPECT_EQ(EnterHead(editor.frameWindow), kValueAccepted);
  EXPECT_EQ(first_, "1");
  // 226 + 34 = 260 is still in cylinder 3, which covers sectors 204 to 271, and still at place 5
  // of its track.
  EXPECT_EQ(editor.diskSector, 3u * 68 + 1 * 17 + 5 + 2 * 17);
}

// "4294967299" is 2^32 + 3 and would become the valid head 3 if the upper bits were lost. "3"
// moves from sector 0 by 3 x 17 to 51.
TEST_F(ValueEntryDialog, DecimalKindsReadNoHexAndRefuseTooLargeNumbers) {
  editor.diskGeometry = {10, 4, 17, 680};
  editor.diskSector = 0;
  struct Case {
    const char* text;
    bool accepted;
    ULONG sector;
  };
  // Heads 0 ... 3: "0x3" is read as decimal 0.
  const Case cases[] = {{"0x3", true, 0},          {"3", true, 51},    {"4", false, 0},
                        {"-1", false, 0},          {"99999999999", false, 0}, {"4294967299", false, 0}};
  for (const Case& c : cases) {
    dialogs().Clear();
    // A head entry moves relative to the current sector, so each row has to start from 0 for its
    // expected sector to hold.
    editor.diskSector = 0;
    TypeAndPressOk(c.text);
    EXPECT_EQ(EnterHead(editor.frameWindow), c.accepted ? kValueAccepted : kValueCancelled) << c.text;
    EXPECT_EQ(editor.diskSector, c.sector) << c.text;
    if (!c.accepted) {
      EXPECT_NE(RangeWarnings().find("from 0 to 3"), std::string::npos) << c.text;
    }
  }
}

TEST_F(ValueEntryDialog, ACylinderBeyondSignedSixteenBitsIsTakenAsTyped) {
  // 50000 cylinders of 2 heads x 2 sectors: cylinder 40000 would be -25536
  // as a signed 16-bit number.
  editor.diskGeometry = {50000, 2, 2, 200000};
  editor.diskSector = 0;
  TypeAndPressOk("40000");
  EXPECT_EQ(EnterCylinder(editor.frameWindow), kValueAccepted);
  // 40000 cylinders of 2 x 2 sectors each.
  EXPECT_EQ(editor.diskSector, 160000u);
}

TEST_F(ValueEntryDialog, KindFiveOnAVolumeCountsFromTheVolumeStart) {
  editor.mode = EditorMode::Volume;
  editor.fatVolume.bpb.cHeads = 255;
  editor.fatVolume.bpb.usSectorsPerTrack = 63;
  editor.fatVolume.bpb.cHiddenSectors = 63;
  editor.fatVolume.bpb.cCylinders = 3;
  editor.volumeSize = 40000;
  // Going in, the sector counts from the start of the disk, so 63 is the volume's first sector and
  // the dialog offers cylinder 0.
  editor.volumeSector = 63;
  TypeAndPressOk("2");
  EXPECT_EQ(EnterCylinder(editor.frameWindow), kValueAccepted);
  EXPECT_EQ(first_, "0");
  // Relative to the volume: the caller adds the hidden sectors.
  EXPECT_EQ(editor.volumeSector, 2u * 255 * 63);
}

TEST_F(ValueEntryDialog, RelativeSectorAndClusterAreStoredForTheCallerToPlace) {
  editor.mode = EditorMode::Volume;
  editor.fatVolume.bpb.cHiddenSectors = 2048;
  editor.volumeSize = 40960;
  // Offered as 100, since the 2048 hidden sectors are taken off before the value is shown.
  editor.volumeSector = 2048 + 100;
  TypeAndPressOk("0x200");
  EXPECT_EQ(EnterRelativeSector(editor.frameWindow), kValueAccepted);
  EXPECT_EQ(first_, "100");
  // 0x200 as typed, without the 2048 hidden sectors added back.
  EXPECT_EQ(editor.volumeSector, 512u);

  dialogs().Clear();
  TypeAndPressOk("0x2");
  EXPECT_EQ(EnterCluster(editor.frameWindow, 9, 10208), kValueAccepted);
  // For a cluster entry the same field holds the cluster number itself, not yet a sector.
  EXPECT_EQ(editor.volumeSector, 2u);

  dialogs().Clear();
  // A fresh mark, so that the refused entry below can be told from the 2 just stored.
  editor.volumeSector = 77;
  TypeAndPressOk("1");  // below cluster 2
  EXPECT_EQ(EnterCluster(editor.frameWindow, 9, 10208), kValueCancelled);
  EXPECT_NE(RangeWarnings().find("from 2 to 10209"), std::string::npos);
  EXPECT_EQ(editor.volumeSector, 77u);
}

TEST_F(ValueEntryDialog, FilePointerStaysWithinTheLastElement) {
  editor.mode = EditorMode::FileOpened;
  editor.fileOffset = 0;
  // The offset itself is still allowed: 0x400 is 1024 and is taken, 1025 is refused.
  editor.lastBlockOffset = 1024;
  TypeAndPressOk("0x400");
  EXPECT_EQ(EnterFilePointer(editor.frameWindow), kValueAccepted);
  EXPECT_EQ(editor.fileOffset, 1024u);
  dialogs().Clear();
  TypeAndPressOk("1025");
  EXPECT_EQ(EnterFilePointer(editor.frameWindow), kValueCancelled);
  EXPECT_EQ(editor.fileOffset, 1024u);
}

// The cancelled entry has to come first, while the flag is still 1; after the accepted one it
// would be 0 in any case.
TEST_F(ValueEntryDialog, AnAcceptedValueShowsTheFirstHalfAgainACancelledOneDoesNot) {
  editor.secondHalfShown = 1;
  dialogs().Expect(IDD_VALUE_ENTRY, [](HWND dialog) { PressButton(dialog, ID_VALUE_CANCEL); });
  EXPECT_EQ(EnterAbsoluteSector(editor.frameWindow), kValueCancelled);
  EXPECT_EQ(editor.secondHalfShown, 1);
  EXPECT_EQ(editor.diskSector, 42u);
  TypeAndPressOk("5");
  EXPECT_EQ(EnterAbsoluteSector(editor.frameWindow), kValueAccepted);
  EXPECT_EQ(editor.secondHalfShown, 0);
  EXPECT_EQ(editor.diskSector, 5u);
}

TEST_F(ValueEntryDialog, EscapeCancels) {
  dialogs().Expect(IDD_VALUE_ENTRY, [](HWND dialog) {
    // A number that OK would accept, so the unchanged sector shows that Escape discards the text.
    WinSetDlgItemText(dialog, ID_VALUE_FIELD, "7");
    PressEscape(dialog);
  });
  EXPECT_EQ(EnterAbsoluteSector(editor.frameWindow), kValueCancelled);
  EXPECT_EQ(editor.diskSector, 42u);
}

// With an all-zero geometry the offer is empty. Each call then beeps once and answers as if
// cancelled, without opening a dialog that could accept nothing.
TEST_F(ValueEntryDialog, NoDialogWhenNothingCanBeAccepted) {
  editor.diskGeometry = {0, 0, 0, 0};
  EXPECT_EQ(EnterHead(editor.frameWindow), kValueCancelled);
  EXPECT_EQ(EnterAbsoluteSector(editor.frameWindow), kValueCancelled);
  EXPECT_TRUE(dialogs().shown.empty());
  const auto beeps = os2::dos::TakeRecordedBeeps();
  ASSERT_EQ(beeps.size(), 2u);
  EXPECT_EQ(beeps[0].frequency, 300u);
  EXPECT_EQ(beeps[0].duration, 100u);
  EXPECT_EQ(editor.diskSector, 42u);
}

TEST_F(ValueEntryDialog, TheFieldTakesThirteenCharacters) {
  std::string kept;
  // Capturing by reference is enough here, as the handler runs inside the Enter call below, while
  // the string still exists.
  dialogs().Expect(IDD_VALUE_ENTRY, [&kept](HWND dialog) {
    // 20 characters, well over the limit, so the field has to cut them. The longest number that
    // can be accepted, -2147483648, needs 11.
    WinSetDlgItemText(dialog, ID_VALUE_FIELD, "12345678901234567890");
    kept = ItemText(dialog, ID_VALUE_FIELD);
    PressButton(dialog, ID_VALUE_CANCEL);
  });
  EnterAbsoluteSector(editor.frameWindow);
  EXPECT_LE(kept.size(), 13u) << kept;
}

}  // namespace
