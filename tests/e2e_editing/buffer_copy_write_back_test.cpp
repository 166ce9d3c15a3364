// The sector copy of the two buffers, run by the real kelvor with --script on
// a copy of the fixture disk: read sector A into the 1st buffer, switch to the
// 2nd, read sector B, switch back and write back. Both questions name B, the
// sector read last that the status line shows, and B then holds A's bytes
// (judged by cmp against the fixture); nothing else of the disk changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support/copied_disk.h"
#include "program_support/script_run.h"

namespace {

using namespace harness;

constexpr unsigned long kDriveCFirst = 2048;  // drive C: partition 1 of the fixture disk

struct CopyCase {
  const char* name;
  const char* editCommand;   // the target, its sector 0 read into the 1st buffer
  int pages;                 // PageDown steps to the target sector, with the 2nd buffer
  unsigned long firstSector; // the disk-absolute sectors read
  unsigned long lastSector;
  const char* status;        // the status line's start once the last sector is read
  const char* secondText;    // the second question's text after entry 192's line
};

class BufferCopy : public CopiedDiskTest {
 protected:
  BufferCopy() : CopiedDiskTest("kelvor-buffer-copy") {}
  // Each case copies the disk anew (CopyDisk).
  void SetUp() override {}

  std::string Run(const CopyCase& c) {
    std::string script = "wait 100\n" + std::string(c.editCommand) +
                         "answer 4763 press ~Yes\n"
                         "cmd 4425\n";  // Options > 2nd Buffer
    for (int page = 0; page < c.pages; ++page) script += "key PageDown\n";
    script +=
        "answer 4763 press ~Yes\n"
        "cmd 4424\n"  // Options > 1st Buffer: its bytes under the last sector's status line
        "dump\n"
        "answer 4763 press ~Yes\n"
        "answer 4763 press ~Yes\n"
        "cmd 4409\n"  // File > Write back sector
        "dump\n"
        "quit\n";
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + copy_), exitCode_);
  }

  // cmp's exit status for `length` bytes of the copy at `copyOffset` against
  // the fixture at `fixtureOffset` (0: the same bytes).
  int Compare(unsigned long fixtureOffset, unsigned long copyOffset, unsigned long length) {
    int status = 0;
    Capture("cmp -s -n " + std::to_string(length) + " -i " + std::to_string(fixtureOffset) + ":" +
                std::to_string(copyOffset) + " " + Quoted(fixture_) + " " + Quoted(copy_),
            status);
    return status;
  }

  int exitCode_ = -1;
};

TEST_F(BufferCopy, TheQuestionsNameTheSectorReadLastAndTheBytesLandThere) {
  const CopyCase cases[] = {
      {"disk 0: sector 0 over sector 5", "cmd 4225\n", 5, 0, 5, "Sector:0000000005 Disk:0",
       "\\nsector 5 of physical disk 0, the last sector read.\\nDo you want to go on ?"},
      {"drive C: its sector 0 over its sector 1", "cmd 4262\n", 1, kDriveCFirst, kDriveCFirst + 1,
       "Sector:0000000001 Disk:C",
       "\\nsector 1 of drive C:, the last sector read.\\nDo you want to go on ?"},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(CopyDisk());
    // The two sectors differ, so that the copy shows.
    ASSERT_NE(Compare(c.firstSector * 512, c.lastSector * 512, 512), 0);
    const std::string output = Run(c);
    EXPECT_EQ(exitCode_, 0);

    // Before the write: the first sector's bytes under the last one's position.
    const std::vector<std::string> switched = DumpBlock(output, 0);
    EXPECT_EQ(Field(switched, "status").substr(0, 24), c.status);
    EXPECT_EQ(Field(switched, DumpRowName(31)), ExpectedDumpRow(ImageSector(fixture_, c.firstSector), 31));

    const std::string lastNumber = std::to_string(c.lastSector - (c.firstSector == 0 ? 0 : kDriveCFirst));
    const std::string boxes = Field(DumpBlock(output, 1), "boxes");
    EXPECT_EQ(boxes,
              "4763 \"Writing a sector\" \"The buffer will be written over sector " + lastNumber +
                  ", the sector read last\\n(the one the status line shows), whichever sector its bytes came "
                  "from.\\nDo you want to go on ?\"; "
                  "4763 \"Writing a sector\" \"The buffer will now be written to" +
                  c.secondText + "\";");

    // The last sector holds the first one's bytes; the rest of the disk is as it was.
    EXPECT_EQ(Compare(c.firstSector * 512, c.lastSector * 512, 512), 0);
    EXPECT_EQ(Compare(0, 0, c.lastSector * 512), 0);
    const unsigned long after = (c.lastSector + 1) * 512;
    const auto size = static_cast<unsigned long>(std::filesystem::file_size(fixture_));
    EXPECT_EQ(Compare(after, after, size - after), 0);
  }
}

}  // namespace
