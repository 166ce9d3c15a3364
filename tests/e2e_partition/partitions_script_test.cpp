// The real kelvor run with --script on a copy of the fixture disk: View >
// Partitions shows the four primary entries as sfdisk defines them, and View
// > Extended Partitions walks the chain of logical drives to its end. The
// dialogs are read through the script's "show" step; the disk is compared
// with the fixture afterwards (cmp): nothing is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/copied_disk.h"
#include "program_support/script_run.h"
#include "resources/partition_ids.h"

namespace {

using namespace harness;

// The type is held as a number, because sfdisk writes it in hexadecimal and the view shows it in
// decimal.
struct Partition {
  unsigned number;
  unsigned long start;
  unsigned long size;
  unsigned type;
};

// As the exit status is ignored, a failing sfdisk gives an empty vector; the tests assert seven
// entries before indexing.
std::vector<Partition> SfdiskDump(const std::string& image) {
  int status = 0;
  std::istringstream in(Capture("sfdisk -d " + Quoted(image) + " 2>/dev/null", status));
  std::vector<Partition> partitions;
  std::string line;
  while (std::getline(in, line)) {
    // Partition lines begin with the image's path, which drops the heading lines. Skipping that
    // path leaves the number in front: "/x/disk.img5 : start=" becomes "5 : start=".
    if (line.rfind(image, 0) != 0) continue;
    Partition p = {};
    // All four fields have to be read, or the line is dropped. %x turns "type=83" into 131, and
    // %lu passes over the blanks that pad the numbers.
    if (std::sscanf(line.c_str() + image.size(), "%u : start= %lu, size= %lu, type=%x", &p.number, &p.start, &p.size,
                    &p.type) == 4) {
      partitions.push_back(p);
    }
  }
  return partitions;
}

// The controls of the n-th "--- dialog ID" block of the output: id -> text.
std::map<unsigned, std::string> DialogBlock(const std::string& output, unsigned templateId, int n) {
  // Has three parameters, unlike the harness function of the same name that takes the output and a
  // block number, so overload resolution keeps them apart. An unknown block gives an empty map.
  std::istringstream in(output);
  std::string line;
  const std::string head = "--- dialog " + std::to_string(templateId) + " ";
  std::map<unsigned, std::string> controls;
  int seen = -1;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      // Any "--- " line ends the block before it, but seen counts just the headings of this
      // template. Once it passes n the wanted block is complete and the reading stops.
      inside = line.rfind(head, 0) == 0 && ++seen == n;
      if (seen > n) break;
      continue;
    }
    if (!inside) continue;
    unsigned id = 0;
    char kind[16] = {};
    int used = 0;
    // %n is not counted in sscanf's result, so used == 0 is what tells that the opening quote was
    // missing. In `4600 text "Disk"` used becomes 11, the offset just after that quote. The first
    // line of another form ends the block.
    if (std::sscanf(line.c_str(), "%u %15s \"%n", &id, kind, &used) < 2 || used == 0) {
      inside = false;
      continue;
    }
    const std::size_t close = line.rfind('"');
    controls[id] = line.substr(static_cast<std::size_t>(used), close - static_cast<std::size_t>(used));
  }
  return controls;
}

// The format has to take exactly one unsigned long. "%8lu" pads with blanks, so 63 becomes six
// blanks and "63"; the checks compare that padding too. Text beyond 15 characters would be cut.
std::string Format(const char* format, unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The program is given the copy, so the fixture stays as the reference for both sfdisk and cmp.
class PartitionsScript : public CopiedDiskTest {
 protected:
  PartitionsScript() : CopiedDiskTest("kelvor-e2e-partition") {}

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + copy_ + ",chs=16/255/63"), exitCode_);
  }
  bool Unchanged() {
    // cmp returns 0 just for equal files; a difference and an unreadable file both give another
    // status and count as changed.
    int status = 0;
    Capture("cmp -s " + Quoted(fixture_) + " " + Quoted(copy_), status);
    return status == 0;
  }

  int exitCode_ = -1;
};

TEST_F(PartitionsScript, ViewPartitionsShowsTheFourPrimaryEntriesAsSfdiskDefinesThem) {
  const std::string output = Run(
      "wait 50\n"
      "answer 4600 show press ~Cancel\n"
      "cmd 4403\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0) << output;
  const auto controls = DialogBlock(output, 4600, 0);
  ASSERT_FALSE(controls.empty()) << output;
  EXPECT_EQ(controls.at(kelvor::ID_PARTITION_DISK_LABEL), "Disk  0");
  const auto partitions = SfdiskDump(fixture_);
  // Four primary entries at indexes 0 to 3 and three logical drives at 4 to 6; both tests rely on
  // this order.
  ASSERT_EQ(partitions.size(), 7u);
  const char* names[] = {">32M primary", "<= 16 meg", "HPFS", "Extended"};
  for (unsigned column = 0; column < 4; ++column) {
    const Partition& p = partitions[column];
    SCOPED_TRACE("partition " + std::to_string(p.number));
    EXPECT_EQ(controls.at(kelvor::ID_PARTITION_COLUMN_TITLE + column), "Partition " + std::to_string(column + 1));
    EXPECT_EQ(controls.at(kelvor::PartitionValueId(column, 0)), names[column]);
    // The view shows the type in decimal with four digits: hexadecimal 83 would read "0131".
    EXPECT_EQ(controls.at(kelvor::PartitionValueId(column, 5)), Format("%04lu", p.type));
    EXPECT_EQ(controls.at(kelvor::PartitionValueId(column, 9)), Format("%8lu", p.start));
    EXPECT_EQ(controls.at(kelvor::PartitionValueId(column, 10)), Format("%8lu", p.size));
  }
  // The script opens a single disk as number 0, so the other three buttons have no disk.
  for (unsigned disk = 1; disk < 4; ++disk) EXPECT_EQ(controls.at(kelvor::ID_PARTITION_DISK_BUTTON + disk), "--NONE--");
  const auto dump = DumpBlock(output, 0);
  EXPECT_EQ(Field(dump, "mode"), "0");
  EXPECT_EQ(Field(dump, "title"), "KELVOR viewing partition(s)");
  EXPECT_EQ(Field(dump, "row 00").find_first_not_of(' '), std::string::npos);
  EXPECT_TRUE(Unchanged());
}

TEST_F(PartitionsScript, ExtendedPartitionsWalksTheChainToItsEnd) {
  const std::string output = Run(
      "wait 50\n"
      "answer 4601 show press 4684 show press 4684 show press 4684 show press ~Cancel\n"
      "cmd 4404\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0) << output;
  const auto partitions = SfdiskDump(fixture_);
  ASSERT_EQ(partitions.size(), 7u);
  // Four shows were made. The first three are the logical drives, matched with partitions 4 to 6;
  // the fourth, after the last press of 4684, is the end of the chain.
  for (int k = 0; k < 3; ++k) {
    const auto controls = DialogBlock(output, 4601, k);
    ASSERT_FALSE(controls.empty()) << output;
    EXPECT_EQ(controls.at(kelvor::ID_PARTITION_COLUMN_TITLE), "Current ");
    EXPECT_EQ(controls.at(kelvor::PartitionValueId(0, 5)), Format("%04lu", partitions[4 + k].type));
    EXPECT_EQ(controls.at(kelvor::PartitionValueId(0, 10)), Format("%8lu", partitions[4 + k].size));
  }
  const auto end = DialogBlock(output, 4601, 3);
  EXPECT_EQ(end.at(kelvor::ID_PARTITION_COLUMN_TITLE), "    N/A     ");
  // at() also requires the control to exist: the value is blanked, not removed.
  EXPECT_EQ(end.at(kelvor::PartitionValueId(0, 10)), "");
  const auto dump = DumpBlock(output, 0);
  EXPECT_NE(Field(dump, "beeps").find("200/300"), std::string::npos);
  EXPECT_NE(Field(dump, "boxes").find("4753 \"Extended partition chain\""), std::string::npos) << Field(dump, "boxes");
  EXPECT_TRUE(Unchanged());
}

}  // namespace
