// Writes on a FAT32 volume: a FAT sector written through the two questions
// reaches the disk, the next chain steps read the FAT as written, FSInfo's
// sector is left as it was, and the context help says how its counts are
// mended. Judged by fsck.fat, mshowfat and the image's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/fat_volume.h"
#include "editing/editing_harness.h"
#include "fat/fat32_volume.h"
#include "fat/logical_drive.h"
#include "fat/volume_navigation.h"
#include "fat/write_back.h"
#include "panels/help_panels.h"
#include "program_support/fixture_media.h"
#include "program_support/script_run.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"

namespace {

using harness::Capture;

using namespace kelvor;
using namespace editing;

class Fat32Write : public EditingTest {
 protected:
  void OpenVolumeOf(const std::string& fixture) {
    image_ = folder_ + "/" + fixture;
    std::filesystem::copy_file(harness::FixturePath(fixture), image_);
    Start("", {"drive K=" + image_});
    Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + ('K' - 'A')));
    ASSERT_TRUE(EditingFat32Volume());
    boxes().shown.clear();
  }
  std::vector<unsigned char> ImageSector(unsigned long sector) {
    std::vector<unsigned char> bytes(512);
    std::ifstream file(image_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(sector) * 512);
    file.read(reinterpret_cast<char*>(bytes.data()), 512);
    return bytes;
  }
  static void PutEntry(unsigned cluster, unsigned long value) {
    unsigned char* at = editor.activeBuffer->bytes + 4 * cluster;
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  }
  // Reads the FAT sector, changes its entries and writes it, both answers Yes.
  void WriteFatSector(ULONG sector) {
    GoVolumeSector(sector);
    PutEntry(11, 100);
    PutEntry(12, 0);
    PutEntry(100, 0x0FFFFFFF);
    boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
    boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
    WriteBackSector(editor.frameWindow);
  }
  std::string image_;
};

TEST_F(Fat32Write, AFatSectorWriteIsReadBackAndLeavesFsInfo) {
  OpenVolumeOf("fat32-s1.img");
  const Fat32BootSector& boot = editor.fatVolume.fat32.boot;
  const std::vector<unsigned char> fsInfo = ImageSector(boot.fsInfoSector);
  GoRootDirectory();
  // Walk FRAG.BIN to its fourth cluster first, so that the cache holds the
  // FAT sector about to be written.
  GoLandmark(IDM_FIRST_FAT);
  const ULONG firstFat = editor.volumeSector;
  ASSERT_EQ(firstFat, boot.reservedSectors);
  ASSERT_EQ(ReadFat32Entry(11), 12u);
  // The two copies of the FAT, the same change in each: FRAG.BIN's last
  // cluster moves from 12 to the free cluster 100.
  WriteFatSector(firstFat);
  WriteFatSector(firstFat + boot.sectorsPerFat);
  ASSERT_EQ(boxes().shown.size(), 4u);  // the two questions, twice
  EXPECT_EQ(boxes().shown[0].templateId, IDD_QUESTION_BOX);
  EXPECT_EQ(ReadFat32Entry(11), 100u);
  EXPECT_EQ(ReadFat32Entry(12), 0u);
  // The chain step from cluster 11 follows the new link.
  GoVolumeSector(boot.firstDataSector + 9);  // cluster 11
  ChainNextSector();
  EXPECT_EQ(editor.volumeSector, boot.firstDataSector + 98);  // cluster 100
  EXPECT_EQ(ImageSector(boot.fsInfoSector), fsInfo);
  EXPECT_EQ(Capture("MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image_ + "' ::/FRAG.BIN"), "::/FRAG.BIN <5> <7> <9> <11> <100>\n");
  int status = -1;
  const std::string fsck = Capture("fsck.fat -n '" + image_ + "' 2>&1", status);
  EXPECT_EQ(status, 0) << fsck;
}

TEST_F(Fat32Write, TheContextHelpOfAFat32VolumeSaysHowFsInfoIsMended) {
  const std::string fat16 = folder_ + "/fat16.img";
  std::filesystem::copy_file(harness::FixturePath("fat16-65524.img"), fat16);
  image_ = folder_ + "/fat32.img";
  std::filesystem::copy_file(harness::FixturePath("fat32-s1.img"), image_);
  Start("", {"drive K=" + image_, "drive L=" + fat16});
  Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + ('K' - 'A')));
  PanelTexts texts;
  ASSERT_TRUE(ContextHelpTexts(texts));
  ASSERT_NE(texts.rows[10], nullptr);
  EXPECT_NE(std::string(texts.rows[10]).find("fsck.fat -a"), std::string::npos);
  Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + ('L' - 'A')));
  ASSERT_TRUE(ContextHelpTexts(texts));
  EXPECT_EQ(texts.rows[10], nullptr);
}

}  // namespace
