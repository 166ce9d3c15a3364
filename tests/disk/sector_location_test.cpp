#include <gtest/gtest.h>

#include "disk/sector_location.h"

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

TEST(SectorLocation, CylinderIsKept16BitsWide) {
  kelvor::TrackPosition position = {};
  // 70000 cylinders of one head and one sector: the cylinder wraps at 65536.
  ASSERT_TRUE(kelvor::LocateSector(70000, 1, 1, position));
  EXPECT_EQ(position.cylinder, 70000 - 65536);
}

}  // namespace
