// Moving about a FAT32 volume through the navigation functions: the root
// directory's first cluster, the entries followed by their 28-bit start
// clusters, and the chain and cluster steps over the FAT read through the
// cache (never a FAT copy), through the navigation functions. Judged by
// mshowfat and the image's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dir_entry_layout.h"
#include "core/editor_state.h"
#include "core/fat_volume.h"
#include "core/little_endian.h"
#include "editing/editing_harness.h"
#include "fat/fat32_volume.h"
#include "fat/volume_navigation.h"
#include "program_support/fixture_media.h"
#include "program_support/script_run.h"
#include "resources/resource_ids.h"

namespace {

using harness::Capture;

using namespace kelvor;
using namespace editing;

constexpr char kLetter = 'K';

class Fat32Navigation : public EditingTest {
 protected:
  void OpenVolumeOf(const std::string& fixture) {
    image_ = folder_ + "/" + fixture;
    std::filesystem::copy_file(harness::FixturePath(fixture), image_);
    Start("", {"drive K=" + image_});
    Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + (kLetter - 'A')));
    ASSERT_TRUE(EditingFat32Volume());
    // The layout from the image's own boot sector.
    std::vector<unsigned char> boot(512);
    std::ifstream(image_, std::ios::binary).read(reinterpret_cast<char*>(boot.data()), 512);
    perCluster_ = boot[13];
    firstData_ = Le16(boot.data() + 14) + boot[16] * Le32(boot.data() + 36);
    rootCluster_ = Le32(boot.data() + 44);
    boxes().shown.clear();
  }
  ULONG SectorOf(unsigned long cluster) const { return firstData_ + (cluster - 2) * perCluster_; }
  // Selects the entry whose 11-byte name is `name` in the sector shown.
  bool Select(const std::string& name) {
    for (unsigned i = 0; i < 16; ++i) {
      if (std::string(reinterpret_cast<const char*>(editor.activeBuffer->bytes) + 32 * i, 11) == name) {
        editor.entryIndex = i;
        return true;
      }
    }
    return false;
  }
  std::string Shown(unsigned length) const {
    return std::string(reinterpret_cast<const char*>(editor.activeBuffer->bytes), length);
  }

  std::string image_;
  unsigned perCluster_ = 0;
  unsigned long firstData_ = 0;
  unsigned long rootCluster_ = 0;
};

TEST_F(Fat32Navigation, RootAndEntriesFollowTwentyEightBitClusters) {
  OpenVolumeOf("fat32-s1.img");
  GoRootDirectory();
  EXPECT_EQ(editor.volumeSector, SectorOf(rootCluster_));
  EXPECT_EQ(Shown(8), "KELVOR32");
  // Down the deep directories to END.TXT; each entry's start cluster is read
  // whole (the high word is 0 here, so this checks the low word's place).
  ASSERT_TRUE(Select("DEEP       "));
  OpenSelectedEntry();
  for (const char* level : {"L1         ", "L2         ", "L3         ", "L4         ", "L5         ",
                            "L6         ", "L7         ", "L8         "}) {
    ASSERT_TRUE(Select(level)) << level;
    OpenSelectedEntry();
  }
  ASSERT_TRUE(Select("END     TXT"));
  OpenSelectedEntry();
  EXPECT_EQ(Shown(12), "hello, FAT32");
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(Fat32Navigation, DotDotOfATopDirectoryIsTheRoot) {
  OpenVolumeOf("fat32-s1.img");
  GoRootDirectory();
  ASSERT_TRUE(Select("DEEP       "));
  OpenSelectedEntry();
  ASSERT_NE(editor.volumeSector, SectorOf(rootCluster_));
  ASSERT_TRUE(Select("..         "));
  OpenSelectedEntry();
  EXPECT_EQ(editor.volumeSector, SectorOf(rootCluster_));
}

TEST_F(Fat32Navigation, AHighWordInAnEntryIsFollowed) {
  OpenVolumeOf("fat32-s1.img");
  GoRootDirectory();
  // An entry made in the shown root sector (not written) whose start cluster
  // needs the high word: 0x00010005 is past this volume, whose first sector
  // of that cluster is the one the 28-bit arithmetic gives.
  ASSERT_TRUE(Select("HELLO   TXT"));
  unsigned char* entry = editor.activeBuffer->bytes + 32 * editor.entryIndex;
  entry[20] = 0x01;
  entry[21] = 0xF0;  // the top four bits are not part of the number
  const unsigned long cluster = DirEntryStartCluster28(entry);
  EXPECT_EQ(cluster, 0x10000ul + Le16(entry + 26));
  OpenSelectedEntry();
  EXPECT_EQ(editor.volumeSector, SectorOf(cluster));
}

TEST_F(Fat32Navigation, TheChainStepsWalkAFragmentedFile) {
  OpenVolumeOf("fat32-s1.img");
  ASSERT_EQ(Capture("MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image_ + "' ::/FRAG.BIN"), "::/FRAG.BIN <5> <7> <9> <11-12>\n");
  GoRootDirectory();
  ASSERT_TRUE(Select("FRAG    BIN"));
  OpenSelectedEntry();
  EXPECT_EQ(editor.volumeSector, SectorOf(5));
  for (unsigned long next : {7ul, 9ul, 11ul, 12ul}) {
    ChainNextSector();
    EXPECT_EQ(editor.volumeSector, SectorOf(next));
    EXPECT_EQ(Shown(4), "ffff");
  }
  ChainNextSector();  // the end of the chain
  EXPECT_EQ(editor.volumeSector, SectorOf(12));
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_WARNING_BOX);
  for (unsigned long previous : {11ul, 9ul, 7ul, 5ul}) {
    ChainPreviousSector();
    EXPECT_EQ(editor.volumeSector, SectorOf(previous));
  }
  ChainPreviousSector();  // no cluster links to the first
  EXPECT_EQ(editor.volumeSector, SectorOf(5));
  EXPECT_EQ(boxes().shown.size(), 2u);
  EXPECT_FALSE(editor.fatVolume.loaded);  // no FAT copy was made
}

TEST_F(Fat32Navigation, ClusterStepsAndChainStepsInsideAManySectorCluster) {
  OpenVolumeOf("fat32-s8.img");
  ASSERT_EQ(perCluster_, 8u);
  GoRootDirectory();
  ASSERT_TRUE(Select("FRAG    BIN"));
  OpenSelectedEntry();
  ASSERT_EQ(editor.volumeSector, SectorOf(5));
  ChainNextSector();  // inside the cluster: the next sector
  EXPECT_EQ(editor.volumeSector, SectorOf(5) + 1);
  NextCluster();
  EXPECT_EQ(editor.volumeSector, SectorOf(7));
  NextCluster();
  EXPECT_EQ(editor.volumeSector, SectorOf(9));
  ChainPreviousSector();  // from a cluster's first sector to the last of the one before
  EXPECT_EQ(editor.volumeSector, SectorOf(7) + 7);
  PreviousCluster();
  EXPECT_EQ(editor.volumeSector, SectorOf(5));
  PreviousCluster();  // none before the first
  EXPECT_EQ(editor.volumeSector, SectorOf(5));
  // Outside the data area a cluster step goes to cluster 2 with a warning.
  editor.volumeSector = 0;
  NextCluster();
  EXPECT_EQ(editor.volumeSector, SectorOf(2));
  EXPECT_EQ(boxes().shown.size(), 2u);
  EXPECT_TRUE(boxes().shown.size() == 2 && boxes().shown[1].templateId == IDD_WARNING_BOX);
}

TEST_F(Fat32Navigation, TheFatLandmarksUseTheThirtyTwoBitSectorsPerFat) {
  OpenVolumeOf("fat32-s8.img");
  std::vector<unsigned char> boot(512);
  std::ifstream(image_, std::ios::binary).read(reinterpret_cast<char*>(boot.data()), 512);
  const unsigned long reserved = Le16(boot.data() + 14);
  const unsigned long perFat = Le32(boot.data() + 36);
  ASSERT_EQ(Le16(boot.data() + 22), 0u);  // no 16-bit count
  GoLandmark(IDM_FIRST_FAT);
  EXPECT_EQ(editor.volumeSector, reserved);
  GoLandmark(IDM_SECOND_FAT);
  EXPECT_EQ(editor.volumeSector, reserved + perFat);
  // Both copies start with the media byte and the end-of-chain entry 1.
  EXPECT_EQ(Shown(8), std::string("\xF8\xFF\xFF\x0F\xFF\xFF\xFF\x0F", 8));
}

}  // namespace
