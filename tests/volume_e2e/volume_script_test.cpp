// The real kelvor program run with --script on a copy of the fixture disk:
// Edit > Volume > Drive C, the landmarks, the directory entries, the cluster
// chain of a fragmented file and the write-back of a directory sector. What
// the dump shows is judged by The Sleuth Kit (fls, istat, fsstat) and dd's
// bytes of the image; what a write changed, by cmp and fsck.fat.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/copied_disk.h"
#include "program_support/script_run.h"
#include "resources/text_table.h"
#include "shell/unscramble_messages.h"

namespace {

using namespace harness;

constexpr unsigned long kDriveCFirst = 2048;  // drive C: partition 1 of the fixture disk

// The sector numbers istat names for a file or directory (volume-relative).
std::vector<unsigned long> FileSectors(const std::string& image, unsigned long offset, unsigned long inode) {
  int status = 0;
  const std::string output = Capture("istat -o " + std::to_string(offset) + " " + Quoted(image) + " " +
                                         std::to_string(inode),
                                     status);
  std::vector<unsigned long> sectors;
  const std::size_t at = output.find("Sectors:");
  if (status != 0 || at == std::string::npos) return sectors;
  std::istringstream words(output.substr(at + 8));
  unsigned long sector = 0;
  while (words >> sector) {
    if (sector != 0) sectors.push_back(sector);
  }
  return sectors;
}

// The inode fls gives a name in a directory (the root when dirInode is 0).
unsigned long InodeOf(const std::string& image, unsigned long offset, const std::string& name,
                      unsigned long dirInode = 0) {
  int status = 0;
  std::string command = "fls -o " + std::to_string(offset) + " " + Quoted(image);
  if (dirInode != 0) command += " " + std::to_string(dirInode);
  std::istringstream lines(Capture(command, status));
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.substr(tab + 1) != name) continue;
    unsigned long inode = 0;
    if (std::sscanf(line.c_str() + line.find(' ') + 1, "%lu", &inode) == 1) return inode;
  }
  return 0;
}

// The index (0-15) of the directory entry named NAME (11 bytes, blank-padded)
// in a directory sector, or -1.
int EntryIndex(const std::vector<unsigned char>& sector, const std::string& name) {
  for (int e = 0; e < 16; ++e) {
    if (std::string(sector.begin() + 32 * e, sector.begin() + 32 * e + 11) == name) return e;
  }
  return -1;
}

// The hex digits, the character cells and the offset of a dump row: the
// marker column and the separator are left out (they mark directory entries).
// The row is UTF-8: the marker may take more than one byte, so the character
// cells and the offset are counted from the row's end (16 printable cells, the
// separator, the offset and the seven cells the dump leaves alone).
std::string RowData(const std::string& row) {
  if (row.size() < 75) return row;
  const std::size_t end = row.size();
  return row.substr(0, 48) + "|" + row.substr(end - 27, 16) + "|" + row.substr(end - 10, 3);
}

// A text as the dump block writes it: line feeds as \n, quotes as \".
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '"') {
      escaped += "\\\"";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string CmdLines(const std::string& command, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += "cmd " + command + "\n";
  return text;
}

class VolumeScript : public CopiedDiskTest {
 protected:
  VolumeScript() : CopiedDiskTest("kelvor-volume-e2e") {}
  static void SetUpTestSuite() { kelvor::UnscrambleMessages(); }

  std::string Run(const std::string& script, const std::string& media = "") {
    return RunKelvorScript(folder_, script, media.empty() ? "--disk " + Quoted("0=" + copy_) : media, exitCode_);
  }

  // Every dump row of block n shows the data of the image's sector.
  void ExpectDumpOf(const std::string& output, int n, unsigned long sector, const std::string& what) {
    const std::vector<std::string> block = DumpBlock(output, n);
    const std::vector<unsigned char> bytes = ImageSector(copy_, sector);
    for (int r = 0; r < 32; ++r) {
      ASSERT_EQ(RowData(Field(block, DumpRowName(r))), RowData(ExpectedDumpRow(bytes, r)))
          << what << ": dump " << n << " row " << r << " (sector " << sector << ")";
    }
  }

  int exitCode_ = -1;
};

TEST_F(VolumeScript, EditVolumeShowsThePartitionBootSectorCountedFromTheVolume) {
  const std::string output = Run("wait 100\ncmd 4262\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "mode"), "20");
  EXPECT_EQ(Field(block, "title"), kelvor::textTable[182]);
  // Sector 2048 of the disk is cylinder 0, head 32, the 33rd of its track.
  EXPECT_EQ(Field(block, "status"), "Sector:0000000000 Disk:C Sector:33 Head:032 Cylinder:0000 Cursor at 000");
  ExpectDumpOf(output, 0, kDriveCFirst, "boot sector");
  EXPECT_EQ(Field(block, "boxes").find("Error"), std::string::npos) << Field(block, "boxes");
}

TEST_F(VolumeScript, TheDriveLinesComeAtStartUp) {
  const std::string output = Run("wait 100\ndump\nquit\n");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "row 01").substr(0, 22), "Drive B:   not examine");
  EXPECT_NE(Field(block, "row 02").find("FAT"), std::string::npos);
  EXPECT_NE(Field(block, "row 02").find("KELVOR_C"), std::string::npos);
  EXPECT_NE(Field(block, "row 05").find("FAT32"), std::string::npos);
  EXPECT_NE(Field(block, "row 07").find("HPFS"), std::string::npos);
}

TEST_F(VolumeScript, RootSubdirectoryAndFileShowTheSectorsTheSleuthKitNames) {
  const unsigned long docs = InodeOf(copy_, kDriveCFirst, "DOCS");
  const unsigned long guide = InodeOf(copy_, kDriveCFirst, "GUIDE.TXT", docs);
  ASSERT_NE(docs, 0u);
  ASSERT_NE(guide, 0u);
  const std::vector<unsigned long> docsSectors = FileSectors(copy_, kDriveCFirst, docs);
  const std::vector<unsigned long> guideSectors = FileSectors(copy_, kDriveCFirst, guide);
  ASSERT_FALSE(docsSectors.empty());
  ASSERT_FALSE(guideSectors.empty());
  // The root directory of FAT16 C: reserved 4, two FATs of 40 sectors.
  const unsigned long root = kDriveCFirst + 4 + 2 * 40;
  const int docsEntry = EntryIndex(ImageSector(copy_, root), "DOCS       ");
  const int guideEntry = EntryIndex(ImageSector(copy_, kDriveCFirst + docsSectors[0]), "GUIDE   TXT");
  ASSERT_GE(docsEntry, 0);
  ASSERT_GE(guideEntry, 0);

  const std::string output = Run("wait 100\ncmd 4262\ncmd 4748\ndump\n" + CmdLines("4746", docsEntry) +
                                 "cmd 4751\ndump\n" + CmdLines("4746", guideEntry) + "cmd 4751\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  ExpectDumpOf(output, 0, root, "root directory");
  ExpectDumpOf(output, 1, kDriveCFirst + docsSectors[0], "DOCS");
  ExpectDumpOf(output, 2, kDriveCFirst + guideSectors[0], "GUIDE.TXT");
  // The root directory is marked once, down the marker column.
  EXPECT_EQ(Field(DumpBlock(output, 0), "row 04").substr(48, 1), "R");
  // A file is not a directory: no entry marker any more.
  EXPECT_EQ(Field(DumpBlock(output, 2), "row 00").substr(48, 1), " ");
}

TEST_F(VolumeScript, NextSectorFollowsTheChainOfAFragmentedFileToItsEnd) {
  const unsigned long frag = InodeOf(copy_, kDriveCFirst, "FRAG.BIN");
  const std::vector<unsigned long> sectors = FileSectors(copy_, kDriveCFirst, frag);
  ASSERT_EQ(sectors.size(), 20u);  // 5 clusters of 4 sectors
  // The chain really is fragmented: one step is not to the next sector.
  bool gap = false;
  for (std::size_t i = 1; i < sectors.size(); ++i) gap = gap || sectors[i] != sectors[i - 1] + 1;
  ASSERT_TRUE(gap);
  const unsigned long root = kDriveCFirst + 4 + 2 * 40;
  const int entry = EntryIndex(ImageSector(copy_, root), "FRAG    BIN");
  ASSERT_GE(entry, 0);

  // Select FRAG.BIN and dump each sector that NxtSec reaches, then once
  // more past the end of the chain.
  std::string script = "wait 100\ncmd 4262\ncmd 4748\n" + CmdLines("4746", entry) + "cmd 4751\ndump\n";
  for (std::size_t i = 1; i < sectors.size(); ++i) script += "cmd 4742\ndump\n";
  script += "cmd 4742\ndump\nquit\n";
  const std::string output = Run(script);
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    ExpectDumpOf(output, static_cast<int>(i), kDriveCFirst + sectors[i], "FRAG.BIN sector " + std::to_string(i));
  }
  // Past the last sector of the last cluster: beep 300/50, warning 1, and
  // the position stays.
  const std::vector<std::string> last = DumpBlock(output, static_cast<int>(sectors.size()));
  EXPECT_EQ(Field(last, "beeps").rfind("300/50", 0), 0u) << Field(last, "beeps");
  EXPECT_NE(Field(last, "boxes").find(Escaped(kelvor::textTable[3])), std::string::npos) << Field(last, "boxes");
  ExpectDumpOf(output, static_cast<int>(sectors.size()), kDriveCFirst + sectors.back(), "end of chain");
}

TEST_F(VolumeScript, ClusterStepsTheirWarningsAndTheEntryBeeps) {
  const unsigned long root = kDriveCFirst + 4 + 2 * 40;
  const unsigned long frag = InodeOf(copy_, kDriveCFirst, "FRAG.BIN");
  const std::vector<unsigned long> sectors = FileSectors(copy_, kDriveCFirst, frag);
  ASSERT_EQ(sectors.size(), 20u);
  const std::vector<unsigned char> rootBytes = ImageSector(copy_, root);
  const int fragEntry = EntryIndex(rootBytes, "FRAG    BIN");
  const int emptyEntry = EntryIndex(rootBytes, "EMPTY   DAT");
  ASSERT_GE(fragEntry, 0);
  ASSERT_GE(emptyEntry, 0);
  const std::string script =
      "wait 100\ncmd 4262\ncmd 4748\n"
      // Entry 0: Prv ent beeps at 60 Hz; 15 times Nxt ent, then once more.
      "cmd 4747\ndump\n" +
      CmdLines("4746", 15) + "cmd 4746\ndump\n" +
      // NxtClu from the root directory: warning 0, cluster 2.
      "cmd 4744\ndump\n" +
      // Back to the root; the empty file: warning 14, nothing moves.
      "cmd 4748\n" + CmdLines("4746", emptyEntry) + "cmd 4751\ndump\n" +
      // FRAG.BIN: PrvSec on the first sector of the first cluster (warning
      // 2); NxtClu twice crosses the gap; PrvClu comes back.
      "cmd 4748\n" + CmdLines("4746", fragEntry) + "cmd 4751\ncmd 4743\ndump\n" +
      "cmd 4744\ncmd 4744\ndump\ncmd 4745\ndump\nquit\n";
  const std::string output = Run(script);
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "60/300");
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "60/300");
  EXPECT_NE(Field(DumpBlock(output, 2), "boxes").find(Escaped(kelvor::textTable[1])), std::string::npos);
  // Cluster 2 of C holds the root's first file, README.TXT.
  const unsigned long readme = InodeOf(copy_, kDriveCFirst, "README.TXT");
  ExpectDumpOf(output, 2, kDriveCFirst + FileSectors(copy_, kDriveCFirst, readme)[0], "cluster 2");
  EXPECT_NE(Field(DumpBlock(output, 3), "boxes").find(Escaped(kelvor::textTable[29])), std::string::npos);
  ExpectDumpOf(output, 3, root, "empty file stays");
  EXPECT_EQ(Field(DumpBlock(output, 4), "beeps").rfind("300/50", 0), 0u) << Field(DumpBlock(output, 4), "beeps");
  EXPECT_NE(Field(DumpBlock(output, 4), "boxes").find(Escaped(kelvor::textTable[5])), std::string::npos);
  ExpectDumpOf(output, 4, kDriveCFirst + sectors[0], "first sector of the chain");
  ExpectDumpOf(output, 5, kDriveCFirst + sectors[8], "third cluster, after the gap");
  ExpectDumpOf(output, 6, kDriveCFirst + sectors[4], "second cluster");
}

TEST_F(VolumeScript, DotDotOfAFirstLevelDirectoryLandsOnTheRoot) {
  const unsigned long docs = InodeOf(copy_, kDriveCFirst, "DOCS");
  const unsigned long root = kDriveCFirst + 4 + 2 * 40;
  const int docsEntry = EntryIndex(ImageSector(copy_, root), "DOCS       ");
  const std::vector<unsigned char> docsSector = ImageSector(copy_, kDriveCFirst + FileSectors(copy_, kDriveCFirst, docs)[0]);
  const int dotDot = EntryIndex(docsSector, "..         ");
  ASSERT_GE(dotDot, 0);
  ASSERT_EQ(docsSector[32 * dotDot + 26] | (docsSector[32 * dotDot + 27] << 8), 0);
  const std::string output = Run("wait 100\ncmd 4262\ncmd 4748\n" + CmdLines("4746", docsEntry) + "cmd 4751\n" +
                                 CmdLines("4746", dotDot) + "cmd 4751\ndump\nquit\n");
  ExpectDumpOf(output, 0, root, "..");
}

TEST_F(VolumeScript, HalfSectorStepsAndTheVolumeStart) {
  // C: in half-sector display: Page Down shows the second half, then the
  // next sector; Page Up at the volume's first sector beeps.
  const std::string output =
      Run("wait 100\ncmd 4291\ncmd 4262\nkey PageUp\ndump\nkey PageDown\ndump\nkey PageDown\ndump\nquit\n");
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "300/100");
  EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 17), "Sector:0000000000");
  EXPECT_EQ(Field(DumpBlock(output, 1), "row 00").substr(66, 3), "100");
  EXPECT_EQ(Field(DumpBlock(output, 1), "status").substr(0, 17), "Sector:0000000000");
  EXPECT_EQ(Field(DumpBlock(output, 2), "row 00").substr(66, 3), "000");
  EXPECT_EQ(Field(DumpBlock(output, 2), "status").substr(0, 17), "Sector:0000000001");
}

TEST_F(VolumeScript, ADirectoryByteWrittenBackChangesExactlyThatByteAndTheVolumeStaysSound) {
  const unsigned long root = kDriveCFirst + 4 + 2 * 40;
  const int readme = EntryIndex(ImageSector(copy_, root), "README  TXT");
  ASSERT_GE(readme, 0);
  // Byte 13 of README.TXT's entry (the creation time's hundredths) from 00
  // to 07: a harmless change. Its row and column in the dump:
  const int offset = 32 * readme + 13;
  ASSERT_EQ(ImageSector(copy_, root)[offset], 0);
  const std::string click = "click " + std::to_string(offset / 16) + " " + std::to_string(3 * (offset % 16)) + "\n";
  const std::string output = Run("wait 100\ncmd 4262\ncmd 4748\n" + click +
                                 "type 07\n"
                                 "answer 4763 press Yes\nanswer 4763 press Yes\ncmd 4409\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  int status = 0;
  const std::string differences = Capture("cmp -l " + Quoted(fixture_) + " " + Quoted(copy_), status);
  const unsigned long byteNumber = root * 512 + static_cast<unsigned long>(offset) + 1;
  unsigned long number = 0;
  unsigned original = 0, changed = 0;
  char rest[8] = {};
  ASSERT_EQ(std::sscanf(differences.c_str(), "%lu %o %o %7s", &number, &original, &changed, rest), 3) << differences;
  EXPECT_EQ(number, byteNumber);
  EXPECT_EQ(original, 0u);
  EXPECT_EQ(changed, 7u);
  // fsck.fat has no offset option: it checks the partition cut out by dd.
  const std::string partition = folder_ + "/c.img";
  Capture("dd if=" + Quoted(copy_) + " of=" + Quoted(partition) + " bs=512 skip=2048 count=40960 status=none",
          status);
  ASSERT_EQ(status, 0);
  const std::string check = Capture("fsck.fat -n " + Quoted(partition) + " 2>&1", status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_EQ(Field(DumpBlock(output, 0), "boxes").find("Error"), std::string::npos) << Field(DumpBlock(output, 0), "boxes");
}

TEST_F(VolumeScript, TheSecondFatOfAOneFatVolumeDoesNothing) {
  const std::string diskette = folder_ + "/one-fat.img";
  int status = 0;
  Capture("mkfs.fat -f 1 -C " + Quoted(diskette) + " 1440 >/dev/null", status);
  ASSERT_EQ(status, 0);
  const std::string output = Run("wait 100\ncmd 4260\ncmd 4415\ndump\ncmd 4416\ndump\nquit\n",
                                 "--drive " + Quoted("A=" + diskette));
  const std::vector<std::string> first = DumpBlock(output, 0);
  const std::vector<std::string> second = DumpBlock(output, 1);
  EXPECT_EQ(Field(first, "status").substr(0, 17), "Sector:0000000001");
  EXPECT_EQ(Field(second, "status"), Field(first, "status"));
  EXPECT_EQ(Field(second, "row 00"), Field(first, "row 00"));
  EXPECT_EQ(Field(second, "boxes"), "");
}

TEST_F(VolumeScript, TheFirstClusterOfADisketteIsSector33) {
  // 1.44 MB: 1 reserved sector, two FATs of 9, 224 root entries (14 sectors).
  const std::string diskette = Environment("KELVOR_FIXTURES") + "/floppy-1440.img";
  const std::string output =
      Run("wait 100\ncmd 4260\ncmd 4748\ncmd 4744\ndump\nquit\n", "--drive " + Quoted("A=" + diskette) + ",ro");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "status").substr(0, 24), "Sector:0000000033 Disk:A");
  const std::vector<unsigned char> bytes = ImageSector(diskette, 33);
  EXPECT_EQ(RowData(Field(block, "row 00")), RowData(ExpectedDumpRow(bytes, 0)));
}

TEST_F(VolumeScript, TheValueEntryLandmarksMoveWithinTheVolume) {
  const std::string output = Run(
      "wait 100\ncmd 4262\n"
      // D~OS/CP Relative sector: 0x54 is the root directory, sector 84.
      "answer 4727 field 0 0x54 press ~Ok\ncmd 4418\ndump\n"
      // Cancel leaves the position.
      "answer 4727 field 0 7 press ~Cancel\ncmd 4418\ndump\n"
      // ~DOS/CP Cluster: 0x2 is cluster 2.
      "answer 4727 field 0 0x2 press ~Ok\ncmd 4419\ndump\n"
      // The boot sector (head 32 of the disk); ~Head 34 is two tracks on.
      "cmd 4414\nanswer 4727 field 0 34 press ~Ok\ncmd 4293\ndump\n"
      // absolute ~Cylinder 1 of the volume: 255 x 63 sectors from its start.
      "answer 4727 field 0 1 press ~Ok\ncmd 4292\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 17), "Sector:0000000084");
  ExpectDumpOf(output, 0, kDriveCFirst + 84, "relative sector 0x54");
  EXPECT_EQ(Field(DumpBlock(output, 1), "status").substr(0, 17), "Sector:0000000084");
  EXPECT_EQ(Field(DumpBlock(output, 2), "status").substr(0, 17), "Sector:0000000116");
  ExpectDumpOf(output, 2, kDriveCFirst + 116, "cluster 2");
  EXPECT_EQ(Field(DumpBlock(output, 3), "status").substr(0, 17), "Sector:0000000126");
  ExpectDumpOf(output, 3, kDriveCFirst + 126, "head 34");
  EXPECT_EQ(Field(DumpBlock(output, 4), "status").substr(0, 17), "Sector:0000016065");
  ExpectDumpOf(output, 4, kDriveCFirst + 16065, "cylinder 1");
}

TEST_F(VolumeScript, TheCylinderOfAVolumeWithHidden63CountsFromItsStart) {
  // A disk of 2 heads and 16 sectors a track whose only partition starts at
  // sector 63: that is cylinder 1 of the disk but cylinder 0 of the volume.
  const std::string image = folder_ + "/hidden63.img";
  int status = 0;
  Capture("truncate -s 8M " + Quoted(image) + " && printf 'start=63, size=16321, type=6\n' | sfdisk --quiet "
          "--no-reread --no-tell-kernel " + Quoted(image) + " && mkfs.fat -F 12 --offset 63 -h 63 -g 2/16 " +
          Quoted(image) + " 8160 >/dev/null 2>&1",
          status);
  ASSERT_EQ(status, 0);
  // OK on the value first shown keeps the boot sector.
  const std::string output =
      Run("wait 100\ncmd 4262\nanswer 4727 press ~Ok\ncmd 4292\ndump\n"
          "answer 4727 field 0 2 press ~Ok\ncmd 4292\ndump\nquit\n",
          "--disk " + Quoted("0=" + image + ",chs=512/2/16"));
  EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 24), "Sector:0000000000 Disk:C");
  EXPECT_EQ(Field(DumpBlock(output, 1), "status").substr(0, 17), "Sector:0000000064");
  const std::vector<unsigned char> bytes = ImageSector(image, 63 + 64);
  EXPECT_EQ(RowData(Field(DumpBlock(output, 1), "row 00")), RowData(ExpectedDumpRow(bytes, 0)));
}

TEST_F(VolumeScript, TheSixteenBitProgramOpensTheVolumeAlike) {
  const std::string scriptPath = folder_ + "/test16.script";
  std::ofstream(scriptPath) << "wait 100\ncmd 4262\ncmd 4748\ndump\nquit\n";
  int status = 0;
  const std::string output =
      Capture(Quoted(Environment("KELVOR_BINARY_DIR") + "/kelvor16") + " --script " + Quoted(scriptPath) +
                  " --profile " + Quoted(folder_ + "/os2-16.ini") + " --disk " + Quoted("0=" + copy_) + " 2>" +
                  Quoted(folder_ + "/stderr16.txt"),
              status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 24), "Sector:0000000084 Disk:C");
  ExpectDumpOf(output, 0, kDriveCFirst + 84, "root directory in kelvor16");
}

TEST_F(VolumeScript, TheMouseChoosesAnEntryOnTheMarkerColumnAndADoubleClickOpensIt) {
  const unsigned long root = kDriveCFirst + 4 + 2 * 40;
  const int docsEntry = EntryIndex(ImageSector(copy_, root), "DOCS       ");
  ASSERT_GE(docsEntry, 0);
  const unsigned long docs = InodeOf(copy_, kDriveCFirst, "DOCS");
  const std::string row = std::to_string(2 * docsEntry);
  const std::string output = Run("wait 100\ncmd 4262\nclick 3 48\ndump\ncmd 4748\nclick " + row +
                                 " 47\ndump\nclick " + row + " 48 double\ndump\nquit\n");
  // Outside a directory the marker column only beeps.
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "50/10");
  // In the root directory a click marks the entry of its row: ">" and "<".
  const std::string marked = Field(DumpBlock(output, 1), DumpRowName(2 * docsEntry));
  EXPECT_EQ(marked.substr(48, 1), ">") << marked;
  EXPECT_EQ(marked.substr(marked.size() - 11, 1), "<") << marked;
  // The double click opens it.
  ExpectDumpOf(output, 2, kDriveCFirst + FileSectors(copy_, kDriveCFirst, docs)[0], "DOCS by double click");
}

}  // namespace
