// The real kelvor program run with --script on the fixture disk.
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

// The two lines of the drive-check dialog that the dump names it by.
constexpr const char* kDriveCheckLine = "An editor for disk sectors and FAT volumes";
constexpr const char* kDriveCheckWarning = "Use it with care and keep backups of your data";

// Each test hands one script to a fresh run of the program and then reads the printed pictures by
// index: DumpBlock(output, n) is what the dump command number n, counted from 0, saw. The folder
// lives as long as the test, so a second Run in the same test finds the profile that the first one
// left there.
class KelvorScript : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-e2e");
    // The program and DiskSector both use this image, so expected rows come from the file and not
    // from what the program printed.
    disk_ = Environment("KELVOR_FIXTURES") + "/disk.img";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs kelvor with the script on the fixture disk, read-only; returns its
  // standard output, and its exit code in exitCode_.
  std::string Run(const std::string& script, const std::string& extraOptions = "") {
    // The options name the fixture disk as disk 0, and extraOptions follow it. A test that needs
    // another disk 0 has to call RunKelvorScript itself. Each call overwrites exitCode_, so check
    // it before the next Run.
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + disk_ + ",ro") + " " + extraOptions, exitCode_);
  }

  std::vector<unsigned char> DiskSector(unsigned long sector) { return ImageSector(disk_, sector); }

  std::string folder_;
  std::string disk_;
  // Starts at a value that no successful run gives, so a test that checks for 0 cannot pass
  // without a run.
  int exitCode_ = -1;
};

TEST_F(KelvorScript, EditDiskZeroShowsSectorZero) {
  const std::string output = Run("wait 100\ndump\ncmd 4225\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  // The first dump is taken before command 4225 and shows mode 0; the same command then brings up
  // the disk and mode 10.
  const std::vector<std::string> idle = DumpBlock(output, 0);
  EXPECT_EQ(Field(idle, "title"), "KELVOR - File System Editor");
  EXPECT_EQ(Field(idle, "status"), "Printing-Off");
  EXPECT_EQ(Field(idle, "mode"), "0");

  const std::vector<std::string> disk = DumpBlock(output, 1);
  // The first number is the absolute sector, counted from 0. The second is the sector within the
  // track, counted from 1, so absolute sector 0 shows as 01.
  EXPECT_EQ(Field(disk, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000");
  EXPECT_EQ(Field(disk, "mode"), "10");
  EXPECT_EQ(Field(disk, "beeps"), "");
  const std::vector<unsigned char> sector = DiskSector(0);
  // A row holds 16 bytes, so 32 rows cover the 512 bytes of the sector.
  for (int r = 0; r < 32; ++r) EXPECT_EQ(Field(disk, DumpRowName(r)), ExpectedDumpRow(sector, r)) << DumpRowName(r);
}

TEST_F(KelvorScript, FirstStartAnnouncesTheMissingOptionsOnce) {
  const std::string output = Run("wait 50\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  // Every start asks which drives to check first; then comes the notice.
  const std::string driveCheck = "4890 \"" + std::string(kDriveCheckLine) + "\" \"" + kDriveCheckWarning + "\"; ";
  const std::string shown = Field(block, "boxes");
  // rfind with position 0 matches only at the start, so this is a prefix test. It must stop the
  // test on failure, because the next two checks search from the end of this prefix.
  ASSERT_EQ(shown.rfind(driveCheck, 0), 0u) << shown;
  EXPECT_EQ(shown.find("0 \"", driveCheck.size()), driveCheck.size()) << shown;
  // Boxes are separated by "; ", so this pattern would match a second box with id 0 after the one
  // found directly behind the drive check.
  EXPECT_EQ(shown.find("; 0 \"", driveCheck.size()), std::string::npos) << "one notice only: " << shown;
  std::ifstream profile(folder_ + "/os2.ini");
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(profile)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("OPTIONS=000000000001046D000000000000"), std::string::npos) << text;
  // The second start finds its options and only asks for the drives.
  const std::string again = Run("wait 50\ndump\nquit\n");
  // As the only box, the drive check ends the list with its semicolon and no blank after it, so
  // the last character of the expected text is cut off.
  EXPECT_EQ(Field(DumpBlock(again, 0), "boxes"), driveCheck.substr(0, driveCheck.size() - 1));
}

TEST_F(KelvorScript, ExitAsksAndNoKeepsTheProgramRunning) {
  // The answer stands before the command because it has to be waiting when the box opens. The
  // second command and dump run only if No really left the program alive.
  const std::string output = Run(
      "answer 4763 press ~No\n"
      "cmd 4200\n"
      "dump\n"
      "cmd 4290\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> asked = DumpBlock(output, 0);
  // A search anywhere in the field, not a prefix test, since the boxes of the start come earlier
  // in the same list.
  EXPECT_NE(Field(asked, "boxes").find("4763 \"KELVOR - File System Editor\" \"Do you want to quit now ?\""),
            std::string::npos)
      << Field(asked, "boxes");
  EXPECT_EQ(Field(DumpBlock(output, 1), "mode"), "0") << "still running after No";
}

TEST_F(KelvorScript, ClicksPlaceTheCursorOnABytesCell) {
  // In a row, byte b has its two digits at columns 3b and 3b + 1 and its character at column 49 +
  // b. The expected cursor positions below follow from this.
  const std::string output = Run(
      "wait 100\n"
      "click 3 52\n"  // no block shown yet: only a beep
      "dump\n"
      "cmd 4225\n"
      "click 3 52\n"  // the character column
      "dump\n"
      "click 0 2\n"  // the blank between two bytes
      "dump\n"
      "click 6 70\n"  // beyond the characters
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  // The click before the disk was opened gives 50/50. A click that had to be moved to a cell gives
  // 50/10 further down, so the two cases can be told apart.
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "50/50");
  const std::vector<std::string> character = DumpBlock(output, 1);
  EXPECT_EQ(Field(character, "cursor"), "3 52");
  // Column 52 is character 3 of row 3, thus byte 3 x 16 + 3 = 51.
  EXPECT_EQ(Field(character, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 051");
  const std::vector<std::string> between = DumpBlock(output, 2);
  // Column 2 is the blank behind byte 0, and the cursor goes on to column 3, the first digit of
  // byte 1.
  EXPECT_EQ(Field(between, "cursor"), "0 3");
  // The field lists only the beeps since the previous dump; the earlier 50/50 is no longer in it.
  EXPECT_EQ(Field(between, "beeps"), "50/10");
  // The part up to the cylinder is 57 characters long and a blank follows, so the cursor text
  // starts at offset 58.
  EXPECT_EQ(Field(between, "status").substr(58), "Cursor at 001");
  const std::vector<std::string> beyond = DumpBlock(output, 3);
  // Column 70 is pulled back to the last character, 49 + 15 = 64, which is byte 6 x 16 + 15 = 111.
  EXPECT_EQ(Field(beyond, "cursor"), "6 64");
  EXPECT_EQ(Field(beyond, "status").substr(58), "Cursor at 111");
}

TEST_F(KelvorScript, TheStatusNamesTheByteUnderTheCursorAfterPaging) {
  // Column 9 is the first digit of byte 3 in row 5, thus byte 5 x 16 + 3 = 83. The typed digit
  // leaves an unsaved change, so an answer for box 4763 is queued ahead of quit.
  const std::string output = Run(
      "cmd 4225\n"
      "click 5 9\n"  // byte 83
      "key PageDown\n"
      "dump\n"
      "type 7\n"  // the digit goes into byte 83 of sector 1
      "dump\n"
      "answer 4763 press ~Yes\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> paged = DumpBlock(output, 0);
  EXPECT_EQ(Field(paged, "cursor"), "5 9");
  EXPECT_EQ(Field(paged, "status"), "Sector:0000000001 Disk:0 Sector:02 Head:000 Cylinder:0000 Cursor at 083");
  const std::vector<std::string> typed = DumpBlock(output, 1);
  EXPECT_EQ(Field(typed, "row 05").substr(9, 1), "7");
  // One digit fills half a byte: the cursor moves to the second digit at column 10, while the
  // status still names byte 83.
  EXPECT_EQ(Field(typed, "cursor"), "5 10");
  EXPECT_EQ(Field(typed, "status").substr(58), "Cursor at 083");
}

TEST_F(KelvorScript, AClickBesideTheCellsIsIgnored) {
  const std::string output = Run(
      "cmd 4225\n"
      "click 3 52\n"
      "dump\n"
      "click 40 10\n"  // below the 32 rows of the text area
      "dump\n"
      "click 3 90\n"  // right of its 76 columns
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  // Block 0 is the picture after the valid click, so the loop starts at 1. Both stray clicks must
  // leave that cursor in place and, unlike a click on a blank between bytes, make no sound.
  for (int n = 1; n <= 2; ++n) {
    const std::vector<std::string> block = DumpBlock(output, n);
    EXPECT_EQ(Field(block, "cursor"), "3 52") << n;
    EXPECT_EQ(Field(block, "status").substr(58), "Cursor at 051") << n;
    EXPECT_EQ(Field(block, "beeps"), "") << n;
  }
}

TEST_F(KelvorScript, SelectMovesToATypedSectorCylinderAndHead) {
  const std::string output = Run(
      "cmd 4225\n"
      "answer 4727 field 0 0x64 press ~Ok\n"
      "cmd 4286\n"  // absolute Sector
      "dump\n"
      "answer 4727 field 0 2 press ~Ok\n"
      "cmd 4292\n"  // absolute Cylinder
      "dump\n"
      "answer 4727 field 0 3 press ~Ok\n"
      "cmd 4293\n"  // Head
      "dump\n"
      "answer 4727 field 0 7 press ~Cancel\n"
      "cmd 4286\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> sector = DumpBlock(output, 0);
  // 0x64 is 100. With 63 sectors to a track, 100 = 1 x 63 + 37, which is head 1 and, counted from
  // 1, sector 38.
  EXPECT_EQ(Field(sector, "status"), "Sector:0000000100 Disk:0 Sector:38 Head:001 Cylinder:0000 Cursor at 000");
  const std::vector<unsigned char> bytes = DiskSector(100);
  for (int r = 0; r < 32; ++r) EXPECT_EQ(Field(sector, DumpRowName(r)), ExpectedDumpRow(bytes, r)) << r;
  EXPECT_NE(Field(sector, "boxes").find("4727 \"prefix HEX numbers with 0X\""), std::string::npos)
      << Field(sector, "boxes");
  // A cylinder entry goes to the first sector of that cylinder and drops the old head and sector:
  // 2 x 255 heads x 63 sectors = 32130.
  EXPECT_EQ(Field(DumpBlock(output, 1), "status").substr(0, 57),
            "Sector:0000032130 Disk:0 Sector:01 Head:000 Cylinder:0002");
  // The head entry stays in cylinder 2 and adds three tracks: 32130 + 3 x 63 = 32319.
  EXPECT_EQ(Field(DumpBlock(output, 2), "status").substr(0, 57),
            "Sector:0000032319 Disk:0 Sector:01 Head:003 Cylinder:0002");
  const std::vector<std::string> cancelled = DumpBlock(output, 3);
  // The 7 typed before Cancel has no effect; the sector is still the one the head entry reached.
  EXPECT_EQ(Field(cancelled, "status").substr(0, 17), "Sector:0000032319");
  EXPECT_EQ(Field(cancelled, "mode"), "10");
}

TEST_F(KelvorScript, ATooLargeValueGetsTheRangeMessageAndTheDialogStays) {
  // The first three values do not fit in 32 bits. 0x10000003F is the telling one: cut to 32 bits
  // it would be 63, a valid sector. 257040 is just one past the last sector, 257039.
  for (const char* text : {"99999999999", "0x1FFFFFFFF", "0x10000003F", "-1", "257040"}) {
    // One answer line steers the dialog through several stages: a bad number, Ok, a picture of the
    // dialog by show, then Cancel. DialogBlock reads that picture below.
    const std::string output = Run(std::string("cmd 4225\n") +
                                   "answer 4727 field 0 " + text + " press ~Ok show press ~Cancel\n"
                                   "cmd 4286\n"
                                   "dump\n"
                                   "quit\n");
    EXPECT_EQ(exitCode_, 0) << text;
    const std::vector<std::string> block = DumpBlock(output, 0);
    // The dump writes a line break inside a box text as a backslash and an n, hence the doubled
    // backslashes here.
    EXPECT_NE(Field(block, "boxes").find("4753 \"Continue\" \"The value is outside the allowed range.\\nSelect a "
                                         "value\\nfrom 0 to 257039\""),
              std::string::npos)
        << text << ": " << Field(block, "boxes");
    // The dialog stays open for a new number after the message; its Cancel
    // then leaves the disk where it was.
    EXPECT_EQ(DialogBlock(output, 0).empty(), false) << text << ": " << output;
    EXPECT_EQ(Field(block, "mode"), "10") << text;
    EXPECT_EQ(Field(block, "status").substr(0, 17), "Sector:0000000000") << text;
  }
}

TEST_F(KelvorScript, AValueEntryOverUnsavedChangesAsksFirst) {
  // The same entry of sector 5 is tried twice, with only the answer to box 4763 changed. Sector 0
  // after No and sector 5 after Yes therefore show that this answer decides the move.
  const std::string output = Run(
      "cmd 4225\n"
      "type AB\n"  // byte 0 is now 0xAB
      "answer 4763 press ~No\n"
      "answer 4727 field 0 5 press ~Ok\n"
      "cmd 4286\n"
      "dump\n"
      "answer 4763 press ~Yes\n"
      "answer 4727 field 0 5 press ~Ok\n"
      "cmd 4286\n"
      "dump\n"
      "answer 4763 press ~Yes\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> kept = DumpBlock(output, 0);
  EXPECT_EQ(Field(kept, "status").substr(0, 17), "Sector:0000000000");
  EXPECT_EQ(Field(kept, "row 00").substr(0, 2), "AB") << "the edit stays in the buffer";
  EXPECT_NE(Field(kept, "boxes").find("4763 "), std::string::npos) << Field(kept, "boxes");
  const std::vector<std::string> moved = DumpBlock(output, 1);
  EXPECT_EQ(Field(moved, "status").substr(0, 17), "Sector:0000000005");
  // Compared with the image, so the typed AB must not have been carried over into the newly read
  // sector.
  EXPECT_EQ(Field(moved, "row 00"), ExpectedDumpRow(DiskSector(5), 0));
}

TEST_F(KelvorScript, TheKeyHelpSaysWhatTheKeysDoOnADisk) {
  // Both help texts, the one from Ctrl+T and the one from command 4431, open before the first dump
  // and so land in the same boxes field.
  const std::string output = Run(
      "cmd 4225\n"
      "key Ctrl+t\n"
      "cmd 4431\n"  // Help > Keys
      "dump\n"
      "key Ctrl+n\n"
      "dump\n"
      "key PageDown\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  // Ctrl+N steps through a volume only; on a disk PageDown does.
  EXPECT_NE(boxes.find("4756 \"Control keys\" \"PageDown/PageUp: next/previous sector.\\nCtrl+N/P: the same on a "
                       "volume or a file."),
            std::string::npos)
      << boxes;
  // PageDown and PageUp page through sectors; they do not move the cursor.
  EXPECT_NE(boxes.find("PageDown/PageUp: the next/previous sector.\\nArrows, Home and Enter move the cursor"),
            std::string::npos)
      << boxes;
  // Catches a help text that also gives PageDown as a cursor key, which would contradict the
  // sentence checked above.
  EXPECT_EQ(boxes.find("PageDown move the cursor"), std::string::npos) << boxes;
  EXPECT_EQ(Field(DumpBlock(output, 1), "status").substr(0, 17), "Sector:0000000000") << "Ctrl+N on a disk";
  // Ctrl+N on a disk is passed over in silence, not refused with a beep.
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "");
  EXPECT_EQ(Field(DumpBlock(output, 2), "status").substr(0, 17), "Sector:0000000001") << "PageDown on a disk";
}

TEST_F(KelvorScript, TheDisabledMapButtonBeepsLikeTheOthers) {
  // The key and the command are tried separately with a dump after each, so each picture must hold
  // exactly one beep of its own.
  const std::string output = Run(
      "cmd 4225\n"
      "key Ctrl+m\n"
      "dump\n"
      "cmd 4749\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "300/100");
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "300/100");
  EXPECT_EQ(Field(DumpBlock(output, 1), "mode"), "10");
}

TEST_F(KelvorScript, AGoodReadClearsTheCaptionOfAFailedOne) {
  // One cylinder of 2 heads and 63 sectors; sector 110 cannot be read.
  const std::string image = folder_ + "/short.img";
  // The temporary stream is closed at the end of this statement, so the whole image is on disk
  // before the program opens it. 126 sectors are 1 x 2 x 63, which matches the chs option below,
  // and the bad sector 110 lies inside them.
  std::ofstream(image, std::ios::binary) << std::string(126 * 512, '\x5A');
  const std::string output = RunKelvorScript(folder_,
                                             "cmd 4291\n"  // HalfSector: 16 rows of dump
                                             "cmd 4225\n"
                                             "answer 4727 field 0 110 press ~Ok\n"
                                             "cmd 4286\n"
                                             "dump\n"
                                             "answer 4727 field 0 5 press ~Ok\n"
                                             "cmd 4286\n"
                                             "dump\n"
                                             "quit\n",
                                             "--disk " + Quoted("0=" + image + ",ro,chs=1/2/63,bad=110"), exitCode_);
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> failed = DumpBlock(output, 0);
  EXPECT_NE(Field(failed, "boxes").find("KELVOR0665"), std::string::npos) << Field(failed, "boxes");
  // With 16 rows of dump, row 20 lies below the data, so anything but 76 blanks there was written
  // by the failed read.
  EXPECT_NE(Field(failed, "row 20"), std::string(76, ' ')) << "the caption of the failed read";
  const std::vector<std::string> good = DumpBlock(output, 1);
  EXPECT_EQ(Field(good, "status").substr(0, 17), "Sector:0000000005");
  // The good read fills only rows 0 to 15 again, so the rows below have to be blanked separately
  // or the old caption would remain.
  for (int r = 16; r < 32; ++r) EXPECT_EQ(Field(good, DumpRowName(r)), std::string(76, ' ')) << r;
  EXPECT_EQ(Field(good, "row 00").substr(0, 3), "5A ");
}

TEST_F(KelvorScript, AcceleratorsReachTheirCommands) {
  // The first dump is not examined, but it is needed: it takes the start-up boxes out of the list,
  // so that the box of Ctrl+T comes first in the next one.
  const std::string output = Run(
      "wait 50\n"
      "dump\n"
      "key Ctrl+t\n"
      "dump\n"
      "answer 4763 press ~No\n"
      "key F3\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(Field(DumpBlock(output, 1), "boxes").rfind("4756 \"Control keys\"", 0), 0u)
      << Field(DumpBlock(output, 1), "boxes");
  EXPECT_NE(Field(DumpBlock(output, 2), "boxes").find("\"Do you want to quit now ?\""), std::string::npos);
}

// The drive check that opens at start-up, answered by the script's leading
// answer, chooses which drives the survey examines; Re-check Drives asks again.
TEST_F(KelvorScript, TheDriveCheckChoosesTheDrivesTheSurveyExamines) {
  const std::string fixtures = Environment("KELVOR_FIXTURES");
  const std::string drives = "--drive " + Quoted("A=" + fixtures + "/floppy-1440.img,ro") + " --drive " +
                             Quoted("B=" + fixtures + "/floppy-720.img,ro");
  // One way to answer the drive check, with the beginnings of the rows that the survey then shows
  // for drives A and B.
  struct Case {
    const char* answer;  // the leading answer, or none
    const char* rowA;
    const char* rowB;
  };
  // B has both diskettes examined, no answer leaves out drive B only, and H leaves out both.
  const Case cases[] = {
      {"answer 4890 press ~B\n", "Drive A:   file system: FAT       Label KELVOR_A",
       "Drive B:   file system: FAT       Label KELVOR_B"},
      {"", "Drive A:   file system: FAT       Label KELVOR_A", "Drive B:   not examined"},
      {"answer 4890 press ~H\n", "Drive A:   not examined", "Drive B:   not examined"},
  };
  for (const Case& c : cases) {
    const std::string output = Run(std::string(c.answer) + "wait 50\ndump\nquit\n", drives);
    const std::vector<std::string> block = DumpBlock(output, 0);
    EXPECT_EQ(Field(block, "row 00").rfind(c.rowA, 0), 0u) << c.answer << Field(block, "row 00");
    EXPECT_EQ(Field(block, "row 01").rfind(c.rowB, 0), 0u) << c.answer << Field(block, "row 01");
    // Drive C is examined whichever answer was given; the choice affects only the two diskette
    // drives.
    EXPECT_EQ(Field(block, "row 02").rfind("Drive C:   file system: FAT", 0), 0u) << Field(block, "row 02");
    // Without a leading answer the output must begin with the report of the unanswered box; with
    // one, that report must not appear at all.
    EXPECT_EQ(output.find("unanswered 4890"), c.answer[0] == 0 ? 0u : std::string::npos) << output;
  }
  // View > Re-check Drives shows the dialog again and surveys anew.
  const std::string output =
      Run("answer 4890 press ~H\nwait 50\nanswer 4890 press ~B\ncmd 4827\ndump\nquit\n", drives);
  // The first answer, H, left drive B unexamined, so its file system can only come from the survey
  // after the second dialog.
  EXPECT_EQ(Field(DumpBlock(output, 0), "row 01").rfind("Drive B:   file system: FAT", 0), 0u) << output;
}

}  // namespace
