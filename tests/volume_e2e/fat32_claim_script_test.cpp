// A FAT32 volume opened with --script: named FAT32 by the drive survey, its
// information panel adding the FAT32 facts minfo reads. A volume that only
// claims FAT32 is refused with a warning naming the field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

constexpr const char* kEditVolumeD = "4263";  // Edit > Volume > Drive D (the --drive below)
constexpr const char* kMapDriveD = "4233";

// Each test works on its own copy of the fixture in its own folder, so a test may damage the
// volume before Run without affecting the others. The order is patch, Run, then read exitCode_ and
// the blocks of the returned output.
class Fat32Claim : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-fat32-claim");
    image_ = folder_ + "/fat32.img";
    // A failed copy is fatal here, so gtest skips the test body but still runs TearDown.
    ASSERT_TRUE(CopyFixture("fat32-s8.img", image_));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Four little-endian bytes at `offset` of the image.
  void Put32(unsigned long offset, unsigned long value) {
    // Opening for both in and out keeps the existing bytes; out alone would empty the image.
    std::fstream file(image_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    // Lowest byte first: 525504 (0x000804C0) is written as C0 04 08 00.
    for (int i = 0; i < 4; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    ASSERT_TRUE(file.good());
  }

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--drive " + Quoted("D=" + image_), exitCode_);
  }

  std::string folder_;
  std::string image_;
  // Starts at -1 so that a test can't read success before Run has set it.
  int exitCode_ = -1;
};

TEST_F(Fat32Claim, ASoundVolumeIsNamedFat32AndOpensWithoutAWarning) {
  // Dumps are counted from 0 in script order: block 0 shows the survey, block 1 the volume after
  // the command.
  const std::string output = Run(std::string("wait 100\ndump\ncmd ") + kEditVolumeD + "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> survey = DumpBlock(output, 0);
  EXPECT_NE(Field(survey, "row 03").find("FAT32"), std::string::npos) << Field(survey, "row 03");
  const std::vector<std::string> opened = DumpBlock(output, 1);
  EXPECT_EQ(Field(opened, "mode"), "20");
  EXPECT_EQ(Field(opened, "boxes").find("claims FAT32"), std::string::npos) << Field(opened, "boxes");
}

TEST_F(Fat32Claim, AClaimWithoutSectorsPerFatIsRefusedNamingTheField) {
  // Offset 36 of a FAT32 boot sector holds the 32-bit sectors per FAT.
  Put32(36, 0);
  const std::string output = Run(std::string("wait 100\ncmd ") + kEditVolumeD + "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  // The refused volume still ends in the same mode as the sound one; only the boxes tell them
  // apart.
  EXPECT_EQ(Field(block, "mode"), "20");
  const std::string boxes = Field(block, "boxes");
  EXPECT_NE(boxes.find("claims FAT32"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("sectors per FAT"), std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("Error"), std::string::npos) << boxes;
}

// Offset 32 holds the 32-bit total sector count. 525504 sectors less 1312 for the reserved area
// and FATs leave 524192, which is 65524 clusters of 8, one short of the 65525 where FAT32 begins.
TEST_F(Fat32Claim, AClaimWithAFat16ClusterCountIsRefusedOnTheMapToo) {
  // 32 reserved sectors, 2 FATs of 640 sectors, 8 sectors a cluster: 65524 clusters.
  Put32(32, 32 + 2 * 640 + 8 * 65524);
  const std::string output = Run(std::string("wait 100\ncmd ") + kMapDriveD + "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  // This check demands that a warning exists: without one, find and rfind below would both give
  // npos and compare equal.
  EXPECT_NE(boxes.find("cluster count"), std::string::npos) << boxes;
  // Told once, though the map opens the volume again for its HPFS dates.
  EXPECT_EQ(boxes.find("claims FAT32"), boxes.rfind("claims FAT32")) << boxes;
}

// The numbers minfo gives after "name=".
unsigned long MinfoNumber(const std::string& image, const std::string& name) {
  int status = 0;
  const std::string text = Capture("MTOOLS_SKIP_CHECK=1 minfo -i " + Quoted(image) + " ::", status);
  // The leading line feed ties the name to the start of a line, so the tail of a longer name can't
  // match.
  const std::size_t at = text.find("\n" + name + "=");
  // The 2 skips the line feed and the "=". Base 0 reads both decimal and 0x numbers; a missing
  // name gives 0.
  return at == std::string::npos ? 0 : std::strtoul(text.c_str() + at + name.size() + 2, nullptr, 0);
}

TEST_F(Fat32Claim, TheInformationPanelAddsTheFat32FactsMinfoReads) {
  // The answer is set up before the command that brings up the dialog, and its "show" supplies the
  // block DialogBlock reads.
  const std::string output = Run(std::string("wait 100\nanswer 4860 show press 1\ncmd ") + kMapDriveD + "\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> panel = DialogBlock(output, 0);
  ASSERT_FALSE(panel.empty()) << output;
  const std::string last = ControlLine(panel, 4874);  // the panel's last row
  char first[128];
  // The expected rows are built from minfo's figures, not constants, so a changed fixture needs no
  // edit here. Three 32-bit values of up to 10 digits plus 66 characters of text fit the 128
  // bytes.
  std::snprintf(first, sizeof first, "Sectors per FAT = %lu  Root cluster = %lu  Backup boot = %lu  FATs mirrored",
                MinfoNumber(image_, "Big fatlen"), MinfoNumber(image_, "rootCluster"),
                MinfoNumber(image_, "backup boot sector"));
  char second[128];
  std::snprintf(second, sizeof second, "FSInfo sector %lu: free clusters = %lu, next free = %lu",
                MinfoNumber(image_, "infoSector location"), MinfoNumber(image_, "free clusters"),
                MinfoNumber(image_, "last allocated cluster"));
  // The dump writes a line feed as a backslash and an n, hence the doubled backslash. Searching
  // for both rows in one string also checks their order.
  EXPECT_NE(last.find(std::string("\\n") + first + "\\n" + second), std::string::npos) << last;
}

TEST_F(Fat32Claim, TheInformationPanelFlagsBadFsInfoSignaturesAndUnknownCounts) {
  // FSInfo is sector 1, so it starts at byte 512, and its free count lies at byte 1000. All ones
  // there is the FAT32 mark for an unknown count.
  Put32(512, 0x12345678);        // the lead signature
  Put32(512 + 488, 0xFFFFFFFF);  // the free count
  const std::string output = Run(std::string("wait 100\nanswer 4860 show press 1\ncmd ") + kMapDriveD + "\nquit\n");
  const std::string last = ControlLine(DialogBlock(output, 0), 4874);
  // The text stops before the next free number, which this test leaves as the fixture has it.
  EXPECT_NE(last.find("FSInfo sector 1 (bad signatures): free clusters = unknown, next free = "), std::string::npos)
      << last;
}

TEST_F(Fat32Claim, TheFat32LandmarksShowTheFsInfoAndBackupBootSectors) {
  const std::string output = Run(std::string("wait 100\ncmd ") + kEditVolumeD +
                                 "\ncmd 6010\ndump\ncmd 6011\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> fsInfo = DumpBlock(output, 0);
  // rfind with position 0 matches only at the start of the line, and the blank after the number
  // closes it.
  EXPECT_EQ(Field(fsInfo, "status").rfind("Sector:0000000001 ", 0), 0u) << Field(fsInfo, "status");
  const std::vector<std::string> backup = DumpBlock(output, 1);
  EXPECT_EQ(Field(backup, "status").rfind("Sector:0000000006 ", 0), 0u) << Field(backup, "status");
  EXPECT_EQ(Field(backup, "boxes"), "");
}

}  // namespace
