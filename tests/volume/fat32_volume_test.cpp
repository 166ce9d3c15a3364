// A FAT32 volume opened by the program: its facts read from its boot sector
// and FSInfo sector, and its FAT read on demand through the bounded cache,
// judged by mshowfat and minfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/fat_entry.h"
#include "core/fat_volume.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "editing/editing_harness.h"
#include "fat/fat32_volume.h"
#include "program_support/fixture_media.h"
#include "program_support/script_run.h"
#include "resources/resource_ids.h"

namespace {

using harness::Capture;

using namespace kelvor;
using namespace editing;

constexpr char kLetter = 'K';

// Chain is public, unlike the rest of the fixture, because the free function ExpectTheFatOf calls
// it from outside the class. Each test works on a copy of its image in folder_, so patching an
// image leaves the shared fixture as it was.
class Fat32Volume : public EditingTest {
 protected:
  void StartWithVolume(const std::string& fixture) {
    image_ = folder_ + "/" + fixture;
    std::filesystem::copy_file(harness::FixturePath(fixture), image_);
    Start("", {"drive K=" + image_});
  }
  // The item is found by its distance from drive A: 'K' - 'A' is 10, so the command sent is
  // IDM_EDIT_VOLUME_A + 10.
  void OpenIt() { Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + (kLetter - 'A'))); }

public:
  // The clusters of a file's chain, from its first, through ReadFat32Entry.
  std::string Chain(std::uint32_t first) {
    std::string walked;
    std::uint32_t cluster = first;
    // The limit of 64 steps ends the walk even if the chain loops. The end mark itself is not
    // added to the text, and an entry that cannot be read adds " ?", so a broken walk never
    // compares equal to a whole one.
    for (int step = 0; step < 64 && !IsFat32EndOfChain(cluster); ++step) {
      walked += " " + std::to_string(cluster);
      const std::optional<std::uint32_t> next = ReadFat32Entry(cluster);
      if (!next) return walked + " ?";
      cluster = *next;
    }
    return walked;
  }

 protected:
  std::string image_;
};

TEST_F(Fat32Volume, OpeningReadsItsFactsAndOpensItAsAFatVolume) {
  StartWithVolume("fat32-s8.img");
  OpenIt();
  const Fat32Facts& facts = editor.fatVolume.fat32;
  ASSERT_TRUE(facts.read);
  ASSERT_TRUE(IsFat32(facts.boot));
  EXPECT_EQ(facts.boot.rootCluster, 2u);
  EXPECT_TRUE(facts.fsInfoRead);
  EXPECT_TRUE(facts.fsInfo.signaturesGood);
  const std::string minfo = Capture("MTOOLS_SKIP_CHECK=1 minfo -i '" + image_ + "' ::");
  // The line break belongs to the search text: without it a count of 12 would also be found in
  // "free clusters=123".
  EXPECT_NE(minfo.find("free clusters=" + std::to_string(facts.fsInfo.freeClusters) + "\n"), std::string::npos);
  // A FAT volume whose FAT is read through the cache, never copied.
  EXPECT_TRUE(EditingFat32Volume());
  EXPECT_FALSE(editor.fatVolume.loaded);
  for (USHORT item : {IDM_ROOT_DIRECTORY, IDM_CLUSTER, IDM_FIRST_FAT, IDM_SECOND_FAT, IDM_FSINFO_SECTOR,
                      IDM_BACKUP_BOOT_SECTOR}) {
    EXPECT_FALSE(IsDisabled(item)) << item;
  }
  EXPECT_TRUE(boxes().shown.empty());
}

// The chain of FRAG.BIN as mshowfat gives it, the reserved entries and the
// ends of the FAT, read on demand.
void ExpectTheFatOf(Fat32Volume& test, const std::string& image) {
  ASSERT_TRUE(IsFat32(editor.fatVolume.fat32.boot));
  // mshowfat joins neighbouring clusters into a range, so its <11-12> is the " 11 12" that Chain
  // lists one by one.
  EXPECT_EQ(Capture("MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image + "' ::/FRAG.BIN"), "::/FRAG.BIN <5> <7> <9> <11-12>\n");
  EXPECT_EQ(test.Chain(5), " 5 7 9 11 12");
  // Entry 0 holds the media byte with all ones; 1 is an end of chain.
  EXPECT_EQ(ReadFat32Entry(0), 0x0FFFFFF8u);
  EXPECT_TRUE(IsFat32EndOfChain(*ReadFat32Entry(1)));
  // Cluster numbers start at 2, so the last of clusterCount clusters is clusterCount + 1.
  EXPECT_EQ(ReadFat32Entry(editor.fatVolume.fat32.boot.clusterCount + 1), 0u);  // the last cluster is free
  // Past the FAT's last sector: none.
  EXPECT_FALSE(ReadFat32Entry(editor.fatVolume.fat32.boot.sectorsPerFat * 128));
  // Checked last, after reads at both ends of the FAT have gone through the cache.
  EXPECT_LE(editor.fatVolume.fat32Cache.HeldBytes(), kFatSectorCacheBytes);
}

TEST_F(Fat32Volume, TheFatOfOneSectorClustersIsReadOnDemand) {
  StartWithVolume("fat32-s1.img");
  OpenIt();
  ExpectTheFatOf(*this, image_);
}

TEST_F(Fat32Volume, TheFatOf32KiBClustersIsReadOnDemand) {
  StartWithVolume("fat32-s64.img");
  OpenIt();
  ExpectTheFatOf(*this, image_);
}

TEST_F(Fat32Volume, TheTopFourBitsOfAnEntryAreIgnored) {
  StartWithVolume("fat32-s1.img");
  // Entry 5 (FRAG.BIN's first cluster, pointing to 7) with its top bits set.
  std::ifstream boot(image_, std::ios::binary);
  std::vector<char> sector(512);
  boot.read(sector.data(), 512);
  // Bytes 14 and 15 of the boot sector hold the reserved sector count, low byte first. The first
  // FAT starts right after those sectors.
  const unsigned reserved = static_cast<unsigned char>(sector[14]) | static_cast<unsigned char>(sector[15]) << 8;
  boot.close();
  std::fstream file(image_, std::ios::in | std::ios::out | std::ios::binary);
  // Entry 5 starts at byte 20 of the FAT and is stored low byte first, so its top byte is byte 23.
  // Writing 0xF0 there turns 0x00000007 into 0xF0000007, which must still read as 7.
  file.seekp(static_cast<std::streamoff>(reserved) * 512 + 5 * 4 + 3);
  file.put(static_cast<char>(0xF0));
  // Closing flushes the changed byte to the image before OpenIt makes the program read the volume.
  file.close();
  OpenIt();
  EXPECT_EQ(ReadFat32Entry(5), 7u);
  EXPECT_EQ(Chain(5), " 5 7 9 11 12");
}

std::vector<unsigned char> ImageSector(const std::string& image, unsigned long sector) {
  std::vector<unsigned char> bytes(512);
  std::ifstream file(image, std::ios::binary);
  // The sector number is widened before the multiplication, so the byte offset is computed in the
  // stream's own offset type.
  file.seekg(static_cast<std::streamoff>(sector) * 512);
  file.read(reinterpret_cast<char*>(bytes.data()), 512);
  return bytes;
}

TEST_F(Fat32Volume, TheLandmarksGoToTheFsInfoAndBackupBootSectors) {
  StartWithVolume("fat32-s8.img");
  OpenIt();
  ASSERT_FALSE(IsDisabled(IDM_FSINFO_SECTOR));
  ASSERT_FALSE(IsDisabled(IDM_BACKUP_BOOT_SECTOR));
  const std::string minfo = Capture("MTOOLS_SKIP_CHECK=1 minfo -i '" + image_ + "' ::");
  ASSERT_NE(minfo.find("infoSector location=1\n"), std::string::npos);
  ASSERT_NE(minfo.find("backup boot sector=6\n"), std::string::npos);
  Command(IDM_FSINFO_SECTOR);
  EXPECT_EQ(editor.volumeSector, 1u);
  EXPECT_EQ(std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512),
            ImageSector(image_, 1));
  // "RRaA" is the signature that opens an FSInfo sector. It shows that sector 1 really holds one,
  // which the comparison with the image alone would not.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(editor.activeBuffer->bytes), 4), "RRaA");
  Command(IDM_BACKUP_BOOT_SECTOR);
  EXPECT_EQ(editor.volumeSector, 6u);
  // The buffer now holds sector 6 but is compared with sector 0, since the backup is expected to
  // match the boot sector byte for byte.
  EXPECT_EQ(std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512),
            ImageSector(image_, 0));
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(Fat32Volume, TheLandmarksAreOffWhereThereIsNoSuchSector) {
  // StartWithVolume does not fit here: the image must be patched before the start, and two drives
  // are needed.
  image_ = folder_ + "/none.img";
  std::filesystem::copy_file(harness::FixturePath("fat32-s1.img"), image_);
  {
    std::fstream file(image_, std::ios::in | std::ios::out | std::ios::binary);
    // Bytes 50 and 51 hold the number of the backup boot sector, and zero means there is none. The
    // FSInfo field is left alone, so that landmark must stay enabled. The inner block closes the
    // file before the program starts.
    file.seekp(50);  // no backup boot sector
    file.put(0);
    file.put(0);
  }
  const std::string fat16 = folder_ + "/fat16.img";
  std::filesystem::copy_file(harness::FixturePath("fat16-65524.img"), fat16);
  Start("", {"drive K=" + image_, "drive L=" + fat16});
  OpenIt();
  EXPECT_FALSE(IsDisabled(IDM_FSINFO_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_BACKUP_BOOT_SECTOR));
  const ULONG before = editor.volumeSector;
  // The command is sent although its item is disabled, to show that it leaves the position
  // unchanged.
  Command(IDM_BACKUP_BOOT_SECTOR);
  EXPECT_EQ(editor.volumeSector, before);
  // Going from the FAT32 volume straight to a FAT16 one shows that the facts read for K do not
  // linger: both landmarks go off and fat32.read is false again.
  Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + ('L' - 'A')));
  EXPECT_TRUE(IsDisabled(IDM_FSINFO_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_BACKUP_BOOT_SECTOR));
  EXPECT_FALSE(editor.fatVolume.fat32.read);
}

}  // namespace
