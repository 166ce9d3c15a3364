// The real kelvor run with --script on copies of the fixtures: a file patched
// through Edit > File, Select > File pointer and Write File element; a sector
// copied onto another through the two buffers; and Print to File. Each copy
// is compared with its fixture byte by byte (cmp -l) afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/os2_name.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

// One line of cmp -l output: the position in decimal and the two byte values in octal.
struct Difference {
  unsigned long byteNumber;  // 1-based, as cmp counts
  unsigned original;
  unsigned changed;
};

// Each test works in a folder of its own, removed with all copies at the end, so the fixtures
// themselves are not written to.
class FilesScript : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTestFolder("kelvor-e2e-files"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Copy(const std::string& fixture, const std::string& name) {
    const std::string copy = folder_ + "/" + name;
    EXPECT_TRUE(CopyFixture(fixture, copy));
    return copy;
  }

  // Lists the bytes in which the copy differs from its fixture, in file order. cmp exits with 0
  // for equal files and 1 for different ones; a higher status means that it could not compare
  // them, and an empty list would then prove nothing.
  std::vector<Difference> Differences(const std::string& fixture, const std::string& copy) {
    int status = 0;
    const std::string output = Capture(
        "cmp -l " + Quoted(Environment("KELVOR_FIXTURES") + "/" + fixture) + " " + Quoted(copy), status);
    EXPECT_LE(status, 1);
    std::vector<Difference> found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
      Difference d = {};
      // The values need %o: cmp prints 4A as 112, which %u would read as decimal 112. Lines
      // without all three numbers are skipped.
      if (std::sscanf(line.c_str(), "%lu %o %o", &d.byteNumber, &d.original, &d.changed) == 3) found.push_back(d);
    }
    return found;
  }

  std::string folder_;
  // Starts at -1, so that a run which sets no status is not taken for a successful one.
  int exitCode_ = -1;
};

// Edit > File on the copy, File pointer 0x200, two bytes typed as 4A 5B at
// the first two bytes of the element, then Write File element.
std::string PatchScript(const std::string& file, const std::string& answers) {
  // Each answer stands before the command whose dialog it serves, so it is waiting when the dialog
  // opens. The four typed digits fill two bytes. The first dump shows them before the write
  // command, the second shows the state and the boxes after it.
  return "wait 50\n"
         "answer 256 field 0 " +
         Os2Name(file) +
         " press OK\n"
         "cmd 4208\n"
         "answer 4727 field 0 0x200 press ~Ok\n"
         "cmd 4413\n"
         "click 0 0\n"
         "type 4A5B\n"
         "dump\n" +
         answers +
         "cmd 4412\n"
         "dump\n"
         "quit\n";
}

// Offset 0x200 is 512, and cmp counts from 1, so the two bytes appear as 513 and 514. Exactly two
// differences can be expected only because the fixture has other values at both places.
TEST_F(FilesScript, AFilePatchedAtOffset0x200ChangesExactlyTheTwoTypedBytes) {
  const std::string file = Copy("floppy-720.img", "patch.img");
  const std::string output = RunKelvorScript(
      folder_, PatchScript(file, "answer 4763 press ~Yes\nanswer 4763 press ~Yes\n"), "", exitCode_);
  EXPECT_EQ(exitCode_, 0) << output;
  const auto before = DumpBlock(output, 0);
  EXPECT_EQ(Field(before, "mode"), "6");
  EXPECT_EQ(Field(before, "title"), "KELVOR - File System Editor - patch.img");
  EXPECT_EQ(Field(before, "status").substr(0, 46), "Editing,         buffer pointer at 0000000512,");
  EXPECT_EQ(Field(before, "row 00").substr(0, 6), "4A 5B ");
  const auto differences = Differences("floppy-720.img", file);
  ASSERT_EQ(differences.size(), 2u) << output;
  EXPECT_EQ(differences[0].byteNumber, 513u);
  EXPECT_EQ(differences[0].changed, 0x4Au);
  EXPECT_EQ(differences[1].byteNumber, 514u);
  EXPECT_EQ(differences[1].changed, 0x5Bu);
  const auto after = DumpBlock(output, 1);
  EXPECT_NE(Field(after, "boxes").find("4763 \"" + std::string("Writing a file element")), std::string::npos)
      << Field(after, "boxes");
}

TEST_F(FilesScript, AnsweringNoAtEitherQuestionChangesNothing) {
  // The two lists stop at the first and at the second question. Each pass copies the fixture
  // again, so a change made in one pass cannot be blamed on the other.
  for (const char* answers : {"answer 4763 press ~No\n", "answer 4763 press ~Yes\nanswer 4763 press ~No\n"}) {
    const std::string file = Copy("floppy-720.img", "keep.img");
    const std::string output = RunKelvorScript(folder_, PatchScript(file, answers), "", exitCode_);
    EXPECT_EQ(exitCode_, 0) << output;
    EXPECT_TRUE(Differences("floppy-720.img", file).empty()) << answers;
  }
}

TEST_F(FilesScript, TheTwoBuffersCopySector100OntoSector200) {
  // Sectors 100 and 200 of the fixture both lie in the gap before the first
  // partition; sector 100 of the copy gets bytes of its own first, and the
  // reference keeps them too.
  const std::string disk = Copy("disk.img", "disk.img");
  const std::string reference = Copy("disk.img", "reference.img");
  std::vector<unsigned char> sector100(512);
  // The pattern repeats after 256 bytes and holds each value once per period: 7, 18, 29 and so on,
  // cut to a byte. Against a sector filled with one value, 510 of the 512 bytes would therefore
  // differ.
  for (int i = 0; i < 512; ++i) sector100[i] = static_cast<unsigned char>(i * 11 + 7);
  // Both images get the same sector 100, so the later comparison shows only what the program
  // wrote. Opening with in and out together keeps the rest of the image; out alone would empty it.
  for (const std::string& image : {disk, reference}) {
    std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(100 * 512);
    out.write(reinterpret_cast<const char*>(sector100.data()), 512);
  }
  // Sector 100 is read into the 1st buffer and sector 200 into the 2nd. After the switch back, the
  // 1st buffer's bytes are written to the sector read last, 200. One Yes is queued before each
  // switch and two before the write.
  const std::string output = RunKelvorScript(folder_,
                                             "wait 50\n"
                                             "cmd 4225\n"
                                             "answer 4727 field 0 100 press ~Ok\n"
                                             "cmd 4286\n"
                                             "answer 4763 press ~Yes\n"
                                             "cmd 4425\n"
                                             "answer 4727 field 0 200 press ~Ok\n"
                                             "cmd 4286\n"
                                             "answer 4763 press ~Yes\n"
                                             "cmd 4424\n"
                                             "answer 4763 press ~Yes\n"
                                             "answer 4763 press ~Yes\n"
                                             "cmd 4409\n"
                                             "dump\n"
                                             "quit\n",
                                             "--disk " + Quoted("0=" + disk + ",chs=16/255/63"), exitCode_);
  EXPECT_EQ(exitCode_, 0) << output;
  EXPECT_EQ(ImageSector(disk, 200), sector100);
  EXPECT_EQ(ImageSector(disk, 100), sector100);
  int status = 0;
  const std::string cmp = Capture("cmp -l " + Quoted(reference) + " " + Quoted(disk), status);
  std::istringstream in(cmp);
  std::string line;
  int changed = 0;
  while (std::getline(in, line)) {
    unsigned long byteNumber = 0;
    if (std::sscanf(line.c_str(), "%lu", &byteNumber) != 1) continue;
    ++changed;
    // Sector 200 covers offsets 102400 to 102911, which cmp numbers 102401 to 102912.
    EXPECT_GE(byteNumber, 200u * 512 + 1) << "a byte outside sector 200 changed";
    EXPECT_LE(byteNumber, 201u * 512) << "a byte outside sector 200 changed";
  }
  // Bytes that already agreed are not listed, so the count may fall short of 512. The bound still
  // shows that the sector was really replaced, not found equal beforehand.
  EXPECT_GT(changed, 400);
  const auto block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "status").substr(0, 17), "Sector:0000000200");
}

TEST_F(FilesScript, PrintToFileWrites32LinesOf69CharactersEndedByCrLf) {
  const std::string disk = Copy("disk.img", "disk.img");
  const std::string printed = folder_ + "/sector.txt";
  const std::string output = RunKelvorScript(folder_,
                                             "wait 50\n"
                                             "cmd 4225\n"
                                             "answer 256 field 0 " +
                                                 Os2Name(printed) +
                                                 " press OK\n"
                                                 "cmd 4257\n"
                                                 "dump\n"
                                                 "quit\n",
                                             "--disk " + Quoted("0=" + disk + ",chs=16/255/63"), exitCode_);
  EXPECT_EQ(exitCode_, 0) << output;
  std::ifstream in(printed, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 32 rows of 69 characters plus CR and LF make 2272 bytes. The test stops here on another size,
  // because the substr calls below would throw on a file that is too short.
  ASSERT_EQ(text.size(), 32u * 71u) << output;
  const std::vector<unsigned char> sector = ImageSector(disk, 0);
  for (int row = 0; row < 32; ++row) {
    const std::string line = text.substr(71u * static_cast<unsigned>(row), 71);
    EXPECT_EQ(line.substr(69), "\r\n") << row;
    // The first 48 characters are 16 bytes as two digits and a space each; 32 such rows cover the
    // sector. The 21 characters after them are not compared with the sector.
    EXPECT_EQ(line.substr(0, 48), ExpectedDumpRow(sector, row).substr(0, 48)) << row;
    // The first CR must be the one that ends the line, so a CR among the printed characters would
    // fail here even though the line ends correctly.
    EXPECT_EQ(line.find('\r'), 69u) << row;
  }
  EXPECT_EQ(Field(DumpBlock(output, 0), "title"), "KELVOR - File System Editor - sector.txt");
}

}  // namespace
