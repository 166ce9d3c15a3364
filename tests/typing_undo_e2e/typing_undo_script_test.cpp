// The real kelvor run with --script on a copy of the fixture disk: bytes
// typed into a sector, then Edit > Undo (6006, Ctrl+Z) and Redo
// (6007, Ctrl+Y). The dump shows the bytes put back and brought again;
// whether the buffer is clean shows in the questions a move or the exit asks;
// what reaches the disk is judged by cmp against the fixture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/copied_disk.h"
#include "program_support/os2_name.h"
#include "program_support/script_run.h"

namespace {

using namespace harness;

class TypingUndoScript : public CopiedDiskTest {
 protected:
  TypingUndoScript() : CopiedDiskTest("kelvor-e2e-typing-undo") {}

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + copy_), exitCode_);
  }

  // The byte numbers (1-based, as cmp counts) in which the copy differs.
  std::vector<unsigned long> ChangedBytes() {
    int status = 0;
    const std::string output = Capture("cmp -l " + Quoted(fixture_) + " " + Quoted(copy_), status);
    EXPECT_LE(status, 1);
    std::vector<unsigned long> changed;
    std::istringstream in(output);
    unsigned long number = 0;
    unsigned a = 0;
    unsigned b = 0;
    while (in >> number >> std::oct >> a >> b >> std::dec) changed.push_back(number);
    return changed;
  }

  void ExpectFixtureSector(const std::vector<std::string>& block, unsigned long sector, const std::string& what) {
    const std::vector<unsigned char> bytes = ImageSector(fixture_, sector);
    for (int r = 0; r < 32; ++r) ASSERT_EQ(Field(block, DumpRowName(r)), ExpectedDumpRow(bytes, r)) << what << r;
  }

  int exitCode_ = -1;
};

// Sector 3 of disk 0; "4A" typed at byte 17, "Kv" at bytes 75 and 76.
constexpr char kTyped[] =
    "wait 50\ncmd 4225\nkey PageDown\nkey PageDown\nkey PageDown\n"
    "click 1 3\ntype 4A\nclick 4 60\ntype Kv\n";

TEST_F(TypingUndoScript, EveryChangeUndoneLeavesTheSectorCleanAndAMoreUndoBeeps) {
  const std::string output = Run(std::string(kTyped) +
                                 "key Ctrl+z\ndump\n"       // "v" taken back
                                 "cmd 6006\ncmd 6006\ncmd 6006\ndump\n"  // all four
                                 "key Ctrl+z\ndump\n"       // past the first: a beep
                                 "key PageDown\ndump\n"     // clean: no question
                                 "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> one = DumpBlock(output, 0);
  EXPECT_EQ(Field(one, DumpRowName(4)).substr(33, 2), "4B");
  EXPECT_EQ(Field(one, DumpRowName(4)).substr(36, 2), ExpectedDumpRow(ImageSector(fixture_, 3), 4).substr(36, 2));
  EXPECT_EQ(Field(one, "cursor"), "4 61");
  EXPECT_EQ(Field(one, "beeps"), "");

  const std::vector<std::string> all = DumpBlock(output, 1);
  ExpectFixtureSector(all, 3, "all undone, row ");
  EXPECT_EQ(Field(all, "cursor"), "1 3");
  EXPECT_EQ(Field(all, "status"), "Sector:0000000003 Disk:0 Sector:04 Head:000 Cylinder:0000 Cursor at 017");
  EXPECT_EQ(Field(DumpBlock(output, 2), "beeps"), "100/100");

  const std::vector<std::string> next = DumpBlock(output, 3);
  EXPECT_EQ(Field(next, "status").substr(0, 17), "Sector:0000000004");
  EXPECT_EQ(Field(next, "boxes"), "");
  EXPECT_TRUE(ChangedBytes().empty());
}

TEST_F(TypingUndoScript, RedoneChangesAreWhatTheWriteBackWrites) {
  const std::string output = Run(std::string(kTyped) +
                                 "key Ctrl+z\nkey Ctrl+z\nkey Ctrl+z\nkey Ctrl+y\ndump\n"
                                 "answer 4763 press ~Yes\nanswer 4763 press ~Yes\ncmd 4409\n"
                                 "key Ctrl+z\ndump\n"  // the write-back ended the history
                                 "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> redone = DumpBlock(output, 0);
  // Three undone ("v", "K", "A"), then "A" brought back: byte 17 is 0x4A
  // again, bytes 75 and 76 are as read.
  EXPECT_EQ(Field(redone, DumpRowName(1)).substr(3, 2), "4A");
  const std::vector<unsigned char> sector = ImageSector(fixture_, 3);
  EXPECT_EQ(Field(redone, DumpRowName(4)).substr(33, 5), ExpectedDumpRow(sector, 4).substr(33, 5));
  EXPECT_EQ(Field(redone, "cursor"), "1 4");
  std::vector<unsigned long> expected;
  if (sector[17] != 0x4A) expected.push_back(3 * 512 + 17 + 1);
  EXPECT_EQ(ChangedBytes(), expected);
  const std::vector<std::string> after = DumpBlock(output, 1);
  EXPECT_EQ(Field(after, "beeps"), "100/100");
  EXPECT_EQ(Field(after, DumpRowName(1)).substr(3, 2), "4A");
}

TEST_F(TypingUndoScript, ChangesLeftAfterAnUndoAreStillAskedAbout) {
  const std::string output = Run(std::string(kTyped) +
                                 "key Ctrl+z\n"
                                 "answer 4763 press ~No\nkey PageDown\ndump\n"  // unsaved: asked, No stays
                                 "answer 4763 press ~Yes\nkey PageDown\n"       // Yes: the next sector is read
                                 "key Ctrl+z\nkey Ctrl+y\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> kept = DumpBlock(output, 0);
  EXPECT_NE(Field(kept, "boxes").find("4763"), std::string::npos);
  EXPECT_EQ(Field(kept, "status").substr(0, 17), "Sector:0000000003");
  EXPECT_EQ(Field(kept, DumpRowName(1)).substr(3, 2), "4A");
  const std::vector<std::string> read = DumpBlock(output, 1);
  EXPECT_EQ(Field(read, "status").substr(0, 17), "Sector:0000000004");
  EXPECT_EQ(Field(read, "beeps"), "100/100 100/100");
  ExpectFixtureSector(read, 4, "sector 4 after the read, row ");
  EXPECT_TRUE(ChangedBytes().empty());
}

TEST_F(TypingUndoScript, InAFileElementEveryChangeUndoneLeavesTheElementClean) {
  const std::string file = folder_ + "/element.bin";
  std::ofstream(file, std::ios::binary) << std::string(1024, 'k');
  const std::string output =
      RunKelvorScript(folder_,
                      "wait 50\nanswer 256 field 0 " + Os2Name(file) + " press OK\ncmd 4208\n"
                      "click 0 49\ntype XY\nkey Ctrl+z\nkey Ctrl+z\ndump\n"
                      // Clean again: the next element is read without a question.
                      "key PageDown\ndump\nquit\n",
                      "", exitCode_);
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> undone = DumpBlock(output, 0);
  EXPECT_EQ(Field(undone, DumpRowName(0)).substr(0, 6), "6B 6B ");
  EXPECT_EQ(Field(undone, "cursor"), "0 49");
  const std::vector<std::string> next = DumpBlock(output, 1);
  EXPECT_EQ(Field(next, "status"), "Editing,         buffer pointer at 0000000512, Cursor pointer at 0000000512");
  EXPECT_EQ(Field(next, "boxes"), "");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(1024, 'k'));
}

}  // namespace
