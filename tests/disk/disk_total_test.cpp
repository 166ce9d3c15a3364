// The sector count of a disk from its device parameters.
#include <gtest/gtest.h>

#include "disk/physical_disk.h"

namespace {

TEST(DiskTotalSectors, IsTheReportedCountBelowTheProductAndTheProductOtherwise) {
  struct Case {
    const char* name;
    USHORT cylinders, heads, sectorsPerTrack;
    ULONG reported;
    ULONG total;
  };
  // 98 * 16 * 63 is 98784, so a reported 98304 is taken as it stands, while 0 counts as not told.
  // 4 * 16 * 63 is 4032, which caps a reported 5000. 65535 * 65535 * 2 needs more than 32 bits and
  // stops at the largest ULONG instead of wrapping. Without cylinders the product 0 wins over the
  // reported 1000.
  const Case cases[] = {
      {"a partial last cylinder", 98, 16, 63, 98304, 98304},
      {"whole cylinders", 80, 2, 18, 2880, 2880},
      {"no count reported (OS/2 leaves the words 0)", 98, 16, 63, 0, 98784},
      {"a count beyond the cylinders is not reachable", 4, 16, 63, 5000, 4032},
      {"a product beyond 32 bits", 65535, 65535, 2, 0, 0xFFFFFFFFu},
      {"no geometry", 0, 16, 63, 1000, 0},
  };
  for (const Case& c : cases) {
    DEVICEPARAMETERBLOCK device{};
    device.cCylinders = c.cylinders;
    device.cHeads = c.heads;
    device.cSectorsPerTrack = c.sectorsPerTrack;
    device.cTotalSectors = c.reported;
    EXPECT_EQ(kelvor::DiskTotalSectors(device), c.total) << c.name;
  }
}

}  // namespace
