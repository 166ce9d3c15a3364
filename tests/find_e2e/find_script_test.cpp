// Find, Find next and Find previous run through the real kelvor with
// --script: matches across a sector boundary, both ways, hex and text with and
// without case, the last byte of a medium, no match, Stop, unreadable sectors
// on the way, and the unsaved-changes question before the search moves away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/os2_name.h"
#include "program_support/script_folder.h"
#include "program_support/script_run.h"

namespace {

using namespace harness;

// Holds the script until the search's progress window has closed (at most
// 60 s; the `show` step prints it only when it is still open then).
const std::string kAwaitSearch = "answer 6117 wait 60000 show\n";

std::string FindHex(const std::string& bytes, const std::string& more = "") {
  return "answer 6110 field 0 \"" + bytes + "\" check ~Hex " + more + "press ~Find\n" + kAwaitSearch;
}

class FindScript : public ScriptFolderTest {
 protected:
  FindScript() : ScriptFolderTest("kelvor-find") {}

  // Writes `bytes` into `image` at byte `offset`.
  static void Put(const std::string& image, unsigned long long offset, const std::vector<unsigned char>& bytes) {
    std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // "Sector:0000000100 ... Cursor at 510" as the status line of disk 0 names them.
  static std::string SectorOf(const std::vector<std::string>& block) { return Field(block, "status").substr(0, 17); }
  static std::string CursorAt(const std::vector<std::string>& block) {
    const std::string status = Field(block, "status");
    return status.substr(status.size() - 3);
  }
};

TEST_F(FindScript, MatchesAcrossASectorBoundaryForwardAndBack) {
  const std::string image = BlankImage(2048);
  Put(image, 100 * 512 + 510, {0x48, 0x45, 0x4C, 0x4C, 0x4F});  // HE | LLO across sectors 100 and 101
  Put(image, 1000 * 512, {0x48, 0x45, 0x4C, 0x4C, 0x4F});
  const std::string output = Run("cmd 4225\n" + FindHex("48454c 4c4f") + "cmd 6002\ndump\n" + kAwaitSearch +
                                     "cmd 6003\ndump\n" + kAwaitSearch + "cmd 6004\ndump\n" + kAwaitSearch +
                                     "cmd 6004\ndump\nquit\n",
                                 "--disk " + Quoted("0=" + image));
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> first = DumpBlock(output, 0);
  // The sector holding the first byte, the cursor on it: row 31, column 42.
  EXPECT_EQ(SectorOf(first), "Sector:0000000100") << output;
  EXPECT_EQ(CursorAt(first), "510");
  EXPECT_EQ(Field(first, "cursor"), "31 42");
  EXPECT_EQ(Field(first, "row 31").substr(42, 5), "48 45");
  EXPECT_NE(Field(first, "boxes").find("6117 \"Searching sector "), std::string::npos) << Field(first, "boxes");
  // Find next goes on from the byte after the match.
  const std::vector<std::string> next = DumpBlock(output, 1);
  EXPECT_EQ(SectorOf(next), "Sector:0000001000");
  EXPECT_EQ(CursorAt(next), "000");
  EXPECT_EQ(Field(next, "cursor"), "0 0");
  // Find previous goes back from the byte before it.
  const std::vector<std::string> previous = DumpBlock(output, 2);
  EXPECT_EQ(SectorOf(previous), "Sector:0000000100");
  EXPECT_EQ(CursorAt(previous), "510");
  // Nothing before the first match: a notice, and the position stays.
  const std::vector<std::string> none = DumpBlock(output, 3);
  EXPECT_EQ(SectorOf(none), "Sector:0000000100");
  EXPECT_EQ(CursorAt(none), "510");
  EXPECT_NE(Field(none, "boxes").find("4756 \"Find\" \"No match was found."), std::string::npos)
      << Field(none, "boxes");
}

TEST_F(FindScript, BackwardFromTheCursorFindsTheLastByteOfTheDisk) {
  const std::string image = BlankImage(300);
  Put(image, 300 * 512 - 1, {0x7F});
  Put(image, 0, {0x7F});
  // Backward from sector 299 (absolute sector 299, the cursor on byte 0):
  // the match at byte 0 of the disk; forward from there the last byte.
  const std::string output = Run("cmd 4225\nanswer 4727 field 0 299 press ~Ok\ncmd 4286\n" +
                                     FindHex("7f", "check ~Backward ") + "cmd 6002\ndump\n" + kAwaitSearch +
                                     "cmd 6003\ndump\nquit\n",
                                 "--disk " + Quoted("0=" + image));
  const std::vector<std::string> back = DumpBlock(output, 0);
  EXPECT_EQ(SectorOf(back), "Sector:0000000000") << output;
  EXPECT_EQ(CursorAt(back), "000");
  const std::vector<std::string> last = DumpBlock(output, 1);
  EXPECT_EQ(SectorOf(last), "Sector:0000000299");
  EXPECT_EQ(CursorAt(last), "511");
  EXPECT_EQ(Field(last, "cursor"), "31 45");
}

TEST_F(FindScript, TextWithAndWithoutCaseOnAVolume) {
  const std::string diskette = folder_ + "/floppy.img";
  std::filesystem::copy_file(Environment("KELVOR_FIXTURES") + "/floppy-1440.img", diskette);
  // The boot sector names its FAT type "FAT12   " at byte 54.
  const std::string output = Run(
      "wait 100\ncmd 4260\n"
      "answer 6110 field 0 fat12 check ~Text press ~Find\n" +
          kAwaitSearch +
          "cmd 6002\ndump\n"
          "answer 6110 field 0 fat12 check ~Text check \"~Ignore case\" press ~Find\n" +
          kAwaitSearch + "cmd 6002\ndump\nquit\n",
      "--drive " + Quoted("A=" + diskette));
  const std::vector<std::string> exact = DumpBlock(output, 0);
  EXPECT_NE(Field(exact, "boxes").find("4756 \"Find\" \"No match"), std::string::npos) << output;
  const std::vector<std::string> folded = DumpBlock(output, 1);
  EXPECT_EQ(Field(folded, "mode"), "20");
  EXPECT_EQ(Field(folded, "status").substr(0, 17), "Sector:0000000000");
  EXPECT_EQ(CursorAt(folded), "054");
  EXPECT_EQ(Field(folded, "cursor"), "3 18");
}

TEST_F(FindScript, TextIsMatchedAsTheEbcdicColumnShowsIt) {
  const std::string image = BlankImage(64);
  Put(image, 20 * 512 + 7, {0xC1, 0xC2, 0xC3});  // "ABC" in EBCDIC
  Put(image, 10 * 512, {'A', 'B', 'C'});
  const std::string output = Run(
      "cmd 4225\ncmd 4843\nanswer 6110 field 0 ABC check ~Text press ~Find\n" + kAwaitSearch + "cmd 6002\ndump\nquit\n",
      "--disk " + Quoted("0=" + image));
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(SectorOf(block), "Sector:0000000020") << output;
  EXPECT_EQ(CursorAt(block), "007");
}

TEST_F(FindScript, AFileIsSearchedToItsLastByte) {
  const std::string file = folder_ + "/sample.bin";
  std::ofstream(file, std::ios::binary) << std::string(998, '\0') << "\xEE\xFF";
  const std::string output = Run(
      "answer 256 field 0 " + Os2Name(file) + " press OK\ncmd 4208\n" + FindHex("ee ff") + "cmd 6002\ndump\nquit\n",
      "--disk " + Quoted("0=" + BlankImage(64)));
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "status"), "Editing,         buffer pointer at 0000000512, Cursor pointer at 0000000998")
      << output;
  EXPECT_EQ(Field(block, "cursor"), "30 18");
}

TEST_F(FindScript, UnreadableSectorsAreSkippedCountedAndBreakAMatch) {
  const std::string image = BlankImage(200);
  // 11 | 22 across the unreadable sector 52 and sector 53: not a match.
  Put(image, 52 * 512 + 511, {0x11});
  Put(image, 53 * 512, {0x22});
  Put(image, 70 * 512 + 3, {0x11, 0x22});
  const std::string output = Run("cmd 4225\n" + FindHex("1122") + "cmd 6002\ndump\nquit\n",
                                 "--disk " + Quoted("0=" + image + ",bad=50-52"));
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(SectorOf(block), "Sector:0000000070") << output;
  EXPECT_EQ(CursorAt(block), "003");
  EXPECT_NE(Field(block, "boxes").find("\"3 unreadable sectors were skipped.\""), std::string::npos)
      << Field(block, "boxes");
}

TEST_F(FindScript, StopEndsTheSearchAndThePositionStays) {
  // 16 GiB of holes with no match: the search runs long enough to be stopped.
  const std::string image = BlankImage(32ul * 1024 * 1024);
  const std::string output = Run(
      "cmd 4225\nanswer 6110 field 0 \"55 AA 55\" press ~Find\nanswer 6117 show press ~Stop\ncmd 6002\n"
      "dump\nquit\n",
      "--disk " + Quoted("0=" + image));
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(dialog[0], "--- dialog 6117 \"KELVOR searching\"");
  // The line names the sector reached (0 at first, more once the clock ticked).
  EXPECT_EQ(ControlLine(dialog, 6118).rfind("6118 static \"Searching sector ", 0), 0u) << ControlLine(dialog, 6118);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(SectorOf(block), "Sector:0000000000");
  EXPECT_EQ(Field(block, "cursor"), "0 0");
  EXPECT_EQ(Field(block, "boxes").find("4756 "), std::string::npos) << Field(block, "boxes");
}

TEST_F(FindScript, BytesThatAreNoHexPairsAreRefusedAndTheDialogStays) {
  const std::string image = BlankImage(64);
  const std::string output = Run(
      "cmd 4225\nanswer 6110 field 0 \"55 A\" press ~Find show press ~Cancel\ncmd 6002\ndump\nquit\n",
      "--disk " + Quoted("0=" + image));
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(ControlLine(dialog, 6111), "6111 entry \"55 A\"");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_NE(Field(block, "boxes").find("4753 \"Find\""), std::string::npos) << Field(block, "boxes");
  EXPECT_EQ(Field(block, "boxes").find("6117 "), std::string::npos);
}

TEST_F(FindScript, UnsavedChangesAreAskedAboutBeforeTheSearchMovesAway) {
  const std::string image = BlankImage(64);
  Put(image, 9 * 512, {0xAB, 0xCD});
  const std::string output = Run("cmd 4225\ntype 1\n" + FindHex("abcd") + "answer 4763 press ~No\ncmd 6002\ndump\n" +
                                     kAwaitSearch + "answer 4763 press ~Yes\ncmd 6003\ndump\nquit\n",
                                 "--disk " + Quoted("0=" + image));
  const std::vector<std::string> kept = DumpBlock(output, 0);
  EXPECT_NE(Field(kept, "boxes").find("4763 "), std::string::npos) << output;
  EXPECT_EQ(SectorOf(kept), "Sector:0000000000");
  EXPECT_EQ(Field(kept, "row 00").substr(0, 2), "10");  // the typed nibble stays
  const std::vector<std::string> moved = DumpBlock(output, 1);
  EXPECT_EQ(SectorOf(moved), "Sector:0000000009");
}

}  // namespace
