#include <gtest/gtest.h>

#include "core/sector_location.h"

namespace {

TEST(SectorLocation, SplitsAbsoluteSectorsIntoCylinderHeadAndSector) {
  struct Case {
    ULONG sector;
    USHORT heads, sectorsPerTrack;
    USHORT cylinder, head, firstSector;
  };
  const Case cases[] = {
      {0, 16, 63, 0, 0, 0},            // the first sector: table sector number 1
      {62, 16, 63, 0, 0, 62},          // the last sector of the first track
      {63, 16, 63, 0, 1, 0},           // T: head 1, index 0
      {16 * 63, 16, 63, 1, 0, 0},      // H x T: cylinder 1
      {16 * 63 + 65, 16, 63, 1, 1, 2},
      {2879, 2, 18, 79, 1, 17},        // the last sector of a 1.44 MB diskette
      {100, 1, 1, 100, 0, 0},
      {70000, 255, 63, 4, 91, 7},      // 70000 = 4 x 16065 + 91 x 63 + 7
  };
  for (const Case& c : cases) {
    kelvor::TrackPosition position = {};
    ASSERT_TRUE(kelvor::LocateSector(c.sector, c.heads, c.sectorsPerTrack, position)) << c.sector;
    const ULONG perCylinder = static_cast<ULONG>(c.heads) * c.sectorsPerTrack;
    // The split is the published one, and it gives the sector back.
    EXPECT_EQ(position.cylinder, c.sector / perCylinder) << c.sector;
    EXPECT_EQ(static_cast<ULONG>(position.cylinder) * perCylinder + position.head * c.sectorsPerTrack +
                  position.firstSector,
              c.sector);
    EXPECT_EQ(position.cylinder, c.cylinder) << c.sector;
    EXPECT_EQ(position.head, c.head) << c.sector;
    EXPECT_EQ(position.firstSector, c.firstSector) << c.sector;
  }
}

TEST(SectorLocation, RefusesAGeometryWithoutHeadsOrSectors) {
  kelvor::TrackPosition position = {7, 7, 7};
  EXPECT_FALSE(kelvor::LocateSector(10, 0, 63, position));
  EXPECT_FALSE(kelvor::LocateSector(10, 16, 0, position));
  EXPECT_FALSE(kelvor::LocateSector(0, 0, 0, position));
  EXPECT_EQ(position.cylinder, 7);
  EXPECT_EQ(position.head, 7);
  EXPECT_EQ(position.firstSector, 7);
}

// A packet holds 16-bit cylinders: a sector beyond cylinder 65535 has no
// track place (a cut cylinder would name another sector), and a cylinder of
// more than 65536 sectors still splits exactly.
TEST(SectorLocation, ASectorBeyondSixteenBitCylindersHasNoTrackPlace) {
  struct Case {
    ULONG sector;
    USHORT heads, sectorsPerTrack;
    bool placed;
  };
  const Case cases[] = {
      {65535, 1, 1, true},             // the last cylinder a packet names
      {65536, 1, 1, false},            // one further
      {70000, 1, 1, false},            // relative sector 70000 of a 1/1 volume
      {72048, 1, 1, false},            // the same, hidden 2048
      {0xFFFFFFFF, 255, 63, false},
      {65535u * 16065u + 16064u, 255, 63, true},  // the last sector of cylinder 65535
      {200000, 1000, 100, true},       // 100000 sectors a cylinder: head 0 of cylinder 2
      {0xFFFFFFFF, 65535, 65535, true},
  };
  for (const Case& c : cases) {
    kelvor::TrackPosition position = {7, 7, 7};
    EXPECT_EQ(kelvor::LocateSector(c.sector, c.heads, c.sectorsPerTrack, position), c.placed) << c.sector;
    if (!c.placed) continue;
    const unsigned long long perCylinder = static_cast<unsigned long long>(c.heads) * c.sectorsPerTrack;
    EXPECT_EQ(position.cylinder * perCylinder + static_cast<unsigned long long>(position.head) * c.sectorsPerTrack +
                  position.firstSector,
              c.sector)
        << c.sector;
    EXPECT_LT(position.head, c.heads) << c.sector;
    EXPECT_LT(position.firstSector, c.sectorsPerTrack) << c.sector;
  }
}

}  // namespace
