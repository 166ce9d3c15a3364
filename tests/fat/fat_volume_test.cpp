// FatVolumeInfo and its arithmetic, on bytes only: tables of edge cases, the
// fixture volumes made by mkfs.fat and mtools with fsstat and mshowfat as the
// judges, and damaged input of every kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/fat_volume.h"
#include "program_support/diskette_bpb.h"
#include "program_support/fixture_media.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace kelvor;

// Neither reader checks bounds: the caller must pass an offset whose last byte lies inside the
// vector.
unsigned Le16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
ULONG Le32(const std::vector<unsigned char>& b, std::size_t at) {
  // The top byte is widened before the shift, since as an int a value of 0x80 or more would be
  // shifted into the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<ULONG>(b[at + 3]) << 24);
}

// The parameter block of a boot sector as the device would give it, with the
// hidden sectors the volume really has.
BIOSPARAMETERBLOCK BpbOf(const std::vector<unsigned char>& boot, ULONG hidden) {
  // Fields not taken from the boot sector stay zero. The last read covers bytes 32 to 35, so the
  // sector must have at least 36 bytes.
  BIOSPARAMETERBLOCK bpb = {};
  bpb.usBytesPerSector = static_cast<USHORT>(Le16(boot, 11));
  bpb.bSectorsPerCluster = boot[13];
  bpb.usReservedSectors = static_cast<USHORT>(Le16(boot, 14));
  bpb.cFATs = boot[16];
  bpb.cRootEntries = static_cast<USHORT>(Le16(boot, 17));
  bpb.cSectors = static_cast<USHORT>(Le16(boot, 19));
  bpb.bMedia = boot[21];
  bpb.usSectorsPerFAT = static_cast<USHORT>(Le16(boot, 22));
  bpb.usSectorsPerTrack = static_cast<USHORT>(Le16(boot, 24));
  bpb.cHeads = static_cast<USHORT>(Le16(boot, 26));
  // With the volume's start as its hidden sectors, the layout functions give sector numbers
  // counted from the start of the image, which is why the fixture tests subtract that start again.
  bpb.cHiddenSectors = hidden;
  bpb.cLargeSectors = Le32(boot, 32);
  return bpb;
}


FatVolumeInfo VolumeWithCopy(const std::vector<unsigned char>& copy, ULONG clusters) {
  FatVolumeInfo volume;
  // The cluster count has to be set before the copy is made, because the entry width is settled
  // from it. The bytes are put in afterwards, at the size the copy was made for.
  volume.allocation.cUnit = clusters;
  // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_TRUE(MakeFatCopy(volume, static_cast<ULONG>(copy.size())));
  volume.copy = copy;
  return volume;
}

TEST(FatEntries, TwelveBitEntriesArePackedInThreeBytePairs) {
  // Entry 2 of bytes 03 40 00 at offsets 3-5 is 0x003, entry 3 is 0x004.
  std::vector<unsigned char> copy = {0xF0, 0xFF, 0xFF, 0x03, 0x40, 0x00, 0xFF, 0x0F};
  const FatVolumeInfo volume = VolumeWithCopy(copy, 100);
  ASSERT_FALSE(IsFat16(volume));
  EXPECT_EQ(ReadFatEntry(volume, 0), 0xFF0u);
  EXPECT_EQ(ReadFatEntry(volume, 1), 0xFFFu);
  EXPECT_EQ(ReadFatEntry(volume, 2), 0x003u);
  EXPECT_EQ(ReadFatEntry(volume, 3), 0x004u);
  EXPECT_EQ(ReadFatEntry(volume, 4), 0xFFFu);  // bytes 6 and 7: 0xFFF of 0x0FFF
}

TEST(FatEntries, SixteenBitEntriesAreLittleEndianWords) {
  // 5000 clusters are above 4084, so the entries are 16 bits wide and entry 2 starts at byte 4, as
  // the bytes 03 00.
  const FatVolumeInfo volume = VolumeWithCopy({0xF8, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x34, 0x12}, 5000);
  ASSERT_TRUE(IsFat16(volume));
  EXPECT_EQ(ReadFatEntry(volume, 2), 0x0003u);
  EXPECT_EQ(ReadFatEntry(volume, 3), 0x1234u);
}

TEST(FatEntries, AnEntryPastTheEndOfTheCopyIsAnEndOfChain) {
  struct Case {
    const char* name;
    std::size_t size;
    ULONG clusters;
    USHORT cluster;
    USHORT expected;
  };
  const Case cases[] = {
      {"12-bit, second byte past the end", 5, 100, 3, 0xFFF},  // entry 3 is bytes 4 and 5
      {"12-bit, both bytes past the end", 5, 100, 200, 0xFFF},
      {"12-bit, the last whole entry", 6, 100, 3, 0x000},
      {"16-bit, half an entry", 7, 5000, 3, 0xFFFF},
      {"16-bit, far beyond", 8, 5000, 65535, 0xFFFF},
  };
  for (const Case& c : cases) {
    // The copy is all zeros, so an end of chain can come only from the bounds check and not from
    // the data.
    const FatVolumeInfo volume = VolumeWithCopy(std::vector<unsigned char>(c.size, 0), c.clusters);
    EXPECT_EQ(ReadFatEntry(volume, c.cluster), c.expected) << c.name;
    // The row that expects 0x000 is let through: its entry lies wholly inside the copy and is
    // free, which is no end of chain.
    EXPECT_TRUE(IsEndOfChain(ReadFatEntry(volume, c.cluster), IsFat16(volume)) || c.expected == 0) << c.name;
  }
  // Without a copy (after warning 49) every entry ends the chain and no
  // cluster has a predecessor.
  FatVolumeInfo none;
  EXPECT_EQ(ReadFatEntry(none, 2), 0xFFFu);
  none.fat16 = 1;
  EXPECT_EQ(ReadFatEntry(none, 2), 0xFFFFu);
  EXPECT_EQ(FindPreviousCluster(none, 2), 0u);
}

TEST(FatEntries, TheWidthChangesAbove4084ClustersAndTheThresholdsFollowIt) {
  EXPECT_FALSE(HasFat16Entries(4084));
  EXPECT_TRUE(HasFat16Entries(4085));
  EXPECT_FALSE(IsEndOfChain(0xFF7, false));  // the bad-cluster mark is no end
  EXPECT_TRUE(IsEndOfChain(0xFF8, false));
  EXPECT_FALSE(IsEndOfChain(0xFFF7, true));
  EXPECT_TRUE(IsEndOfChain(0xFFF8, true));
  // In a 16-bit FAT 0xFFF is the ordinary cluster number 4095, so the thresholds of one width must
  // not be used for the other.
  EXPECT_FALSE(IsEndOfChain(0xFFF, true));
}

TEST(FatEntries, ThePreviousClusterScanStopsBelowTheClusterCount) {
  // 16-bit: 2 -> 5 -> 9 -> end; entry 12 also points to 9 but lies beyond a
  // cluster count of 10.
  std::vector<unsigned char> copy(64, 0);
  // Stores a 16-bit entry low byte first. It writes into the vector, so the entries must be put
  // before the volume takes its copy of it.
  auto put = [&](unsigned n, unsigned value) {
    copy[2 * n] = static_cast<unsigned char>(value);
    copy[2 * n + 1] = static_cast<unsigned char>(value >> 8);
  };
  put(2, 5);
  put(5, 9);
  put(9, 0xFFFF);
  put(12, 7);
  FatVolumeInfo volume = VolumeWithCopy(copy, 10);
  // A count of 10 would mean 12-bit entries; the flag is set by hand so that a very small FAT is
  // read as 16-bit words.
  volume.fat16 = 1;
  EXPECT_EQ(FindPreviousCluster(volume, 9), 5u);
  EXPECT_EQ(FindPreviousCluster(volume, 5), 2u);
  // The answer 0 can stand for no predecessor because data clusters are numbered from 2.
  EXPECT_EQ(FindPreviousCluster(volume, 2), 0u);  // the first cluster of its chain
  EXPECT_EQ(FindPreviousCluster(volume, 7), 0u);  // entry 12 is never examined
}

// The landmarks add up: the first FAT at 1 and nine sectors a FAT give 10 and 19, and 14 root
// sectors give 33. With one sector a cluster, cluster 2848 lies at 33 + 2846 = 2879, the last of
// the 2880 sectors.
TEST(FatLayout, TheLandmarksOfA144Diskette) {
  const BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
  EXPECT_EQ(BootSectorOf(bpb), 0u);
  EXPECT_EQ(FirstFatSector(bpb), 1u);
  EXPECT_EQ(SecondFatSector(bpb), 10u);
  EXPECT_EQ(RootDirectorySector(bpb), 19u);
  EXPECT_EQ(RootDirectorySectors(bpb), 14u);
  EXPECT_EQ(FirstDataSector(bpb), 33u);
  EXPECT_EQ(ClusterToSector(bpb, 2), 33u);
  EXPECT_EQ(ClusterToSector(bpb, 2848), 33u + 2846u);
  EXPECT_EQ(VolumeSizeOf(bpb), 2880u);
}

TEST(FatLayout, SectorsAndClustersOnAPartitionWithHiddenSectors) {
  BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
  bpb.cHiddenSectors = 63;
  bpb.bSectorsPerCluster = 4;
  struct Case {
    ULONG sector;
    USHORT cluster;
  };
  // The data area starts at 63 + 33 = 96, so sectors 96 to 99 are cluster 2 and sector 100 opens
  // cluster 3. Anything before 96, even sector 0 ahead of the partition, gives 0, which is no data
  // cluster.
  const Case cases[] = {
      {0, 0}, {63, 0}, {63 + 32, 0}, {63 + 33, 2}, {63 + 36, 2}, {63 + 37, 3}, {63 + 33 + 4 * 100, 102},
  };
  for (const Case& c : cases) EXPECT_EQ(SectorToCluster(bpb, c.sector), c.cluster) << c.sector;
  EXPECT_EQ(ClusterToSector(bpb, 2), 63u + 33u);
  EXPECT_EQ(ClusterToSector(bpb, 3), 63u + 37u);
  // A sector number far beyond 16-bit clusters is kept to 16 bits, as the
  // cluster numbers are; a result beyond 32 bits is held.
  bpb.cHiddenSectors = 0xFFFFFF00;
  // 65533 clusters of 4 sectors past a start this high exceed 32 bits; the result stays at the
  // maximum instead of wrapping to a low sector that exists.
  EXPECT_EQ(ClusterToSector(bpb, 65535), 0xFFFFFFFFu);
  bpb.cLargeSectors = 123456;
  // A 16-bit sector count of zero means that the 32-bit field holds the size.
  bpb.cSectors = 0;
  EXPECT_EQ(VolumeSizeOf(bpb), 123456u);
}

TEST(FatLayout, ZeroFieldsNeverReachADivision) {
  struct Case {
    const char* name;
    void (*damage)(BIOSPARAMETERBLOCK&);
  };
  const Case cases[] = {
      {"no bytes per sector", [](BIOSPARAMETERBLOCK& b) { b.usBytesPerSector = 0; }},
      {"no sectors per cluster", [](BIOSPARAMETERBLOCK& b) { b.bSectorsPerCluster = 0; }},
      {"no FAT sectors", [](BIOSPARAMETERBLOCK& b) { b.usSectorsPerFAT = 0; }},
      {"no FATs", [](BIOSPARAMETERBLOCK& b) { b.cFATs = 0; }},
  };
  // Results are not compared in this loop: the calls only have to return, since an unguarded
  // division by the zeroed field could end the test run.
  for (const Case& c : cases) {
    BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
    c.damage(bpb);
    EXPECT_FALSE(FatFieldsUsable(bpb)) << c.name;
    (void)SectorToCluster(bpb, 100);
    (void)ClusterToSector(bpb, 5);
    (void)RootDirectorySectors(bpb);
  }
  BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
  EXPECT_TRUE(FatFieldsUsable(bpb));
  bpb.bSectorsPerCluster = 0;
  EXPECT_EQ(SectorToCluster(bpb, 1000), 0u);
  // The block is taken anew so that the sectors per cluster zeroed before do not count in the next
  // check.
  bpb = harness::Diskette1440Bpb();
  bpb.usBytesPerSector = 0;
  EXPECT_EQ(RootDirectorySectors(bpb), 0u);
}

TEST(FatLayout, TheCopyLimitAndItsSize) {
  BIOSPARAMETERBLOCK bpb = harness::Diskette1440Bpb();
  // 256 sectors of 512 bytes are 131072 bytes, the limit itself; one sector more gives 131584 and
  // is over it.
  bpb.usSectorsPerFAT = 256;
  EXPECT_EQ(FatCopySize(bpb), kFatCopyLimit);  // exactly 128 KiB is loaded
  bpb.usSectorsPerFAT = 257;
  EXPECT_GT(FatCopySize(bpb), kFatCopyLimit);
  bpb.usSectorsPerFAT = 0xFFFF;
  bpb.usBytesPerSector = 0xFFFF;
  // The largest product, 4294836225, still fits in 32 unsigned bits, so the size must come back
  // whole.
  EXPECT_EQ(FatCopySize(bpb), 0xFFFFul * 0xFFFFul);
  FatVolumeInfo volume;
  volume.allocation.cUnit = 4085;
  ASSERT_TRUE(MakeFatCopy(volume, 1024));
  EXPECT_TRUE(volume.loaded);
  EXPECT_TRUE(IsFat16(volume));
  EXPECT_EQ(volume.copy.size(), 1024u);
  ReleaseFatCopy(volume);
  EXPECT_FALSE(volume.loaded);
  EXPECT_TRUE(volume.copy.empty());
  EXPECT_TRUE(IsFat16(volume));  // the flag keeps its last value
}

// ---- the fixture volumes, judged by fsstat and mshowfat ----

std::string Shell(const std::string& command) {
  int status = 0;
  std::string output = harness::Capture(command, status);
  // A failed command fails the test but its output is still returned, so the checks that follow
  // run and show what was printed.
  EXPECT_EQ(status, 0) << command;
  return output;
}

// A number fsstat prints after a label ("Sectors before file system: 2048").
unsigned long FsstatNumber(const std::string& output, const std::string& label) {
  const std::size_t at = output.find(label);
  // A missing label gives the largest number, which no landmark here equals, so the comparison
  // fails instead of passing on a zero.
  if (at == std::string::npos) return ~0ul;
  // Reading stops at the first character that is no digit, so a range such as 33 - 2879 gives its
  // first sector, 33.
  return std::strtoul(output.c_str() + at + label.size(), nullptr, 10);
}

struct FixtureVolume {
  const char* name;
  const char* image;
  ULONG first;  // where the volume starts on the image (its hidden sectors)
};

TEST(FatFixtures, LandmarksAgreeWithFsstat) {
  // Two of the volumes start well inside the same disk image, so a layout function that left out
  // the hidden sectors would disagree with fsstat there, though not on the diskettes.
  const FixtureVolume volumes[] = {
      {"1.44 MB diskette", "floppy-1440.img", 0},
      {"720 KB diskette", "floppy-720.img", 0},
      {"drive C (FAT16)", "disk.img", 2048},
      {"drive E (FAT12, 8 sectors a cluster)", "disk.img", 79872},
  };
  for (const FixtureVolume& v : volumes) {
    const std::string image = harness::FixturePath(v.image);
    const std::vector<unsigned char> boot = harness::FileBytes(image, 512ull * v.first, 512);
    const BIOSPARAMETERBLOCK bpb = BpbOf(boot, v.first);
    ASSERT_TRUE(FatFieldsUsable(bpb)) << v.name;
    const std::string fsstat = Shell("fsstat -o " + std::to_string(v.first) + " " + harness::Quoted(image));
    // fsstat counts from the volume start: "** Cluster Area: 33 - 2879".
    EXPECT_EQ(FirstDataSector(bpb) - v.first, FsstatNumber(fsstat, "Cluster Area: ")) << v.name;
    EXPECT_EQ(ClusterToSector(bpb, 2) - v.first, FsstatNumber(fsstat, "Cluster Area: ")) << v.name;
    EXPECT_EQ(RootDirectorySector(bpb) - v.first, FsstatNumber(fsstat, "Root Directory: ")) << v.name;
    EXPECT_EQ(FirstFatSector(bpb) - v.first, FsstatNumber(fsstat, "* FAT 0: ")) << v.name;
    EXPECT_EQ(SecondFatSector(bpb) - v.first, FsstatNumber(fsstat, "* FAT 1: ")) << v.name;
    // These three checks stand on the edges of cluster 2: the sector just before the data area has
    // no cluster, the last sector of cluster 2 still belongs to it, and the next one is cluster 3.
    EXPECT_EQ(SectorToCluster(bpb, ClusterToSector(bpb, 2) - 1), 0u) << v.name;
    EXPECT_EQ(SectorToCluster(bpb, ClusterToSector(bpb, 2) + bpb.bSectorsPerCluster - 1), 2u) << v.name;
    EXPECT_EQ(SectorToCluster(bpb, ClusterToSector(bpb, 2) + bpb.bSectorsPerCluster), 3u) << v.name;
  }
}

TEST(FatFixtures, TheChainOfTheFragmentedFileIsWhatMshowfatLists) {
  const FixtureVolume volumes[] = {
      {"drive C (FAT16)", "disk.img", 2048},
      {"drive E (FAT12)", "disk.img", 79872},
      {"1.44 MB diskette", "floppy-1440.img", 0},
  };
  for (const FixtureVolume& v : volumes) {
    const std::string image = harness::FixturePath(v.image);
    const std::vector<unsigned char> boot = harness::FileBytes(image, 512ull * v.first, 512);
    FatVolumeInfo volume;
    volume.bpb = BpbOf(boot, v.first);
    const ULONG total = VolumeSizeOf(volume.bpb);
    // The total counts from the start of the volume but the first data sector from the start of
    // the image, so the start is taken out before subtracting. For the 1.44 MB diskette that is
    // (2880 - 33) / 1 = 2847 clusters. It must be set before the copy is made, which takes the
    // entry width from it.
    volume.allocation.cUnit = (total - (FirstDataSector(volume.bpb) - v.first)) / volume.bpb.bSectorsPerCluster;
    ASSERT_TRUE(MakeFatCopy(volume, FatCopySize(volume.bpb)));
    volume.copy = harness::FileBytes(image, 512ull * FirstFatSector(volume.bpb), FatCopySize(volume.bpb));
    // "::/FRAG.BIN <14-15> <18-20>": the runs of the chain.
    const std::string listing = Shell("MTOOLS_SKIP_CHECK=1 mshowfat -i " + harness::Quoted(image) + "@@" +
                                      std::to_string(512ull * v.first) + " ::/FRAG.BIN");
    std::vector<USHORT> expected;
    // Every opening bracket starts a run, and the runs are spread into single clusters: <14-15>
    // <18-20> becomes 14, 15, 18, 19, 20.
    for (std::size_t at = listing.find('<'); at != std::string::npos; at = listing.find('<', at + 1)) {
      unsigned first = 0, last = 0;
      const int got = std::sscanf(listing.c_str() + at, "<%u-%u>", &first, &last);
      // A run of one cluster has no second number, so sscanf fills only the first and the run ends
      // where it began.
      if (got == 1) last = first;
      for (unsigned c = first; c <= last; ++c) expected.push_back(static_cast<USHORT>(c));
    }
    // Two clusters at least are needed: the walk starts from the first one, and the way back needs
    // a pair to test.
    ASSERT_GE(expected.size(), 2u) << v.name << ": " << listing;
    std::vector<USHORT> walked = {expected[0]};
    // The bound of 100 clusters ends the walk even if wrong entries lead it in a circle; the
    // comparison below then fails instead of the test hanging.
    for (USHORT c = ReadFatEntry(volume, expected[0]); !IsEndOfChain(c, IsFat16(volume)) && walked.size() < 100;
         c = ReadFatEntry(volume, c)) {
      walked.push_back(c);
    }
    EXPECT_EQ(walked, expected) << v.name;
    // And backwards, cluster by cluster.
    for (std::size_t i = expected.size() - 1; i > 0; --i) {
      EXPECT_EQ(FindPreviousCluster(volume, expected[i]), expected[i - 1]) << v.name;
    }
    // The first cluster of the file is pointed to by no entry, so the scan has to run through the
    // whole FAT and answer 0.
    EXPECT_EQ(FindPreviousCluster(volume, expected[0]), 0u) << v.name;
  }
}

// A volume made by mkfs.fat whose total sector count is set so that it has
// exactly `clusters` clusters of one sector.
std::string VolumeWithClusters(const std::string& folder, ULONG clusters) {
  const std::string image = folder + "/c" + std::to_string(clusters) + ".img";
  // The image is made with 2000 KiB, that is 4000 sectors of 512 bytes, fewer than either test
  // needs; the count and the file length are set to the wanted size further down.
  Shell("mkfs.fat -F 12 -s 1 -r 512 -C " + harness::Quoted(image) + " 2000 >/dev/null");
  const std::vector<unsigned char> boot = harness::FileBytes(image, 0, 512);
  const BIOSPARAMETERBLOCK bpb = BpbOf(boot, 0);
  // With one sector a cluster, the clusters wanted are simply added to the sectors that lie before
  // the data area.
  const ULONG total = FirstDataSector(bpb) + clusters;
  char bytes[16];
  // The count is written as two octal escapes for the shell's printf, low byte first as the boot
  // sector stores it: 4141, or 0x102D, becomes \055\020.
  std::snprintf(bytes, sizeof bytes, "\\%03o\\%03o", total & 0xFF, (total >> 8) & 0xFF);
  // Offset 19 is the 16-bit sector count that BpbOf also reads. Without notrunc, dd would cut the
  // image off after these two bytes.
  Shell("printf '" + std::string(bytes) + "' | dd of=" + harness::Quoted(image) +
        " bs=1 seek=19 conv=notrunc status=none");
  // The file is brought to the length the boot sector now claims, so that fsstat finds every
  // sector it counts.
  Shell("truncate -s " + std::to_string(512ull * total) + " " + harness::Quoted(image));
  return image;
}

TEST(FatFixtures, The4084And4085ClusterBoundaryIsFsstatsOwn) {
  const std::string folder = harness::MakeTestFolder("kelvor-fat-width");
  struct Case {
    ULONG clusters;
    const char* type;
  };
  for (const Case& c : {Case{4084, "FAT12"}, Case{4085, "FAT16"}}) {
    const std::string image = VolumeWithClusters(folder, c.clusters);
    const std::string fsstat = Shell("fsstat " + harness::Quoted(image));
    EXPECT_NE(fsstat.find(std::string("File System Type: ") + c.type), std::string::npos) << c.clusters;
    // Clusters are numbered from 2, so the last one is the count plus 1: 4084 clusters run from 2
    // to 4085.
    EXPECT_EQ(FsstatNumber(fsstat, "Total Cluster Range: 2 - "), c.clusters + 1) << c.clusters;
    EXPECT_EQ(HasFat16Entries(c.clusters), std::string(c.type) == "FAT16");
  }
  // Only EXPECT checks stand before this in the test, so a failed one does not return early and
  // leave the folder behind.
  std::filesystem::remove_all(folder);
}

}  // namespace
