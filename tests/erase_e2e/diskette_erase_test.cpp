// Zap > Erase Diskette through the real kelvor with --script, on copies of
// diskette images made by mkfs.fat and mtools, judged by fsck.fat and mdir.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

// Runs the diskette erase as a scripted session and checks the screen, beeps and boxes the program
// dumps, then the image file itself. A test puts an image at image_, by copying a fixture or
// running mkfs.fat, reads it into memory, lets Run start the program, and reads the file again.
// DumpBlock and Field pick single rows out of the output, while Sectors and Fat12Entry take the
// image apart. The image has to exist before Run, and the "before" bytes must be read before it
// too, because the erase works on that same file.
constexpr unsigned long kSectorBytes = 512;

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The range is not checked against the image, so callers must know that it holds first + count
// sectors.
std::vector<unsigned char> Sectors(const std::vector<unsigned char>& image, unsigned long first, unsigned long count) {
  return std::vector<unsigned char>(image.begin() + static_cast<long>(first * kSectorBytes),
                                    image.begin() + static_cast<long>((first + count) * kSectorBytes));
}

// Entry n starts at byte n * 3 / 2, and two entries share three bytes. Entry 2 starts at byte 3
// and takes the low 12 bits of the pair; entry 3 starts at byte 4 and takes the high 12 bits.
unsigned Fat12Entry(const std::vector<unsigned char>& fat, unsigned n) {
  const unsigned offset = n * 3 / 2;
  const unsigned pair = fat[offset] | (fat[offset + 1] << 8);
  return (n & 1) ? pair >> 4 : pair & 0xFFF;
}

class DisketteErase : public ::testing::Test {
 protected:
  // Only the path is set here. The image does not exist until the test calls CopyFixture or
  // mkfs.fat creates it.
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-erase");
    image_ = folder_ + "/diskette.img";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // copy_file throws when the target exists, so this can be called once per test.
  void CopyFixture(const std::string& name) {
    std::filesystem::copy_file(Environment("KELVOR_FIXTURES") + "/" + name, image_);
  }

  std::string Shell(const std::string& command, int& status) { return Capture(command + " 2>&1", status); }

  // driveOptions is joined straight to the image path inside the quoted argument, so it has to
  // bring its own leading comma, as in ",bad=3". The exit code is left in exitCode_.
  std::string Run(const std::string& script, const std::string& driveOptions = "") {
    return RunKelvorScript(folder_, script, "--drive " + Quoted("A=" + image_ + driveOptions), exitCode_);
  }

  std::string folder_;
  std::string image_;
  int exitCode_ = -1;
};

// The answer comes before the command that raises the question, and the dump comes after it, so
// that block 0 shows the finished erase.
constexpr const char* kEraseWithYes =
    "answer 4763 press ~Yes\n"
    "cmd 4421\n"
    "dump\n"
    "quit\n";

TEST_F(DisketteErase, A144DisketteLosesItsFilesButNotItsDataOrBadClusters) {
  CopyFixture("floppy-1440.img");
  const std::vector<unsigned char> before = ReadAll(image_);
  const std::string output = Run(kEraseWithYes);
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "title"), "KELVOR diskette erase");
  EXPECT_EQ(Field(block, "row 04").substr(0, 14), "     .........");
  EXPECT_EQ(Field(block, "row 17").substr(25, 13), "E R A S E D !");
  EXPECT_EQ(Field(block, "beeps"), "1500/120");

  const std::vector<unsigned char> after = ReadAll(image_);
  // Stops the test here if the size changed, since the slices below would otherwise run past the
  // end of the shorter image.
  ASSERT_EQ(after.size(), before.size());
  // Boot sector and data area (from sector 33 on) are untouched.
  EXPECT_EQ(Sectors(after, 0, 1), Sectors(before, 0, 1));
  // The data area follows 1 boot sector, 2 FATs of 9 sectors and 14 root sectors: 1 + 18 + 14 =
  // 33.
  EXPECT_EQ(Sectors(after, 33, 2880 - 33), Sectors(before, 33, 2880 - 33));
  // Both FAT copies are the same and hold only the first two entries and the
  // fixture's bad cluster.
  const std::vector<unsigned char> fat = Sectors(after, 1, 9);
  EXPECT_EQ(Sectors(after, 10, 9), fat);
  const std::vector<unsigned char> oldFat = Sectors(before, 1, 9);
  EXPECT_EQ(Fat12Entry(fat, 0), Fat12Entry(oldFat, 0));
  EXPECT_EQ(Fat12Entry(fat, 1), Fat12Entry(oldFat, 1));
  unsigned bad = 0;
  // 2880 - 33 = 2847 clusters of one sector, numbered from 2, so the last one is 2848.
  for (unsigned n = 2; n < 2849; ++n) {
    const unsigned value = Fat12Entry(fat, n);
    if (value == 0xFF7) {
      ++bad;
      EXPECT_EQ(Fat12Entry(oldFat, n), 0xFF7u) << n;
    } else {
      ASSERT_EQ(value, 0u) << "cluster " << n;
    }
  }
  // The loop shows that no bad mark was invented; this count shows that the old one was not lost.
  EXPECT_EQ(bad, 1u);
  // The 14 root sectors are empty.
  EXPECT_EQ(Sectors(after, 19, 14), std::vector<unsigned char>(14 * kSectorBytes, 0));
  int status = -1;
  const std::string listing = Shell("mdir -i " + Quoted(image_) + " ::/", status);
  EXPECT_NE(listing.find("No files"), std::string::npos) << listing;
}

TEST_F(DisketteErase, SaveLabelKeepsOnlyTheLabelAndFsckFindsItClean) {
  CopyFixture("floppy-1440.img");
  const std::string output = Run(
      "cmd 4423\n"
      "answer 4763 press ~Yes\n"
      "cmd 4421\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(Field(DumpBlock(output, 0), "row 17").substr(25, 13), "E R A S E D !");
  int status = -1;
  const std::string check = Shell("fsck.fat -n " + Quoted(image_), status);
  EXPECT_EQ(status, 0) << check;
  const std::string listing = Shell("mdir -i " + Quoted(image_) + " ::/", status);
  EXPECT_NE(listing.find("Volume in drive : is KELVOR_A"), std::string::npos) << listing;
  EXPECT_NE(listing.find("No files"), std::string::npos) << listing;
}

TEST_F(DisketteErase, NoLeavesTheDisketteAndTheWindowAlone) {
  CopyFixture("floppy-1440.img");
  const std::vector<unsigned char> before = ReadAll(image_);
  const std::string output = Run("answer 4763 press ~No\ncmd 4421\ndump\nquit\n");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "row 02"), std::string(76, ' '));
  EXPECT_EQ(Field(block, "beeps"), "");
  EXPECT_EQ(ReadAll(image_), before);
}

TEST_F(DisketteErase, AFailingFatReadUnlocksAndAborts) {
  CopyFixture("floppy-1440.img");
  const std::vector<unsigned char> before = ReadAll(image_);
  // Sector 3 lies in the first FAT, sectors 1 to 9, so the read fails before anything is written
  // and the image must stay equal byte for byte.
  const std::string output = Run(kEraseWithYes, ",bad=3");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "row 15").substr(25, 16), "Z A P  Aborted !");
  EXPECT_NE(Field(block, "boxes").find("KELVOR0845"), std::string::npos) << Field(block, "boxes");
  EXPECT_EQ(ReadAll(image_), before);
}

TEST_F(DisketteErase, AFixedDiskVolumeIsRefusedWith23) {
  // 4 MB is no diskette size: the drive reports a fixed disk.
  int status = -1;
  const std::string made = Shell("mkfs.fat -C " + Quoted(image_) + " 4096", status);
  ASSERT_EQ(status, 0) << made;
  const std::vector<unsigned char> before = ReadAll(image_);
  const std::string output = Run(kEraseWithYes);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_NE(Field(block, "boxes").find("4753 "), std::string::npos) << Field(block, "boxes");
  EXPECT_EQ(Field(block, "row 15").substr(25, 16), "Erase not begun!");
  EXPECT_EQ(ReadAll(image_), before);
}

TEST_F(DisketteErase, ASixteenBitFatDisketteIsClearedAsSixteenBitEntries) {
  // A 2.88 MB diskette with one sector a cluster has more than 4084 clusters.
  int status = -1;
  const std::string made = Shell("mkfs.fat -F 16 -s 1 -C " + Quoted(image_) + " 2880 && mcopy -i " +
                                     Quoted(image_) + " " + Quoted(Environment("KELVOR_SOURCE_DIR") + "/README.md") +
                                     " ::/README.MD",
                                 status);
  ASSERT_EQ(status, 0) << made;
  // Cluster 100 marked bad in both FATs (the boot sector says where they are).
  std::vector<unsigned char> image = ReadAll(image_);
  const unsigned reserved = image[14] | (image[15] << 8);
  const unsigned perFat = image[22] | (image[23] << 8);
  for (unsigned copy = 0; copy < 2; ++copy) {
    // A 16-bit entry takes two bytes, so entry 100 is 200 bytes into its FAT. Low byte first, F7
    // FF is the bad mark 0xFFF7.
    const unsigned long offset = (reserved + copy * perFat) * kSectorBytes + 2 * 100;
    image[offset] = 0xF7;
    image[offset + 1] = 0xFF;
  }
  // The temporary stream closes at the end of this statement, so the patched image is on disk
  // before the program opens it.
  std::ofstream(image_, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                 static_cast<std::streamsize>(image.size()));
  const std::string output = Run(kEraseWithYes);
  EXPECT_EQ(Field(DumpBlock(output, 0), "row 17").substr(25, 13), "E R A S E D !") << output;
  const std::string check = Shell("fsck.fat -n " + Quoted(image_), status);
  EXPECT_EQ(status, 0) << check;
  const std::vector<unsigned char> after = ReadAll(image_);
  const unsigned long fat = reserved * kSectorBytes;
  EXPECT_EQ(after[fat + 200], 0xF7);
  EXPECT_EQ(after[fat + 201], 0xFF);
  // Goes through the entries up to the end of the FAT's last sector, including those past the last
  // cluster. Entries 0 and 1 belong to no cluster and are left out.
  for (unsigned long n = 2; n < perFat * kSectorBytes / 2; ++n) {
    if (n == 100) continue;
    ASSERT_EQ(after[fat + 2 * n] | (after[fat + 2 * n + 1] << 8), 0) << "cluster " << n;
  }
  const std::string listing = Shell("mdir -i " + Quoted(image_) + " ::/", status);
  EXPECT_NE(listing.find("No files"), std::string::npos) << listing;
}

}  // namespace
