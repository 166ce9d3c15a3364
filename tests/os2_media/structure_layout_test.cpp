// The packets and parameter blocks keep the byte offsets OS/2 documents.
#include <gtest/gtest.h>

#include <cstddef>

#include "os2.h"

namespace {

// Compares the compiler's offsets for chosen fields of the OS/2 device and file system structures
// with fixed numbers. Each row of the table pairs a printable name with an offsetof result and the
// expected value, and one loop checks them all. Nothing is called at run time, so a failure points
// to a changed declaration or packing in the headers.
struct FieldOffset {
  const char* name;
  // Filled by offsetof, so it follows the declaration, whereas the expected number is written by
  // hand and must not be adjusted to match a changed structure.
  std::size_t actual;
  std::size_t expected;
};

// The odd offsets hold only when the structures are packed. In TRACKLAYOUT the one byte before
// usHead puts it at 1; natural alignment of a 16-bit field would move it to 2 and shift what
// follows.
TEST(DeviceStructures, FieldsSitAtTheirDocumentedOffsets) {
  const FieldOffset fields[] = {
      {"TRACKLAYOUT.usHead", offsetof(TRACKLAYOUT, usHead), 1},
      {"TRACKLAYOUT.usCylinder", offsetof(TRACKLAYOUT, usCylinder), 3},
      {"TRACKLAYOUT.usFirstSector", offsetof(TRACKLAYOUT, usFirstSector), 5},
      {"TRACKLAYOUT.cSectors", offsetof(TRACKLAYOUT, cSectors), 7},
      {"TRACKLAYOUT.TrackTable", offsetof(TRACKLAYOUT, TrackTable), 9},
      {"BPB.bSectorsPerCluster", offsetof(BIOSPARAMETERBLOCK, bSectorsPerCluster), 2},
      {"BPB.usReservedSectors", offsetof(BIOSPARAMETERBLOCK, usReservedSectors), 3},
      {"BPB.cFATs", offsetof(BIOSPARAMETERBLOCK, cFATs), 5},
      {"BPB.cRootEntries", offsetof(BIOSPARAMETERBLOCK, cRootEntries), 6},
      {"BPB.cSectors", offsetof(BIOSPARAMETERBLOCK, cSectors), 8},
      {"BPB.bMedia", offsetof(BIOSPARAMETERBLOCK, bMedia), 10},
      {"BPB.usSectorsPerFAT", offsetof(BIOSPARAMETERBLOCK, usSectorsPerFAT), 11},
      {"BPB.usSectorsPerTrack", offsetof(BIOSPARAMETERBLOCK, usSectorsPerTrack), 13},
      {"BPB.cHeads", offsetof(BIOSPARAMETERBLOCK, cHeads), 15},
      {"BPB.cHiddenSectors", offsetof(BIOSPARAMETERBLOCK, cHiddenSectors), 17},
      {"BPB.cLargeSectors", offsetof(BIOSPARAMETERBLOCK, cLargeSectors), 21},
      {"BPB.abReserved", offsetof(BIOSPARAMETERBLOCK, abReserved), 25},
      {"BPB.cCylinders", offsetof(BIOSPARAMETERBLOCK, cCylinders), 31},
      {"BPB.bDeviceType", offsetof(BIOSPARAMETERBLOCK, bDeviceType), 33},
      {"BPB.fsDeviceAttr", offsetof(BIOSPARAMETERBLOCK, fsDeviceAttr), 34},
      {"DPB.cCylinders", offsetof(DEVICEPARAMETERBLOCK, cCylinders), 2},
      {"DPB.cHeads", offsetof(DEVICEPARAMETERBLOCK, cHeads), 4},
      {"DPB.cSectorsPerTrack", offsetof(DEVICEPARAMETERBLOCK, cSectorsPerTrack), 6},
      {"FSALLOCATE.cSectorUnit", offsetof(FSALLOCATE, cSectorUnit), 4},
      {"FSALLOCATE.cUnit", offsetof(FSALLOCATE, cUnit), 8},
      {"FSALLOCATE.cUnitAvail", offsetof(FSALLOCATE, cUnitAvail), 12},
      {"FSALLOCATE.cbSector", offsetof(FSALLOCATE, cbSector), 16},
      {"FSINFO.vol.cch", offsetof(FSINFO, vol.cch), 4},
      {"FSINFO.vol.szVolLabel", offsetof(FSINFO, vol.szVolLabel), 5},
      {"FSQBUFFER2.cbName", offsetof(FSQBUFFER2, cbName), 2},
      {"FSQBUFFER2.cbFSDName", offsetof(FSQBUFFER2, cbFSDName), 4},
      {"FSQBUFFER2.cbFSAData", offsetof(FSQBUFFER2, cbFSAData), 6},
      {"FSQBUFFER2.szName", offsetof(FSQBUFFER2, szName), 8},
  };
  // EXPECT_EQ does not stop the loop, so one run reports every field that moved, each under its
  // name.
  for (const FieldOffset& field : fields) EXPECT_EQ(field.actual, field.expected) << field.name;
}

}  // namespace
