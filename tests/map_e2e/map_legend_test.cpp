// The legend of the map's cell kinds, under the last row of the volume
// information panel: the three cell glyphs and the clusters a cell stands
// for, as the title counts them; no legend where no map is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

class MapLegend : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-map-legend");
    copy_ = folder_ + "/disk.img";
    ASSERT_TRUE(CopyFixture("disk.img", copy_));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + copy_), exitCode_);
  }

  std::string folder_;
  std::string copy_;
  int exitCode_ = -1;
};

// The last panel row (id 4874) of the first panel block.
std::string LastPanelRow(const std::string& output) { return ControlLine(DialogBlock(output, 0), 4874); }

TEST_F(MapLegend, ThePanelOverTheMapNamesTheCellKindsAndTheClustersACell) {
  const std::string output = Run("answer 0 press OK\nanswer 4860 show press 1\ncmd 4232\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  // The title gives the bytes per cluster and per cell: their ratio is k.
  const std::string title = Field(DumpBlock(output, 0), "title");
  unsigned long clusterBytes = 0, cellBytes = 0;
  const std::size_t counts = title.find("free, ");
  ASSERT_NE(counts, std::string::npos) << title;
  ASSERT_EQ(std::sscanf(title.c_str() + counts, "free, %lu to %lu bytes per", &clusterBytes, &cellBytes), 2) << title;
  ASSERT_NE(clusterBytes, 0u);
  const unsigned long k = cellBytes / clusterBytes;
  const std::string row = LastPanelRow(output);
  // The row keeps the volume's total, then the legend on a line of its own;
  // the glyphs are those the map cells are drawn with (▒, the byte 0x08 that
  // the panel draws as ◘ and the block carries as it is, and X).
  EXPECT_NE(row.find("Total sectors"), std::string::npos) << row;
  EXPECT_NE(
      row.find("\\nMap cells: ▒ free   \x08 used   X bad or doubtful;  " + std::to_string(k) + " clusters a cell"),
      std::string::npos)
      << row;
}

TEST_F(MapLegend, TheHpfsSignedDriveHasNoMapAndNoLegend) {
  const std::string output = Run("answer 0 press OK\nanswer 4860 show press 1\ncmd 4237\nquit\n");
  const std::vector<std::string> block = DialogBlock(output, 0);
  ASSERT_FALSE(block.empty()) << output;
  ASSERT_NE(block[0].find("--- dialog 4860"), std::string::npos) << output;
  const std::string row = LastPanelRow(output);
  EXPECT_EQ(row.find("Map cells"), std::string::npos) << row;
}

}  // namespace
