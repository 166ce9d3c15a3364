/*
 * Checks the track layout packet from its bytes to its dump on the screen. A packet is built for a
 * number of sectors, gets its header, is measured or dumped, and is then freed, which also clears
 * its pointer. The sector size comes from the menu's check marks, and the dump also depends on the
 * volume's sectors per track in the shared editor record, so both are set before the call.
 */
#include <gtest/gtest.h>

#include "core/text_window.h"
#include "disk/track_layout.h"
#include "program_support/program_harness.h"
#include "core/option_items.h"

namespace {

using namespace harness;

class TrackLayout : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
};

// Joins two bytes, low byte first. The words start at odd offsets, because a single byte precedes
// them in the packet.
USHORT Word(const TrackLayoutPacket& packet, ULONG offset) {
  return static_cast<USHORT>(packet.bytes[offset] | (packet.bytes[offset + 1] << 8));
}

TEST_F(TrackLayout, BuildsOneEntryPerSectorOfTheTrack) {
  for (USHORT entries : {USHORT{0}, USHORT{1}, USHORT{18}, USHORT{63}, USHORT{255}, USHORT{65535}}) {
    TrackLayoutPacket packet = BuildTrackLayout(entries);
    ASSERT_NE(packet.bytes, nullptr);
    EXPECT_EQ(packet.entries, entries);
    // The header is one byte and four words, 9 bytes, and each entry is two words. 65535 entries
    // give 262149 bytes, more than 16 bits hold.
    EXPECT_EQ(TrackLayoutLength(packet), 9u + 4u * entries);
    for (ULONG j = 0; j < 9; ++j) EXPECT_EQ(packet.bytes[j], 0);
    // The largest table is sampled at every 997th entry, which misses its last one, so that entry
    // is checked separately below.
    for (ULONG k = 0; k < entries; k += (entries > 300 ? 997 : 1)) {
      EXPECT_EQ(Word(packet, 9 + 4 * k), k + 1);
      EXPECT_EQ(Word(packet, 11 + 4 * k), 512);
    }
    if (entries > 0) {
      EXPECT_EQ(Word(packet, 9 + 4 * (entries - 1u)), entries);
    }
    // 513 is 0x0201, so swapped bytes in the cylinder would show. The header stores the head
    // before the cylinder, unlike TrackPosition.
    SetTrackLayoutHeader(packet, 0, TrackPosition{513, 7, 17}, 1);
    EXPECT_EQ(Word(packet, 1), 7);
    EXPECT_EQ(Word(packet, 3), 513);
    EXPECT_EQ(Word(packet, 5), 17);
    EXPECT_EQ(Word(packet, 7), 1);
    FreeTrackLayout(packet);
    EXPECT_EQ(packet.bytes, nullptr);
  }
}

TEST_F(TrackLayout, TheLastCheckedSectorSizeWins) {
  struct Case {
    bool c1024, c512, c256, c128;
    USHORT size;
  };
  // The order is 1024, 512, 256, 128, and a later mark beats an earlier one: 1024 with 128 gives
  // 128. With no mark the size is 512.
  const Case cases[] = {{false, true, false, false, 512}, {true, false, false, false, 1024},
                        {false, false, true, false, 256}, {false, false, false, true, 128},
                        {true, true, false, false, 512},  {true, false, false, true, 128},
                        {false, false, false, false, 512}};
  for (const Case& c : cases) {
    SetChecked(IDM_SECTOR_SIZE_1024, c.c1024);
    SetChecked(IDM_SECTOR_SIZE_512, c.c512);
    SetChecked(IDM_SECTOR_SIZE_256, c.c256);
    SetChecked(IDM_SECTOR_SIZE_128, c.c128);
    EXPECT_EQ(ChosenSectorSize(), c.size);
  }
  SetChecked(IDM_SECTOR_SIZE_1024, false);
  SetChecked(IDM_SECTOR_SIZE_512, true);
  SetChecked(IDM_SECTOR_SIZE_256, false);
  SetChecked(IDM_SECTOR_SIZE_128, false);
}

TEST_F(TrackLayout, TheDumpShowsTheVolumesSectorsPerTrackButNoMoreThanThePacketHolds) {
  struct Case {
    USHORT packetEntries;
    USHORT volumeSectors;
    int tableRows;
    const char* lastRow;
  };
  // A row holds four entries, so 18 entries take five rows and the last has two: 11 00 is sector
  // 17, 00 02 is 512.
  const Case cases[] = {
      {18, 18, 5, "11 00 00 02 12 00 00 02"},  // entries 17 and 18
      {18, 64, 5, "11 00 00 02 12 00 00 02"},  // capped by the packet
      {63, 4, 1, "01 00 00 02 02 00 00 02 03 00 00 02 04 00 00 02"},
      {9, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    ResetEditor();
    BYTE blank[4] = {' ', 0x07, 0, 0};
    // Blanked for each case, so that the check for an empty row after the table cannot meet rows
    // of a longer table before it.
    VioScrollUp(0, 0, 31, 75, 0xFFFF, blank, ProgramWindow::space);
    TrackLayoutPacket packet = BuildTrackLayout(c.packetEntries);
    SetTrackLayoutHeader(packet, 0, TrackPosition{2, 1, 5}, 1);
    editor.fatVolume.bpb.usSectorsPerTrack = c.volumeSectors;
    DumpTrackLayout(packet);
    EXPECT_EQ(ScreenRow(0), textTable[193]);
    EXPECT_EQ(ScreenRow(1), "00 01 00 02 00 05 00 01 00");
    for (int row = 0; row < c.tableRows; ++row) EXPECT_NE(ScreenRow(static_cast<USHORT>(2 + row)), "");
    if (c.lastRow) {
      EXPECT_EQ(ScreenRow(static_cast<USHORT>(1 + c.tableRows)), c.lastRow);
    }
    EXPECT_EQ(ScreenRow(static_cast<USHORT>(2 + c.tableRows)), "");
    EXPECT_EQ(ScreenRow(20), textTable[194]);
    FreeTrackLayout(packet);
  }
}

// 255 entries would need 64 rows, but only 30 remain from row 2 on; row 31 starts with entry 117,
// which is 0x75.
TEST_F(TrackLayout, ALongTableStaysInsideTheScreen) {
  TrackLayoutPacket packet = BuildTrackLayout(255);
  editor.fatVolume.bpb.usSectorsPerTrack = 255;
  DumpTrackLayout(packet);
  EXPECT_EQ(ScreenRow(31).substr(0, 11), "75 00 00 02");  // entry 117 = 4 x (31 - 2) + 1 opens row 31
  FreeTrackLayout(packet);
}

}  // namespace
