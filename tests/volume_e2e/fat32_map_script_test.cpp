// The map of a FAT32 volume in the real kelvor program run with --script: a
// FAT over a MiB is read with a progress window that names the clusters
// read, and its "~Stop" leaves the map; a full volume maps used cells only.
// The volumes are made by mkfs.fat (sparse) with files written by mtools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

constexpr const char* kEditVolumeD = "4263";
constexpr const char* kMapDriveD = "4233";

class LargeFat32Map : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTestFolder("kelvor-fat32-map"); }
  // One sector a cluster over `kib` KiB: 160 MiB give about 327,000
  // clusters, a FAT of 1.3 MiB; 2 GiB a FAT of 16 MiB.
  void MakeVolume(const char* kib) {
    image_ = folder_ + "/large.img";
    int status = 0;
    const std::string made =
        Capture("set -e; mkfs.fat -F 32 -s 1 --invariant -i 4B564D41 -n LARGE -C " + Quoted(image_) + " " + kib +
                    " >/dev/null; head -c 1048576 /dev/zero >" + Quoted(folder_ + "/one") +
                    "; MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null mcopy -i " + Quoted(image_) + " " +
                    Quoted(folder_ + "/one") + " ::/ONE.BIN 2>&1",
                status);
    ASSERT_EQ(status, 0) << made;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--drive " + Quoted("D=" + image_), exitCode_);
  }

  std::string folder_;
  std::string image_;
  int exitCode_ = -1;
};

TEST_F(LargeFat32Map, TheProgressWindowNamesTheClustersAndTheMapIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(MakeVolume("163840"));
  const std::string output = Run(std::string("wait for idle within 10000\nanswer 6126 show wait 60000 show\n") +
                                 "answer 4860 press 1\ncmd " + kMapDriveD + "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> progress = DialogBlock(output, 0);
  ASSERT_FALSE(progress.empty()) << output;
  EXPECT_EQ(progress[0], "--- dialog 6126 \"KELVOR map\"");
  const std::string line = ControlLine(progress, 6127);
  EXPECT_NE(line.find("Reading the FAT of drive D:  "), std::string::npos) << line;
  EXPECT_NE(line.find(" clusters"), std::string::npos) << line;
  const std::vector<std::string> map = DumpBlock(output, 0);
  EXPECT_EQ(Field(map, "mode"), "40");
  // 1 MiB in use at the volume's start: the first cells of column 0 (cells
  // go down the columns) are used, the rest of their rows free.
  EXPECT_EQ(Field(map, "row 00").rfind("\u25D8\u2592", 0), 0u) << Field(map, "row 00");
  EXPECT_EQ(Field(map, "row 01").rfind("\u25D8\u2592", 0), 0u) << Field(map, "row 01");
}

TEST_F(LargeFat32Map, StopLeavesTheMapForWhereTheUserWas) {
  // A FAT large enough that Stop, pressed at once, comes before its end.
  ASSERT_NO_FATAL_FAILURE(MakeVolume("2097152"));
  const std::string output = Run(std::string("wait for idle within 10000\ncmd ") + kEditVolumeD +
                                 "\nanswer 6126 press 2\ncmd " + kMapDriveD + "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "mode"), "20") << Field(block, "title");
  EXPECT_EQ(Field(block, "boxes").find("4860"), std::string::npos) << Field(block, "boxes");
}

// A full volume (one file takes every cluster, as minfo counts them): every
// cell the clusters fill is used, none free, and the title says 00 % free.
TEST_F(LargeFat32Map, AFullVolumeMapsUsedCellsOnly) {
  image_ = folder_ + "/full.img";
  int status = 0;
  const std::string made = Capture(
      "set -e; export MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null; mkfs.fat -F 32 -s 1 --invariant -i 4B564641 -C " +
          Quoted(image_) + " 34000 >/dev/null; free=$(minfo -i " + Quoted(image_) +
          " :: | sed -n 's/^free clusters=//p'); head -c $((free * 512)) /dev/zero >" + Quoted(folder_ + "/fill") +
          "; mcopy -i " + Quoted(image_) + " " + Quoted(folder_ + "/fill") + " ::/FILL.BIN; fsck.fat -n " +
          Quoted(image_) + " 2>&1",
      status);
  ASSERT_EQ(status, 0) << made;
  ASSERT_NE(made.find("66922/66922 clusters"), std::string::npos) << made;
  const std::string output =
      Run(std::string("wait for idle within 10000\nanswer 4860 press 1\ncmd ") + kMapDriveD + "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> map = DumpBlock(output, 0);
  EXPECT_NE(Field(map, "title").find(", 66922 clusters, 00 % free, "), std::string::npos) << Field(map, "title");
  for (int row = 0; row < 31; ++row) {
    const std::string cells = Field(map, DumpRowName(row));
    EXPECT_EQ(cells.find("\u2592"), std::string::npos) << row << ": " << cells;
    EXPECT_NE(cells.find("\u25D8"), std::string::npos) << row << ": " << cells;
  }
}

}  // namespace
