// The byte work of the diskette erase: freeing a FAT, keeping the volume
// label of a root directory, the FAT width and the media checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "disk/erase_tables.h"
#include "program_support/diskette_bpb.h"

namespace {

using namespace kelvor;

// Two 12-bit entries share three bytes. Entry 3 starts at byte 4 and takes the upper 12 bits of
// bytes 4 and 5; entry 2 starts at byte 3 and takes the lower 12 bits of bytes 3 and 4. The vector
// must reach one byte past the offset.
unsigned Fat12Entry(const std::vector<unsigned char>& fat, unsigned n) {
  const unsigned offset = n * 3 / 2;
  const unsigned pair = fat[offset] | (fat[offset + 1] << 8);
  return (n & 1) ? pair >> 4 : pair & 0xFFF;
}

// Changes only the half byte that belongs to the entry and keeps the other half for its neighbour.
// For entry 3 and 0xFF7, the 7 goes into the upper half of byte 4 and 0xFF into byte 5.
void SetFat12Entry(std::vector<unsigned char>& fat, unsigned n, unsigned value) {
  const unsigned offset = n * 3 / 2;
  if (n & 1) {
    fat[offset] = static_cast<unsigned char>((fat[offset] & 0x0F) | ((value & 0x0F) << 4));
    fat[offset + 1] = static_cast<unsigned char>(value >> 4);
  } else {
    fat[offset] = static_cast<unsigned char>(value & 0xFF);
    fat[offset + 1] = static_cast<unsigned char>((fat[offset + 1] & 0xF0) | ((value >> 8) & 0x0F));
  }
}

TEST(ClearFat, TwelveBitEntriesAreFreedButTheFirstTwoAndTheBadOnesKeep) {
  // 10 bytes hold entries 0-5 whole; entry 6 would need bytes 9 and 10.
  std::vector<unsigned char> fat(12, 0);
  // Eight entries of 12 bits fill the 12 bytes exactly, so entries 6 and 7 lie partly or wholly
  // behind the 10 bytes that are cleared.
  const unsigned values[] = {0xFF0, 0xFFF, 0x003, 0xFF7, 0x123, 0xFF7, 0xABC, 0x456};
  for (unsigned n = 0; n < 8; ++n) SetFat12Entry(fat, n, values[n]);
  std::vector<unsigned char> cleared = fat;
  ClearFat(cleared.data(), 10, false);
  // Entry 6 keeps 0xABC although byte 9 is inside the length: clearing it would take byte 10 as
  // well, and clearing byte 9 alone would leave a damaged entry.
  const unsigned expected[] = {0xFF0, 0xFFF, 0, 0xFF7, 0, 0xFF7, 0xABC, 0x456};
  for (unsigned n = 0; n < 8; ++n) EXPECT_EQ(Fat12Entry(cleared, n), expected[n]) << "entry " << n;
  EXPECT_EQ(cleared[10], fat[10]);
  EXPECT_EQ(cleared[11], fat[11]);
}

TEST(ClearFat, SixteenBitEntriesAreClearedAsSixteenBitEntries) {
  // Read low byte first, the fifth entry is 0x0FF7. That marks a bad cluster only with 12-bit
  // entries, so here it must be freed, while 0xFFF7 stays. The 0xFFFF in the sixth entry is freed,
  // unlike the one in the second, which is reserved.
  std::vector<unsigned char> fat = {0xF8, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0xF7, 0xFF, 0xF7, 0x0F, 0xFF, 0xFF, 0x7A};
  ClearFat(fat.data(), fat.size(), true);
  const std::vector<unsigned char> expected = {0xF8, 0xFF, 0xFF, 0xFF, 0, 0, 0xF7, 0xFF, 0, 0, 0, 0, 0x7A};
  EXPECT_EQ(fat, expected);  // the odd last byte is no whole entry
}

// The name is copied up to its first 0x00, so a name that begins with one copies nothing. The
// start cluster 7 gives the entry a nonzero byte behind the attribute, which shows whether all 32
// bytes are moved or cleared.
std::vector<unsigned char> Entry(const char* name, unsigned char attribute) {
  std::vector<unsigned char> entry(32, 0);
  std::memcpy(entry.data(), name, std::strlen(name));
  entry[11] = attribute;
  entry[26] = 7;
  return entry;
}

// The index counts entries of 32 bytes, not bytes. There is no bounds check, so the caller must
// make the directory large enough.
void Put(std::vector<unsigned char>& root, unsigned index, const std::vector<unsigned char>& entry) {
  std::memcpy(root.data() + 32 * index, entry.data(), 32);
}

// The label has to be looked for through the whole directory and not just in its first sector. It
// must arrive at entry 0 complete, and its old place must be cleared like the files.
TEST(KeepOnlyVolumeLabel, ALabelInTheThirdSectorMovesToTheFirstEntry) {
  std::vector<unsigned char> root(14 * 512, 0);
  Put(root, 0, Entry("README  TXT", 0x20));
  Put(root, 1, Entry("DOCS       ", 0x10));
  const auto label = Entry("KELVOR_A   ", 0x08);
  Put(root, 34, label);  // sector 3 of the directory, its third entry
  KeepOnlyVolumeLabel(root.data(), root.size());
  EXPECT_EQ(std::vector<unsigned char>(root.begin(), root.begin() + 32), label);
  for (std::size_t i = 32; i < root.size(); ++i) ASSERT_EQ(root[i], 0) << "byte " << i;
}

// Entry 0 already holds a label, yet the later one in entry 3 replaces it, so the search may not
// stop at the first find.
TEST(KeepOnlyVolumeLabel, FreeEntriesStayAndTheLastLabelWins) {
  std::vector<unsigned char> root(4 * 32, 0);
  Put(root, 0, Entry("OLDLABEL   ", 0x08));
  // The literal begins with 0x00, so Entry copies no name from it and the 'X' is set by hand. The
  // result is a free entry with remains in bytes 5, 11 and 26.
  std::vector<unsigned char> free = Entry("\0STALE", 0x20);
  free[5] = 'X';
  Put(root, 1, free);
  Put(root, 3, Entry("NEWLABEL   ", 0x08));
  KeepOnlyVolumeLabel(root.data(), root.size());
  EXPECT_EQ(std::vector<unsigned char>(root.begin(), root.begin() + 32), Entry("NEWLABEL   ", 0x08));
  // The free entry must come back byte for byte, remains included, because its first byte already
  // says that it is free.
  EXPECT_EQ(std::vector<unsigned char>(root.begin() + 32, root.begin() + 64), free);
  for (std::size_t i = 96; i < root.size(); ++i) ASSERT_EQ(root[i], 0);
  // A volume-label attribute with other bits set is an ordinary entry.
  std::vector<unsigned char> longName(32, 0);
  // 0x0F contains the label bit 0x08, so testing that bit alone would keep this entry. The whole
  // attribute has to be compared.
  Put(longName, 0, Entry("ALONGNAME  ", 0x0F));
  KeepOnlyVolumeLabel(longName.data(), longName.size());
  EXPECT_EQ(longName, std::vector<unsigned char>(32, 0));
}


// The cluster count is the sectors less the system area, divided by the cluster size, and 16-bit
// entries begin at 4085. The plain diskette has 2880 - 33 = 2847 clusters; 4085 sectors in pairs
// make only 2042. A cluster size of 0 must not be divided by, and 20 sectors less 33 must not wrap
// to a huge count.
TEST(EraseUses16BitEntries, TheWidthFollowsTheClusterCount) {
  struct Case {
    const char* what;
    USHORT sectors;
    BYTE sectorsPerCluster;
    bool sixteenBit;
  };
  // System area of the 1.44 MB block: 1 + 2 x 9 + 14 = 33 sectors.
  const Case cases[] = {
      {"1.44 MB diskette", 2880, 1, false},
      {"4084 clusters", 33 + 4084, 1, false},
      {"4085 clusters", 33 + 4085, 1, true},
      {"4085 sectors of 2-sector clusters", 33 + 4085, 2, false},
      {"2.88 MB of 1-sector clusters", 5760, 1, true},
      {"no cluster size", 5760, 0, false},
      {"smaller than its system area", 20, 1, false},
  };
  for (const Case& c : cases) {
    // Starts from the full 1.44 MB block each time, so the system area stays at 33 sectors and
    // only the two changed fields decide.
    BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
    bpb.cSectors = c.sectors;
    bpb.bSectorsPerCluster = c.sectorsPerCluster;
    EXPECT_EQ(EraseUses16BitEntries(bpb), c.sixteenBit) << c.what;
  }
}

// A result of 0 lets the erase go on; the other numbers tell the kind of refusal: 23 for the
// device type, 101 for the geometry or the total size, 102 for the sector size.
TEST(EraseRefusal, OnlyDiskettesOfDisketteSizeAreErased) {
  struct Case {
    const char* what;
    void (*change)(BIOSPARAMETERBLOCK&);
    USHORT refusal;
  };
  // 25 sectors a track are refused although 36 pass, so an upper limit alone would not do. 19531 x
  // 512 is the last multiple below 10,000,000 bytes. The case of 1440 sectors of 1024 bytes has
  // the same capacity as the 1.44 MB diskette, so only its sector size can be the reason.
  const Case cases[] = {
      {"1.44 MB", [](BIOSPARAMETERBLOCK&) {}, 0},
      {"fixed disk", [](BIOSPARAMETERBLOCK& b) { b.bDeviceType = 5; }, 23},
      {"tape", [](BIOSPARAMETERBLOCK& b) { b.bDeviceType = 6; }, 23},
      {"optical", [](BIOSPARAMETERBLOCK& b) { b.bDeviceType = 8; }, 23},
      {"25 sectors a track", [](BIOSPARAMETERBLOCK& b) { b.usSectorsPerTrack = 25; }, 101},
      {"36 sectors a track", [](BIOSPARAMETERBLOCK& b) { b.usSectorsPerTrack = 36; }, 0},
      {"37 sectors a track", [](BIOSPARAMETERBLOCK& b) { b.usSectorsPerTrack = 37; }, 101},
      {"no sectors a track", [](BIOSPARAMETERBLOCK& b) { b.usSectorsPerTrack = 0; }, 101},
      {"no heads", [](BIOSPARAMETERBLOCK& b) { b.cHeads = 0; }, 101},
      {"no sectors", [](BIOSPARAMETERBLOCK& b) { b.cSectors = 0; }, 101},
      {"9,999,872 bytes", [](BIOSPARAMETERBLOCK& b) { b.cSectors = 19531; }, 0},
      {"10,000,384 bytes", [](BIOSPARAMETERBLOCK& b) { b.cSectors = 19532; }, 101},
      {"1024-byte sectors", [](BIOSPARAMETERBLOCK& b) { b.usBytesPerSector = 1024; b.cSectors = 1440; }, 102},
      {"sectors of no size", [](BIOSPARAMETERBLOCK& b) { b.usBytesPerSector = 0; }, 102},
  };
  for (const Case& c : cases) {
    BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
    c.change(bpb);
    EXPECT_EQ(EraseRefusal(bpb), c.refusal) << c.what;
  }
}

}  // namespace
