// The real kelvor run with --script: Select > Go to offset (command 6005,
// the value entry 4727) on each target. On the disk the offset counts from
// its first byte, on a volume from the volume's first sector, in a file from
// its first byte; the block that holds the byte is shown with the cursor on
// its high digit. Offsets past the end and values that are no offset show the
// range message, and the dialog stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/copied_disk.h"
#include "program_support/os2_name.h"
#include "program_support/script_run.h"

namespace {

using namespace harness;

constexpr unsigned long kDiskSectors = 257040;  // the fixture disk (16 x 255 x 63)
constexpr unsigned long kDriveCFirst = 2048;    // drive C: its first partition
constexpr char kRangeBox[] = "4753 \"Continue\" \"The value is outside the allowed range.\\nSelect a value\\nfrom 0 to ";

class GoToOffset : public CopiedDiskTest {
 protected:
  GoToOffset() : CopiedDiskTest("kelvor-e2e-go-to-offset") {}

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + copy_), exitCode_);
  }

  // The dump of `sector` as it should appear, every row.
  void ExpectSectorShown(const std::vector<std::string>& block, unsigned long sector, const std::string& what) {
    const std::vector<unsigned char> bytes = ImageSector(copy_, sector);
    for (int r = 0; r < 32; ++r) ASSERT_EQ(Field(block, DumpRowName(r)), ExpectedDumpRow(bytes, r)) << what << r;
  }

  int exitCode_ = -1;
};

// An answer that types the offset and presses ~Ok.
std::string Go(const std::string& offset) {
  return "answer 4727 field 0 " + offset + " press ~Ok\ncmd 6005\ndump\n";
}

TEST_F(GoToOffset, OnTheDiskTheSectorOfTheByteIsShownWithTheCursorOnIt) {
  struct Case {
    const char* offset;
    unsigned long sector;
    const char* status;
    const char* cursor;
  };
  const Case cases[] = {
      {"0x213", 1, "Sector:0000000001 Disk:0 Sector:02 Head:000 Cylinder:0000 Cursor at 019", "1 9"},
      {"1000", 1, "Sector:0000000001 Disk:0 Sector:02 Head:000 Cylinder:0000 Cursor at 488", "30 24"},
      {"0", 0, "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000", "0 0"},
      // The last byte of the disk.
      {"131604479", kDiskSectors - 1, "Sector:0000257039 Disk:0 Sector:63 Head:254 Cylinder:0015 Cursor at 511",
       "31 45"},
  };
  std::string script = "wait 50\ncmd 4225\n";
  for (const Case& c : cases) script += Go(c.offset);
  const std::string output = Run(script + "quit\n");
  EXPECT_EQ(exitCode_, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::vector<std::string> block = DumpBlock(output, static_cast<int>(i));
    EXPECT_EQ(Field(block, "status"), cases[i].status) << cases[i].offset;
    EXPECT_EQ(Field(block, "cursor"), cases[i].cursor) << cases[i].offset;
    EXPECT_EQ(Field(block, "beeps"), "") << cases[i].offset;
    ExpectSectorShown(block, cases[i].sector, cases[i].offset);
  }
}

TEST_F(GoToOffset, TheDialogHasItsOwnTitleAndPromptAndOffersTheCursorByte) {
  const std::string output = Run(
      "wait 50\ncmd 4225\nkey PageDown\nclick 2 6\n"
      "answer 4727 show press ~Cancel\ncmd 6005\ndump\nquit\n");
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(dialog[0], "--- dialog 4727 \"Go to a byte offset\"");
  EXPECT_EQ(ControlLine(dialog, 4728), "4728 static \"prefix HEX numbers with 0X\"");
  EXPECT_EQ(ControlLine(dialog, 4729), "4729 static \"Byte offset on the disk:\"");
  // Sector 1, byte 34: 512 + 34.
  EXPECT_EQ(ControlLine(dialog, 4730), "4730 entry \"546\"");
  // Cancel moves nothing.
  EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 17), "Sector:0000000001");
  EXPECT_EQ(Field(DumpBlock(output, 0), "cursor"), "2 6");
}

TEST_F(GoToOffset, OffsetsPastTheEndAndBadValuesAreRefusedAndNothingMoves) {
  const char* refused[] = {"131604480", "-1", "0xFFFFFFFFFFF", "99999999999999"};
  std::string script = "wait 50\ncmd 4225\nkey PageDown\n";
  for (const char* value : refused) {
    script += "answer 4753 press 1\nanswer 4727 field 0 " + std::string(value) + " press ~Ok press ~Cancel\n"
              "cmd 6005\ndump\n";
  }
  const std::string output = Run(script + "quit\n");
  EXPECT_EQ(exitCode_, 0);
  for (size_t i = 0; i < std::size(refused); ++i) {
    const std::vector<std::string> block = DumpBlock(output, static_cast<int>(i));
    EXPECT_NE(Field(block, "boxes").find(std::string(kRangeBox) + "131604479\";"), std::string::npos)
        << refused[i] << ": " << Field(block, "boxes");
    EXPECT_EQ(Field(block, "status"), "Sector:0000000001 Disk:0 Sector:02 Head:000 Cylinder:0000 Cursor at 000")
        << refused[i];
    ExpectSectorShown(block, 1, refused[i]);
  }
}

TEST_F(GoToOffset, OnAVolumeTheOffsetCountsFromItsFirstSector) {
  const std::string output = Run("wait 50\ncmd 4262\n" + Go("0x405") + Go("20966399") +
                                 "answer 4753 press 1\nanswer 4727 field 0 20966400 press ~Ok press ~Cancel\n"
                                 "cmd 6005\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> third = DumpBlock(output, 0);
  EXPECT_EQ(Field(third, "status").substr(0, 25), "Sector:0000000002 Disk:C ");
  EXPECT_EQ(Field(third, "cursor"), "0 15");
  ExpectSectorShown(third, kDriveCFirst + 2, "volume sector 2, row ");
  // The volume's last byte (its boot sector counts 40950 sectors), then one past it.
  const std::vector<std::string> last = DumpBlock(output, 1);
  EXPECT_EQ(Field(last, "status").substr(0, 25), "Sector:0000040949 Disk:C ");
  EXPECT_EQ(Field(last, "cursor"), "31 45");
  ExpectSectorShown(last, kDriveCFirst + 40949, "volume sector 40949, row ");
  const std::vector<std::string> past = DumpBlock(output, 2);
  EXPECT_NE(Field(past, "boxes").find(std::string(kRangeBox) + "20966399\";"), std::string::npos)
      << Field(past, "boxes");
  EXPECT_EQ(Field(past, "status").substr(0, 25), "Sector:0000040949 Disk:C ");
}

TEST_F(GoToOffset, InAFileTheElementOfTheByteIsShown) {
  // 1300 bytes: byte i = i mod 251.
  const std::string file = folder_ + "/sample.bin";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 1300; ++i) out.put(static_cast<char>(i % 251));
  }
  const std::string output = Run("wait 50\nanswer 256 field 0 " + Os2Name(file) +
                                 " press OK\ncmd 4208\n"
                                 "answer 4727 show press ~Cancel\ncmd 6005\n" +
                                 Go("0x1F") + Go("1299") + Go("700") +
                                 "answer 4753 press 1\nanswer 4727 field 0 1300 press ~Ok press ~Cancel\n"
                                 "cmd 6005\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  EXPECT_EQ(ControlLine(dialog, 4729), "4729 static \"Byte offset from the file start:\"");
  // Byte 31 of the first element: only the cursor moves.
  const std::vector<std::string> first = DumpBlock(output, 0);
  EXPECT_EQ(Field(first, "status"), "Editing,         buffer pointer at 0000000000, Cursor pointer at 0000000031");
  EXPECT_EQ(Field(first, "cursor"), "1 45");
  // The last byte: the element at 1024 with its 276 bytes.
  const std::vector<std::string> last = DumpBlock(output, 1);
  EXPECT_EQ(Field(last, "status"), "Editing,         buffer pointer at 0000001024, Cursor pointer at 0000001299");
  EXPECT_EQ(Field(last, "cursor"), "17 9");
  // Bytes 1296-1299 (i mod 251: 0x29-0x2C), then nothing: the file ends.
  EXPECT_EQ(Field(last, DumpRowName(17)).substr(0, 48), "29 2A 2B 2C" + std::string(37, ' '));
  // Back to the element at 512.
  const std::vector<std::string> middle = DumpBlock(output, 2);
  EXPECT_EQ(Field(middle, "status"), "Editing,         buffer pointer at 0000000512, Cursor pointer at 0000000700");
  EXPECT_EQ(Field(middle, "cursor"), "11 36");
  const std::vector<std::string> past = DumpBlock(output, 3);
  EXPECT_NE(Field(past, "boxes").find(std::string(kRangeBox) + "1299\";"), std::string::npos)
      << Field(past, "boxes");
  EXPECT_EQ(Field(past, "status"), Field(middle, "status"));
}

TEST_F(GoToOffset, UnsavedBytesAreAskedAboutBeforeAnotherSectorAndKeptInTheSameOne) {
  const std::string output = Run(
      "wait 50\ncmd 4225\ntype 7\n" + Go("100") +  // the same sector: no question
      "answer 4763 press ~No\n" + Go("0x400") +     // another: No keeps everything
      "answer 4763 press ~Yes\n" + Go("0x400") + "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> same = DumpBlock(output, 0);
  EXPECT_EQ(Field(same, "status").substr(0, 17), "Sector:0000000000");
  EXPECT_EQ(Field(same, "cursor"), "6 12");
  EXPECT_EQ(Field(same, DumpRowName(0)).substr(0, 1), "7");
  EXPECT_EQ(Field(same, "boxes").find("4763"), std::string::npos) << Field(same, "boxes");
  const std::vector<std::string> kept = DumpBlock(output, 1);
  EXPECT_NE(Field(kept, "boxes").find("4763"), std::string::npos);
  EXPECT_EQ(Field(kept, "status").substr(0, 17), "Sector:0000000000");
  EXPECT_EQ(Field(kept, DumpRowName(0)).substr(0, 1), "7");
  const std::vector<std::string> moved = DumpBlock(output, 2);
  EXPECT_EQ(Field(moved, "status").substr(0, 17), "Sector:0000000002");
  EXPECT_EQ(Field(moved, "cursor"), "0 0");
  ExpectSectorShown(moved, 2, "sector 2, row ");
}

TEST_F(GoToOffset, InHalfSectorDisplayTheHalfThatHoldsTheByteIsShown) {
  const std::string output = Run("wait 50\ncmd 4291\ncmd 4225\n" + Go("0x312") + Go("0x212") + "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<unsigned char> sector = ImageSector(copy_, 1);
  // 0x312: byte 0x112 of sector 1, in its second half (rows from 0x100).
  const std::vector<std::string> second = DumpBlock(output, 0);
  EXPECT_EQ(Field(second, "status").substr(0, 17), "Sector:0000000001");
  EXPECT_EQ(Field(second, "cursor"), "1 6");
  EXPECT_EQ(Field(second, DumpRowName(0)).substr(65, 4), " 100");
  EXPECT_EQ(Field(second, DumpRowName(1)).substr(0, 48), ExpectedDumpRow(sector, 17).substr(0, 48));
  // 0x212: byte 0x12 of the same sector, in its first half.
  const std::vector<std::string> first = DumpBlock(output, 1);
  EXPECT_EQ(Field(first, "cursor"), "1 6");
  EXPECT_EQ(Field(first, DumpRowName(0)).substr(65, 4), " 000");
  EXPECT_EQ(Field(first, DumpRowName(16)), std::string(76, ' '));
}

TEST_F(GoToOffset, WithoutATargetItOnlyBeeps) {
  const std::string output = Run("wait 50\ncmd 6005\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "beeps"), "300/100");
  EXPECT_EQ(output.find("--- dialog"), std::string::npos);
  EXPECT_EQ(output.find("unanswered 4727"), std::string::npos);
}

}  // namespace
