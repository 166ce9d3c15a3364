// The real kelvor program run with --script on a copy of the fixture disk:
// Map > Drive C and its cells, leaving the map, the HPFS-signed drive H, and
// the cluster listing of the fragmented file. The allocation the map should
// show comes from fsstat's FAT contents, the free count from fsck.fat -v,
// and the chain of the file from istat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

constexpr unsigned long kDriveCFirst = 2048;
// The window's text area at its first size: 31 visible rows, and the map's
// W = visible columns + 1 held to the 76 columns of the presentation space.
constexpr unsigned kRows = 31;
constexpr unsigned kColumns = 76;
constexpr const char* kUsedGlyph = "\u25D8";  // 0x08
constexpr const char* kFreeGlyph = "\u2592";  // 0xB1

// What fsstat says of drive C: the first sector of cluster 2 (volume-relative),
// sectors per cluster, and per cluster 'f', 'u' or 'b'.
struct Allocation {
  unsigned long clusterArea = 0;
  unsigned long sectorsPerCluster = 0;
  std::vector<char> kinds;  // index = cluster number
};

Allocation FsstatAllocation(const std::string& image, unsigned long clusters, unsigned long offset = kDriveCFirst) {
  Allocation allocation;
  int status = 0;
  const std::string output = Capture("fsstat -o " + std::to_string(offset) + " " + Quoted(image), status);
  std::istringstream lines(output);
  std::string line;
  bool contents = false;
  unsigned long sectorSize = 0, clusterSize = 0;
  allocation.kinds.assign(clusters + 2, 'f');
  while (std::getline(lines, line)) {
    unsigned long a = 0, b = 0, n = 0;
    if (std::sscanf(line.c_str(), "** Cluster Area: %lu - %lu", &a, &b) == 2) allocation.clusterArea = a;
    if (std::sscanf(line.c_str(), "Sector Size: %lu", &a) == 1) sectorSize = a;
    if (std::sscanf(line.c_str(), "Cluster Size: %lu", &a) == 1) clusterSize = a;
    if (line.rfind("FAT CONTENTS", 0) == 0) contents = true;
    if (!contents || std::sscanf(line.c_str(), "%lu-%lu (%lu)", &a, &b, &n) != 3) continue;
    if (sectorSize != 0) allocation.sectorsPerCluster = clusterSize / sectorSize;
    const char kind = line.find("BAD") != std::string::npos ? 'b' : 'u';
    for (unsigned long s = a; s <= b && allocation.sectorsPerCluster != 0; s += allocation.sectorsPerCluster) {
      const unsigned long cluster = (s - allocation.clusterArea) / allocation.sectorsPerCluster + 2;
      if (cluster < allocation.kinds.size()) allocation.kinds[cluster] = kind;
    }
  }
  return allocation;
}

// fsck.fat -n -v of drive C (extracted, as fsck.fat has no offset): used and
// total clusters.
bool FsckCounts(const std::string& folder, const std::string& image, unsigned long& used, unsigned long& total,
                bool wholeImage = false) {
  std::string part = folder + "/c.img";
  int status = 0;
  if (wholeImage) {
    part = image;
  } else {
    Capture("dd if=" + Quoted(image) + " of=" + Quoted(part) + " bs=512 skip=2048 count=40960 status=none", status);
  }
  const std::string output = Capture("fsck.fat -n -v " + Quoted(part) + " 2>&1", status);
  const std::size_t at = output.find(" files, ");
  return at != std::string::npos && std::sscanf(output.c_str() + at, " files, %lu/%lu clusters", &used, &total) == 2;
}

// The map as the layout it should have, gathered from the allocation: k
// clusters a cell from cluster 2, column by column, the counter that is not
// complete carried into the next cell; a bad cluster makes its cell "X".
std::vector<std::string> ExpectedMap(const Allocation& allocation, unsigned long count, unsigned k) {
  std::vector<std::string> cells(kRows * kColumns, " ");
  unsigned counts[3] = {0, 0, 0};  // free, used, bad
  unsigned long c = 2;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    while (counts[0] < k && counts[1] < k && counts[2] < k) {
      if (c >= count) return cells;
      const char kind = allocation.kinds[c++];
      ++counts[kind == 'f' ? 0 : kind == 'u' ? 1 : 2];
    }
    std::string cell;
    for (int kind = 0; kind < 2; ++kind) {
      if (counts[kind] != k) continue;
      if (counts[2] > 0) {
        cell = "X";
        counts[kind] = counts[2];
        counts[2] = 0;
      } else {
        cell = kind == 0 ? kFreeGlyph : kUsedGlyph;
        counts[kind] = 0;
      }
    }
    if (counts[2] == k) {
      cell = "X";
      counts[2] = 0;
    }
    cells[i] = cell;
  }
  return cells;
}

// The UTF-8 cells of a dump row, one string each.
std::vector<std::string> RowCells(const std::string& row) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(row[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    cells.push_back(row.substr(i, length));
    i += length;
  }
  return cells;
}

// The hex digits, the character cells and the offset of a dump row, without
// the marker column (counted from the row's end: the marker may take more than
// one byte of UTF-8).
std::string RowData(const std::string& row) {
  if (row.size() < 75) return row;
  const std::size_t end = row.size();
  return row.substr(0, 48) + "|" + row.substr(end - 27, 16) + "|" + row.substr(end - 10, 3);
}

// The lines of the list box in the n-th dialog block of a template.
std::vector<std::string> DialogList(const std::string& output, const std::string& templateId, int n) {
  std::istringstream in(output);
  std::string line;
  int index = -1;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      inside = line.rfind("--- dialog " + templateId + " ", 0) == 0 && ++index == n;
      continue;
    }
    if (!inside || line.find(" list ") == std::string::npos) continue;
    std::vector<std::string> items;
    std::size_t at = line.find('"');
    while (at != std::string::npos) {
      const std::size_t end = line.find("\";", at + 1);
      if (end == std::string::npos) break;
      items.push_back(line.substr(at + 1, end - at - 1));
      at = line.find('"', end + 2);
    }
    return items;
  }
  return {};
}

// The whole n-th dialog block of a template, as text.
std::string DialogBlock(const std::string& output, const std::string& templateId, int n) {
  std::istringstream in(output);
  std::string line, block;
  int index = -1;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      inside = line.rfind("--- dialog " + templateId + " ", 0) == 0 && ++index == n;
    }
    if (inside) block += line + "\n";
  }
  return block;
}

// Every cell of a dump block is the one expected; returns the free cells.
unsigned long ExpectCells(const std::vector<std::string>& block, const std::vector<std::string>& expected) {
  unsigned long freeCells = 0;
  for (unsigned r = 0; r < kRows; ++r) {
    const std::vector<std::string> cells = RowCells(Field(block, DumpRowName(static_cast<int>(r))));
    EXPECT_GE(cells.size(), kColumns) << "row " << r;
    for (unsigned x = 0; x < kColumns && x < cells.size(); ++x) {
      EXPECT_EQ(cells[x], expected[x * kRows + r]) << "row " << r << " column " << x;
      if (cells[x] == kFreeGlyph) ++freeCells;
    }
  }
  return freeCells;
}

class MapScript : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-map-e2e");
    copy_ = folder_ + "/disk.img";
    ASSERT_TRUE(CopyFixture("disk.img", copy_));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& script, const std::string& program = "kelvor") {
    const std::string options = "--disk " + Quoted("0=" + copy_);
    if (program == "kelvor") return RunKelvorScript(folder_, script, options, exitCode_);
    const std::string scriptPath = folder_ + "/test16.script";
    std::ofstream(scriptPath) << script;
    return Capture(Quoted(Environment("KELVOR_BINARY_DIR") + "/" + program) + " --script " + Quoted(scriptPath) +
                       " --profile " + Quoted(folder_ + "/os2-16.ini") + " " + options + " 2>" +
                       Quoted(folder_ + "/stderr16.txt"),
                   exitCode_);
  }

  // The index (0-15) of a name in the root directory's first sector of C.
  int RootEntryIndex(const std::string& name) {
    // Drive C: 1 reserved sector, 2 FATs of 40 sectors (from its boot sector).
    const std::vector<unsigned char> boot = ImageSector(copy_, kDriveCFirst);
    const unsigned long root = kDriveCFirst + (boot[14] | (boot[15] << 8)) + boot[16] * (boot[22] | (boot[23] << 8));
    const std::vector<unsigned char> sector = ImageSector(copy_, root);
    for (int e = 0; e < 16; ++e) {
      if (std::string(sector.begin() + 32 * e, sector.begin() + 32 * e + 11) == name) return e;
    }
    return -1;
  }

  // Edit > Volume > Drive C, the root directory, then the entry of a name.
  std::string ToRootEntry(const std::string& name) {
    std::string script = "answer 0 press OK\ncmd 4262\ncmd 4748\n";
    for (int e = RootEntryIndex(name); e > 0; --e) script += "cmd 4746\n";
    return script;
  }

  std::string folder_;
  std::string copy_;
  int exitCode_ = -1;
};

TEST_F(MapScript, MapOfDriveCShowsItsTitleAndTheCellsOfItsAllocation) {
  unsigned long used = 0, total = 0;
  ASSERT_TRUE(FsckCounts(folder_, copy_, used, total));
  const Allocation allocation = FsstatAllocation(copy_, total);
  ASSERT_EQ(allocation.sectorsPerCluster, 4u);
  const unsigned k = static_cast<unsigned>((total + kRows * kColumns - 1) / (kRows * kColumns));
  const std::string output = Run(
      "answer 0 press OK\n"
      "answer 4860 show press 1\n"
      "cmd 4232\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  char title[160];
  // The title ends with the byte 0x08, which the title bar takes as it is.
  std::snprintf(title, sizeof title, "KELVOR  DRIVE       C , %lu clusters, %02lu %% free, 2048 to %u bytes per \x08",
                total, (total - used) * 100 / total, k * 2048);
  EXPECT_EQ(Field(block, "title"), title);
  EXPECT_EQ(Field(block, "mode"), "40");

  const unsigned long freeCells = ExpectCells(block, ExpectedMap(allocation, total, k));
  // The first row: the files at the start of the volume, then free cells.
  const std::vector<std::string> first = RowCells(Field(block, "row 00"));
  EXPECT_EQ(first[0], kUsedGlyph);
  EXPECT_EQ(first[1], kFreeGlyph);
  // The free cells stand for the free clusters fsck.fat counts, up to the
  // clusters of the last cell being gathered and of a mixed cell.
  const long difference = static_cast<long>(freeCells * k) - static_cast<long>(total - used);
  EXPECT_LE(std::labs(difference), static_cast<long>(2 * k)) << freeCells << " free cells of " << k;

  // The information panel over the map: the drive's survey lines.
  const std::string panel = DialogBlock(output, "4860", 0);
  EXPECT_NE(panel.find("\"KELVOR            DRIVE       C   format\""), std::string::npos) << panel;
  EXPECT_NE(panel.find("4862 static \"DRIVE       C\""), std::string::npos) << panel;
}

TEST_F(MapScript, MapOfDriveARunsTheSurveyAndMapsItsTwelveBitFat) {
  const std::string diskette = folder_ + "/floppy-1440.img";
  int status = 0;
  Capture("cp " + Quoted(Environment("KELVOR_FIXTURES") + "/floppy-1440.img") + " " + Quoted(diskette), status);
  ASSERT_EQ(status, 0);
  unsigned long used = 0, total = 0;
  ASSERT_TRUE(FsckCounts(folder_, diskette, used, total, true));
  const Allocation allocation = FsstatAllocation(diskette, total, 0);
  const unsigned k = static_cast<unsigned>((total + kRows * kColumns - 1) / (kRows * kColumns));
  const std::string output = RunKelvorScript(folder_,
                                             "answer 0 press OK\n"
                                             "answer 4860 press 1\n"
                                             "cmd 4230\n"
                                             "dump\n"
                                             "quit\n",
                                             "--disk " + Quoted("0=" + copy_) + " --drive " + Quoted("A=" + diskette),
                                             exitCode_);
  const std::vector<std::string> block = DumpBlock(output, 0);
  char title[160];
  std::snprintf(title, sizeof title, "KELVOR  DRIVE       A , %lu clusters, %02lu %% free, 512 to %u bytes per \x08",
                total, (total - used) * 100 / total, k * 512);
  EXPECT_EQ(Field(block, "title"), title);
  ExpectCells(block, ExpectedMap(allocation, total, k));
  EXPECT_NE(Field(block, "boxes").find("4860 \"DRIVE       A\""), std::string::npos) << Field(block, "boxes");
}

TEST_F(MapScript, LeavingTheMapOfTheDriveBeingEditedRestoresTheView) {
  for (const char* leave : {"key Esc", "key Ctrl+b", "click 5 5", "cmd 4777"}) {
    const std::string output = Run(ToRootEntry("KELVOR_C   ") +
                                   "dump\n"
                                   "answer 4860 press 1\n"
                                   "cmd 4232\n"
                                   "dump\n" +
                                   std::string(leave) +
                                   "\n"
                                   "dump\n"
                                   "quit\n");
    const std::vector<std::string> before = DumpBlock(output, 0);
    const std::vector<std::string> map = DumpBlock(output, 1);
    const std::vector<std::string> after = DumpBlock(output, 2);
    EXPECT_EQ(Field(map, "mode"), "40") << leave;
    EXPECT_EQ(Field(after, "mode"), "20") << leave;
    EXPECT_EQ(Field(after, "title"), "KELVOR") << leave;
    // The sector comes back; a click also places the cursor where it fell.
    const std::string status = Field(after, "status");
    EXPECT_EQ(status.substr(0, status.find(" Cursor")), Field(before, "status").substr(0, status.find(" Cursor")))
        << leave;
    // The dump comes back; the caption down the marker column is the root
    // directory's own and is not redrawn.
    for (int r = 0; r < 32; ++r) {
      EXPECT_EQ(RowData(Field(after, DumpRowName(r))), RowData(Field(before, DumpRowName(r)))) << leave << " row " << r;
    }
  }
}

TEST_F(MapScript, LeavingTheMapOfAnotherDriveReturnsToIdleWithABlankWindow) {
  const std::string output = Run(ToRootEntry("KELVOR_C   ") +
                                 "answer 4860 press 1\n"
                                 "cmd 4233\n"  // Map > Drive D
                                 "dump\n"
                                 "key Esc\n"
                                 "dump\n"
                                 "quit\n");
  const std::vector<std::string> map = DumpBlock(output, 0);
  EXPECT_EQ(Field(map, "title").rfind("KELVOR  DRIVE       D , ", 0), 0u) << Field(map, "title");
  const std::vector<std::string> after = DumpBlock(output, 1);
  EXPECT_EQ(Field(after, "mode"), "0");
  for (int r = 0; r < 32; ++r) EXPECT_EQ(Field(after, DumpRowName(r)), std::string(76, ' ')) << "row " << r;
}

TEST_F(MapScript, AFatAbove128KiBGivesWarning49AndLeavesTheMapWithoutAPanel) {
  // Drive D's boot sector is made to claim 300 sectors per FAT (153600 bytes).
  const unsigned long driveD = 61440;
  {
    std::fstream image(copy_, std::ios::binary | std::ios::in | std::ios::out);
    image.seekp(static_cast<std::streamoff>(driveD * 512 + 22));
    const char sectorsPerFat[2] = {static_cast<char>(300 & 0xFF), static_cast<char>(300 >> 8)};
    image.write(sectorsPerFat, 2);
  }
  const std::string output = Run(ToRootEntry("KELVOR_C   ") +
                                 "cmd 4233\n"
                                 "dump\n"
                                 "quit\n");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_NE(Field(block, "boxes").find("\"FAT too large\""), std::string::npos) << Field(block, "boxes");
  EXPECT_EQ(output.find("--- dialog 4860"), std::string::npos) << "no information panel";
  EXPECT_EQ(output.find("unanswered 4860"), std::string::npos) << "no information panel";
  EXPECT_EQ(Field(block, "mode"), "0");
  EXPECT_EQ(Field(block, "title"), "KELVOR");
}

TEST_F(MapScript, TheHpfsSignedDriveShowsItsTwoDatesAndNotice48) {
  struct Case {
    const char* zone;
    const char* local;
  } cases[] = {{"UTC0", "Sun Sep  9 01:46:40 2001"}, {"EST5", "Sat Sep  8 20:46:40 2001"}};
  const char* before = std::getenv("TZ");
  const std::string saved = before != nullptr ? before : "";
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    const std::string output = Run(
        "answer 0 press OK\n"
        "answer 4860 show press 1\n"
        "cmd 4237\n"  // Map > Drive H
        "dump\n"
        "quit\n");
    const std::string boxes = Field(DumpBlock(output, 0), "boxes");
    EXPECT_NE(boxes.find(std::string("\"HPFS date ") + c.local + "\\n\" \"GMT HPFS date Sun Sep  9 01:46:40 2001\\n\""),
              std::string::npos)
        << c.zone << ": " << boxes;
    const std::size_t dates = boxes.find("HPFS date");
    const std::size_t notice = boxes.find("\"The volume map can be drawn for FAT volumes only.\"");
    EXPECT_NE(notice, std::string::npos) << boxes;
    EXPECT_LT(dates, notice) << "the dates come before notice 48";
    EXPECT_EQ(Field(DumpBlock(output, 0), "mode"), "0");
    EXPECT_NE(DialogBlock(output, "4860", 0).find("\"File System type is    HPFS\""), std::string::npos);
  }
  if (before != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

TEST_F(MapScript, LeavingTheHpfsDatesOfTheVolumeBeingEditedReadsItsSectorAgain) {
  // Edit > Volume > Drive H shows its first sector; the map reads the
  // superblock (sector 16) into the buffer for the dates.
  const unsigned long driveH = 51200;
  const std::string output = Run(
      "answer 0 press OK\n"
      "cmd 4267\n"
      "dump\n"
      "answer 4860 press 1\n"
      "cmd 4237\n"
      "dump\n"
      "quit\n");
  const std::vector<std::string> before = DumpBlock(output, 0);
  const std::vector<std::string> after = DumpBlock(output, 1);
  EXPECT_EQ(Field(after, "mode"), "20");
  const std::vector<unsigned char> first = ImageSector(copy_, driveH);
  const std::vector<unsigned char> superblock = ImageSector(copy_, driveH + 16);
  ASSERT_NE(first, superblock);
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(RowData(Field(after, DumpRowName(r))), RowData(ExpectedDumpRow(first, r))) << "row " << r;
  }
  EXPECT_EQ(Field(after, "status"), Field(before, "status"));
}

TEST_F(MapScript, Kelvor16GoesStraightToNotice48) {
  const std::string output = Run(
      "answer 0 press OK\n"
      "answer 4860 press 1\n"
      "cmd 4237\n"
      "dump\n"
      "quit\n",
      "kelvor16");
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_EQ(boxes.find("HPFS date"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("\"The volume map can be drawn for FAT volumes only.\""), std::string::npos) << boxes;
}

// The runs istat gives for a file of C, as cluster and as sector lines.
void IstatRuns(const std::string& image, const std::string& name, std::vector<std::string>& clusterLines,
               std::vector<std::string>& sectorLines, std::vector<unsigned long>& clusters) {
  int status = 0;
  std::string inode;
  std::istringstream listing(Capture("fls -o 2048 " + Quoted(image), status));
  std::string line;
  while (std::getline(listing, line)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos && line.substr(tab + 1) == name) {
      inode = line.substr(line.find(' ') + 1, line.find(':') - line.find(' ') - 1);
    }
  }
  const std::string output = Capture("istat -o 2048 " + Quoted(image) + " " + inode, status);
  const Allocation allocation = FsstatAllocation(image, 0);
  std::istringstream words(output.substr(output.find("Sectors:") + 8));
  unsigned long sector = 0;
  std::vector<unsigned long> sectors;
  while (words >> sector) sectors.push_back(sector);
  for (std::size_t i = 0; i < sectors.size(); i += allocation.sectorsPerCluster) {
    clusters.push_back((sectors[i] - allocation.clusterArea) / allocation.sectorsPerCluster + 2);
  }
  for (std::size_t i = 0; i < clusters.size();) {
    std::size_t j = i;
    while (j + 1 < clusters.size() && clusters[j + 1] == clusters[j] + 1) ++j;
    clusterLines.push_back(i == j ? std::to_string(clusters[i])
                                  : std::to_string(clusters[i]) + "  -  " + std::to_string(clusters[j]));
    const unsigned long first = (clusters[i] - 2) * allocation.sectorsPerCluster + allocation.clusterArea + 2048;
    const unsigned long last = (clusters[j] - 2) * allocation.sectorsPerCluster + allocation.clusterArea + 2048 +
                               allocation.sectorsPerCluster - 1;
    sectorLines.push_back(std::to_string(first) + "  -  " + std::to_string(last));
    i = j + 1;
  }
}

TEST_F(MapScript, TheListingOfTheFragmentedFileFollowsItsChainAndMarksTheMap) {
  std::vector<std::string> clusterLines, sectorLines;
  std::vector<unsigned long> clusters;
  IstatRuns(copy_, "FRAG.BIN", clusterLines, sectorLines, clusters);
  ASSERT_EQ(clusterLines.size(), 2u) << "the fixture's file is in two fragments";
  const std::string output = Run(ToRootEntry("FRAG    BIN") +
                                 "answer \"Cluster listing for*\" show press ~Sectors show press ~Ok\n"
                                 "cmd 4749\n"
                                 "dump\n"
                                 "key Esc\n"
                                 "dump\n"
                                 "quit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_NE(output.find("--- dialog 4910 \"Cluster listing for FRAG    .BIN\""), std::string::npos) << output;
  EXPECT_EQ(DialogList(output, "4910", 0), clusterLines);
  std::vector<std::string> withSectors = clusterLines;
  withSectors.push_back("\x19 Sectors \x19");
  withSectors.insert(withSectors.end(), sectorLines.begin(), sectorLines.end());
  EXPECT_EQ(DialogList(output, "4910", 1), withSectors);
  EXPECT_NE(DialogBlock(output, "4910", 1).find("4911 button \"~Sectors\" disabled"), std::string::npos);
  EXPECT_NE(DialogBlock(output, "4910", 0).find("\"FRAG    .BIN\""), std::string::npos);

  // The empty map behind it, its title and the marks of the file's clusters.
  const std::vector<std::string> map = DumpBlock(output, 0);
  EXPECT_EQ(Field(map, "title").rfind("KELVOR  DRIVE       C , 10208 clusters, ", 0), 0u) << Field(map, "title");
  const unsigned k = (10208 + kRows * kColumns - 1) / (kRows * kColumns);
  for (unsigned long c : clusters) {
    const unsigned cell = static_cast<unsigned>(c / k);
    const std::vector<std::string> row = RowCells(Field(map, DumpRowName(static_cast<int>(cell % kRows))));
    ASSERT_GT(row.size(), cell / kRows);
    EXPECT_EQ(row[cell / kRows], kUsedGlyph) << "cluster " << c;
  }
  // Escape leaves the map: the directory sector again.
  EXPECT_EQ(Field(DumpBlock(output, 1), "mode"), "20");
  EXPECT_EQ(Field(DumpBlock(output, 1), "row 00").substr(0, 5), "4B 45");
}

TEST_F(MapScript, StartCluster0GivesTheClusterValueMessageAndNoListing) {
  const std::string output = Run(ToRootEntry("EMPTY   DAT") +
                                 "cmd 4749\n"
                                 "dump\n"
                                 "quit\n");
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(boxes.find("\"Cluster value error !\" \"Cluster value should be between 2 and 10208\""), std::string::npos)
      << boxes;
  EXPECT_EQ(DialogList(output, "4910", 0), std::vector<std::string>{});
}

}  // namespace
