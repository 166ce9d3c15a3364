// FAT32 volumes on a GPT disk, in the real kelvor program run with --script:
// an EFI System Partition and a basic-data partition, both FAT32, made by
// sfdisk and mkfs.fat (the basic data is the fat32-s1 fixture, with its
// fragmented FRAG.BIN). Each is opened by its letter, walked from the root
// through FRAG.BIN's chain, the entry renamed in the assistant and written,
// the volume mapped and the file's clusters listed. Judged by mshowfat,
// minfo, mdir and fsck.fat. (The GPT view itself is judged against
// sfdisk -d by the GPT view's own tests.)
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

constexpr unsigned long kEspFirst = 2048;
constexpr unsigned long kDataFirst = 83968;
constexpr unsigned long kPartitionSectors = 81920;
constexpr const char* kEditVolumeC = "4262";
constexpr const char* kEditVolumeD = "4263";
constexpr const char* kMapDriveD = "4233";
constexpr const char* kRoot = "4748";
constexpr const char* kNextCluster = "4744";
constexpr const char* kNextEntry = "4746";
constexpr const char* kMapButton = "4749";
constexpr const char* kAssist = "4750";
constexpr const char* kSelect = "4751";

class Fat32OnGpt : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-fat32-gpt");
    disk_ = folder_ + "/gpt.img";
    const std::string esp = folder_ + "/esp.img";
    int status = 0;
    const std::string made = Capture(
        "set -e; truncate -s 100M " + Quoted(disk_) + "; printf '%s\\n' 'label: gpt' "
        "'start=2048, size=81920, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B, name=\"EFI system partition\"' "
        "'start=83968, size=81920, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7, name=\"data\"' | "
        "sfdisk --no-reread --no-tell-kernel -q " + Quoted(disk_) + " >/dev/null; "
        "mkfs.fat -F 32 -s 1 --invariant -i 4B5645FE -n 'KELVOR ESP' -C " + Quoted(esp) + " 40960 >/dev/null; "
        "dd if=" + Quoted(esp) + " of=" + Quoted(disk_) + " bs=512 seek=2048 conv=notrunc,sparse status=none; "
        "dd if=" + Quoted(Environment("KELVOR_FIXTURES") + "/fat32-s1.img") + " of=" + Quoted(disk_) +
            " bs=512 seek=83968 conv=notrunc,sparse status=none 2>&1",
        status);
    ASSERT_EQ(status, 0) << made;
    std::filesystem::remove(esp);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + disk_), exitCode_);
  }
  // mtools on the partition that starts at `first`.
  std::string Mtools(const std::string& command, unsigned long first, const std::string& path) {
    return Capture("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + command + " -i " +
                   Quoted(disk_ + "@@" + std::to_string(first * 512)) + " " + Quoted(path) + " 2>&1");
  }
  // fsck.fat -n over a copy of the partition that starts at `first`.
  std::string Fsck(unsigned long first, int& status) {
    const std::string copy = folder_ + "/partition.img";
    Capture("dd if=" + Quoted(disk_) + " of=" + Quoted(copy) + " bs=512 skip=" + std::to_string(first) +
                " count=" + std::to_string(kPartitionSectors) + " status=none",
            status);
    if (status != 0) return "dd failed";
    return Capture("fsck.fat -n " + Quoted(copy) + " 2>&1", status);
  }
  // The root directory's first sector of the partition at `first`, from its
  // boot sector: reserved sectors + FATs x sectors per FAT (cluster 2).
  unsigned long RootSector(unsigned long first) {
    const std::vector<unsigned char> boot = ImageSector(disk_, first);
    const unsigned long reserved = boot[14] | boot[15] << 8;
    const unsigned long perFat = boot[36] | boot[37] << 8 | boot[38] << 16 | static_cast<unsigned long>(boot[39]) << 24;
    return first + reserved + boot[16] * perFat;
  }
  // The index of the entry named `name` (11 bytes) in the sector, or -1.
  static int EntryIndex(const std::vector<unsigned char>& sector, const std::string& name) {
    for (int e = 0; e < 16; ++e) {
      if (std::string(sector.begin() + 32 * e, sector.begin() + 32 * e + 11) == name) return e;
    }
    return -1;
  }
  // Root, then the entry named `name` selected in the main window.
  std::string OnRootEntry(const char* edit, int entry) {
    std::string script = std::string("wait for idle within 10000\ncmd ") + edit + "\ncmd " + kRoot + "\n";
    for (int i = 0; i < entry; ++i) script += std::string("cmd ") + kNextEntry + "\n";
    return script;
  }
  // The volume-relative sector the status line names.
  static unsigned long StatusSector(const std::vector<std::string>& block) {
    std::smatch match;
    const std::string status = Field(block, "status");
    if (!std::regex_search(status, match, std::regex("^Sector:([0-9]+) "))) return 0;
    return std::stoul(match[1]);
  }

  std::string folder_;
  std::string disk_;
  int exitCode_ = -1;
};

TEST_F(Fat32OnGpt, BothPartitionsGetTheirLettersAndAreNamedFat32) {
  const std::string output = Run("wait for idle within 10000\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> survey = DumpBlock(output, 0);
  EXPECT_NE(Field(survey, "row 02").find("Drive C:   file system: FAT32     Label KELVOR ESP"), std::string::npos)
      << Field(survey, "row 02");
  EXPECT_NE(Field(survey, "row 03").find("Drive D:   file system: FAT32     Label KELVOR32"), std::string::npos)
      << Field(survey, "row 03");
}

TEST_F(Fat32OnGpt, TheRootAndAFragmentedChainAreWalkedByLetter) {
  const unsigned long root = RootSector(kDataFirst);
  const int frag = EntryIndex(ImageSector(disk_, root), "FRAG    BIN");
  ASSERT_GE(frag, 0);
  ASSERT_EQ(Mtools("mshowfat", kDataFirst, "::/FRAG.BIN"), "::/FRAG.BIN <5> <7> <9> <11-12>\n");
  std::string script = OnRootEntry(kEditVolumeD, frag) + "dump\ncmd " + kSelect + "\ndump\n";
  for (int step = 0; step < 5; ++step) script += std::string("cmd ") + kNextCluster + "\ndump\n";
  const std::string output = Run(script + "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> atRoot = DumpBlock(output, 0);
  EXPECT_EQ(StatusSector(atRoot), root - kDataFirst) << Field(atRoot, "status");
  EXPECT_EQ(Field(atRoot, "row 00").rfind("4B 45 4C 56 4F 52 33 32", 0), 0u) << Field(atRoot, "row 00");
  // One sector a cluster: cluster c starts at the root's sector + c - 2.
  const unsigned long chain[] = {5, 7, 9, 11, 12};
  for (int i = 0; i < 5; ++i) {
    const std::vector<std::string> block = DumpBlock(output, 1 + i);
    EXPECT_EQ(StatusSector(block), root - kDataFirst + chain[i] - 2) << "cluster " << chain[i];
    EXPECT_EQ(Field(block, "row 00").rfind("66 66 66 66", 0), 0u) << Field(block, "row 00");  // "ffff"
    EXPECT_EQ(Field(block, "boxes"), "") << "cluster " << chain[i];
  }
  // Past the chain's end: a warning, and the last cluster stays shown.
  const std::vector<std::string> past = DumpBlock(output, 6);
  EXPECT_EQ(StatusSector(past), root - kDataFirst + 12 - 2);
  EXPECT_NE(Field(past, "boxes"), "");
}

TEST_F(Fat32OnGpt, AnEntryRenamedInTheAssistantIsWrittenAndFsckAndMdirAgree) {
  const int frag = EntryIndex(ImageSector(disk_, RootSector(kDataFirst)), "FRAG    BIN");
  ASSERT_GE(frag, 0);
  const std::string output = Run(OnRootEntry(kEditVolumeD, frag) + "cmd " + kAssist +
                                 "\nanswer 4763 press Yes\nanswer 4763 press Yes\n"
                                 "in 5200 field 0 RENAMED press \"~Write to disk(ette)\"\nwait for idle within 5000\n"
                                 "dump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(boxes.find("4763 "), std::string::npos) << boxes;
  int status = 0;
  const std::string check = Fsck(kDataFirst, status);
  EXPECT_EQ(status, 0) << check;
  const std::string listing = Mtools("mdir", kDataFirst, "::/");
  EXPECT_NE(listing.find("RENAMED  BIN      2560"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("FRAG"), std::string::npos) << listing;
  EXPECT_EQ(Mtools("mshowfat", kDataFirst, "::/RENAMED.BIN"), "::/RENAMED.BIN <5> <7> <9> <11-12>\n");
  // The EFI System Partition is untouched and sound too.
  EXPECT_EQ(Fsck(kEspFirst, status).find("ERROR"), std::string::npos);
  EXPECT_EQ(status, 0);
}

TEST_F(Fat32OnGpt, TheVolumeIsMappedAndTheFilesClustersListed) {
  const int frag = EntryIndex(ImageSector(disk_, RootSector(kDataFirst)), "FRAG    BIN");
  ASSERT_GE(frag, 0);
  const std::string output =
      Run(std::string("wait for idle within 10000\nanswer 4860 press 1\ncmd ") + kMapDriveD +
          "\ndump\nkey Esc\nanswer \"Cluster listing for*\" show press ~Ok\n" + OnRootEntry(kEditVolumeD, frag) +
          "cmd " + kMapButton + "\nwait for idle within 5000\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> map = DumpBlock(output, 0);
  EXPECT_EQ(Field(map, "mode"), "40");
  // The data clusters as minfo's figures give them (one sector a cluster):
  // the volume less its reserved sectors and FATs.
  const std::string minfo = Mtools("minfo", kDataFirst, "::");
  std::smatch size, reserved, perFat;
  ASSERT_TRUE(std::regex_search(minfo, size, std::regex("\nbig size: ([0-9]+) sectors"))) << minfo;
  ASSERT_TRUE(std::regex_search(minfo, reserved, std::regex("\nreserved \\(boot\\) sectors: ([0-9]+)"))) << minfo;
  ASSERT_TRUE(std::regex_search(minfo, perFat, std::regex("\nBig fatlen=([0-9]+)"))) << minfo;
  const std::string clusters =
      std::to_string(std::stoul(size[1]) - std::stoul(reserved[1]) - 2 * std::stoul(perFat[1]));
  // The title counts every cluster in 32 bits, with a cell's bytes.
  EXPECT_NE(Field(map, "title").find("DRIVE       D , " + clusters + " clusters, "), std::string::npos)
      << Field(map, "title");
  EXPECT_NE(Field(map, "row 00").find("\u2592"), std::string::npos) << Field(map, "row 00");  // free cells
  // The listing names the chain's runs as mshowfat does.
  const std::vector<std::string> listing = DialogBlock(output, 0);
  ASSERT_FALSE(listing.empty()) << output;
  EXPECT_EQ(listing[0], "--- dialog 4910 \"Cluster listing for FRAG    .BIN\"");
  const std::string runs = ControlLine(listing, 4912);
  for (const char* run : {"\"5\"", "\"7\"", "\"9\"", "\"11  -  12\""}) {
    EXPECT_NE(runs.find(run), std::string::npos) << run << " in " << runs;
  }
  // The empty map behind it has the chain's first cell marked as used.
  const std::vector<std::string> behind = DumpBlock(output, 1);
  EXPECT_NE(Field(behind, "title").find(clusters + " clusters"), std::string::npos) << Field(behind, "title");
}

TEST_F(Fat32OnGpt, TheEspIsOpenedByItsLetterAsAFatVolume) {
  const std::string output = Run(std::string("wait for idle within 10000\ncmd ") + kEditVolumeC + "\ncmd " + kRoot +
                                 "\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(StatusSector(block), RootSector(kEspFirst) - kEspFirst) << Field(block, "status");
  EXPECT_EQ(Field(block, "row 00").rfind("4B 45 4C 56 4F 52 20 45 53 50", 0), 0u) << Field(block, "row 00");
}

}  // namespace
