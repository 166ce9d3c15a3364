// The directory-entry assistant in the real kelvor program, run with
// --script: its form read with `dialog`, its buttons pressed with `in`, the
// questions of its write answered with `answer`. What a write changed is
// judged by cmp, fsck.fat and mdir; the diskettes come from mkfs.fat and
// mtools (make-assistant-media next to this file, and the shared fixtures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

// A FAT12 diskette of this size has one boot sector and two FATs of 9 sectors in front of the root
// directory: 1 + 2 * 9 = 19. The 14 root sectors end at 32, so cluster 2 starts at sector 33, a
// number the tests below calculate with.
constexpr unsigned long kRootSector = 19;  // of a 1.44 MB diskette
constexpr unsigned long kDriveCFirst = 2048;
// An absolute sector of the disk image: 2048 + 4 + 80 = 2132. The status line counts from the
// start of the volume instead and shows the same sector as 84, so this constant suits reads of the
// image file but not comparisons with the status line.
constexpr unsigned long kDriveCRoot = kDriveCFirst + 4 + 2 * 40;

// The start of every run on drive A: Edit > Volume > Drive A, R~oot, then
// the assistant opened on the entry the main window selected.
std::string OpenedOnEntry(int entry, char drive = 'A') {
  // The drive commands follow each other by letter: 'A' gives 4260, 'C' 4262, 'H' 4267. The root
  // command leaves entry 0 selected, so the 4746 commands that follow, one per step, end on the
  // wanted entry before 4750 opens the assistant.
  std::string script = "wait 100\ncmd " + std::to_string(4260 + (drive - 'A')) + "\ncmd 4748\n";
  for (int i = 0; i < entry; ++i) script += "cmd 4746\n";
  return script + "cmd 4750\nwait 50\n";
}

// The text of a control line of a dialog block: what stands between its
// first pair of quotes.
std::string ControlText(const std::vector<std::string>& block, unsigned id) {
  // The closing quote is searched from the end of the line, so quotes inside the text stay part of
  // it. A line with one quote or none gives the "<no control N>" mark, which makes a comparison
  // fail with the control's number in the message.
  const std::string line = ControlLine(block, id);
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  if (open == std::string::npos || close <= open) return "<no control " + std::to_string(id) + ">";
  return line.substr(open + 1, close - open - 1);
}

// The index (0-15) of the entry named NAME (11 bytes) in a directory sector, or -1.
int EntryIndex(const std::vector<unsigned char>& sector, const std::string& name) {
  // A sector of 512 bytes holds 16 entries of 32 bytes. The name is compared as stored: 8 + 3
  // characters, padded with blanks and without a dot, so "SUB1" needs its seven trailing blanks.
  // The sector must hold at least 512 bytes.
  for (int e = 0; e < 16; ++e) {
    if (std::string(sector.begin() + 32 * e, sector.begin() + 32 * e + 11) == name) return e;
  }
  return -1;
}

// The bytes of a dump block's rows r and r + 1 (a 32-byte entry), read from
// their hexadecimal cells.
std::vector<unsigned> EntryBytesShown(const std::vector<std::string>& block, int entry) {
  std::vector<unsigned> bytes;
  // A dump row shows 16 bytes, so entry 3 takes rows 6 and 7, and entry 15 the last two, 30 and
  // 31.
  for (int r = 2 * entry; r <= 2 * entry + 1; ++r) {
    const std::string row = Field(block, DumpRowName(r));
    for (int k = 0; k < 16; ++k) {
      unsigned value = 0;
      // Byte k has its two digits at columns 3k and 3k + 1, so the last byte of a row needs 47
      // characters. One unreadable cell empties the whole result, and the callers' check for 32
      // bytes then stops the test before it compares anything.
      if (row.size() < static_cast<std::size_t>(3 * k + 2) ||
          std::sscanf(row.substr(3 * k, 2).c_str(), "%2x", &value) != 1) {
        return {};
      }
      bytes.push_back(value);
    }
  }
  return bytes;
}

// The bytes in which two files differ, as cmp -l lists them: position
// (counted from 1), old and new value.
struct Difference {
  unsigned long position;
  unsigned before;
  unsigned after;
  // Lets EXPECT_EQ compare whole lists, so an extra changed byte fails a test as surely as a
  // missing one.
  bool operator==(const Difference&) const = default;
};
std::vector<Difference> Differences(const std::string& a, const std::string& b) {
  int status = 0;
  // The exit status is not looked at, because cmp ends with 1 when the files differ, which is an
  // expected result here.
  std::istringstream lines(Capture("cmp -l " + Quoted(a) + " " + Quoted(b), status));
  std::vector<Difference> differences;
  std::string line;
  while (std::getline(lines, line)) {
    Difference d = {};
    // cmp -l writes the position in decimal but both byte values in octal, hence %o. A line that
    // does not give three numbers is skipped.
    if (std::sscanf(line.c_str(), "%lu %o %o", &d.position, &d.before, &d.after) == 3) differences.push_back(d);
  }
  return differences;
}

// Each test gets a folder of its own with working copies of both media. The program runs on the
// copies (diskette_, disk_), while original_ and diskFixture_ stay as they were and serve as the
// reference for every comparison.
class AssistantScript : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so a missing tool shows up as a setup
  // failure and not as wrong program behaviour.
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-assistant-e2e");
    int status = 0;
    const std::string maker = Environment("KELVOR_SOURCE_DIR") + "/tests/assistant_e2e/make-assistant-media";
    Capture(Quoted(maker) + " " + Quoted(folder_ + "/made") + " 2>&1", status);
    ASSERT_EQ(status, 0) << "cannot build the assistant's diskette";
    original_ = folder_ + "/made/entries.img";
    diskette_ = folder_ + "/entries.img";
    std::filesystem::copy_file(original_, diskette_);
    diskFixture_ = Environment("KELVOR_FIXTURES") + "/disk.img";
    disk_ = folder_ + "/disk.img";
    // The sparse copy leaves the image's empty stretches as holes, which spares time and space for
    // every test that runs this setup.
    Capture("cp --sparse=always " + Quoted(diskFixture_) + " " + Quoted(disk_), status);
    ASSERT_EQ(status, 0) << "cannot copy " << diskFixture_;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string RunOnDiskette(const std::string& script) {
    return RunKelvorScript(folder_, script, "--drive " + Quoted("A=" + diskette_), exitCode_);
  }
  std::string RunOnDisk(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + disk_), exitCode_);
  }
  // cmp -s ends with 0 only for identical files, so a failure to compare counts as changed.
  bool DisketteUnchanged() {
    int status = 0;
    Capture("cmp -s " + Quoted(original_) + " " + Quoted(diskette_), status);
    return status == 0;
  }
  // Taken from original_, so the index does not depend on what a run has written to the working
  // copy.
  int DateIndex() { return EntryIndex(ImageSector(original_, kRootSector), "DATED   TXT"); }

  std::string folder_, original_, diskette_, diskFixture_, disk_;
  int exitCode_ = -1;
};

TEST_F(AssistantScript, TheDatedEntryIsShownFieldByFieldAndRewrittenByteForByte) {
  // DATED.TXT carries 2001-05-17 14:25:36. The form gives the year counted from 1900, hence 101.
  // Writing the untouched form back must pack the fields into the same bytes they came from.
  const int dated = DateIndex();
  ASSERT_GE(dated, 0);
  // Both answers are queued before the button is pressed, because the questions come up while the
  // press is being handled. The write asks twice, so it takes two Yes answers.
  const std::string output = RunOnDiskette(OpenedOnEntry(dated) +
                                           "dialog 5200\n"
                                           "answer 4763 press Yes\nanswer 4763 press Yes\n"
                                           "in 5200 press \"~Write to disk(ette)\"\nwait 100\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> form = DialogBlock(output, 0);
  ASSERT_FALSE(form.empty()) << output;
  EXPECT_EQ(form[0], "--- dialog 5200 \"Sector edited with FAT file system directory structure\"");
  struct Shown {
    unsigned id;
    const char* text;
  };
  // Controls 5210 to 5220 are the input fields that `in` addresses as field 0 to field 10: field 2
  // is the year in 5212, field 8 the first cluster in 5218, field 9 the size in 5219. Controls
  // 5247 to 5252 show the attribute bits, with "_" for a bit that is not set.
  const Shown shown[] = {{5201, "YOU are Assuming this sector is a directory"},
                         {5208, "the KELVOR developers"},
                         {5210, "DATED   "}, {5211, "TXT"}, {5212, "101"}, {5213, "5"}, {5214, "17"},
                         {5215, "14"}, {5216, "25"}, {5217, "36"}, {5218, "2"}, {5219, "21"}, {5220, "0"},
                         {5247, "Arc"}, {5248, "_"}, {5249, "_"}, {5250, "_"}, {5251, "_"}, {5252, "_"}};
  for (const Shown& s : shown) EXPECT_EQ(ControlText(form, s.id), s.text) << "control " << s.id;
  // Both questions were asked: the sector was written, and it is the same.
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(boxes.find("4763 "), std::string::npos) << boxes;
  // The second search starts one character after the first hit, so it succeeds only if the
  // question was listed twice.
  EXPECT_NE(boxes.find("4763 ", boxes.find("4763 ") + 1), std::string::npos) << boxes;
  EXPECT_TRUE(DisketteUnchanged());
}

TEST_F(AssistantScript, ANewDateWrittenChangesExactlyTheTwoDateBytesAndFsckAndMdirAgree) {
  const int readme = EntryIndex(ImageSector(disk_, kDriveCRoot), "README  TXT");
  ASSERT_GE(readme, 0);
  const std::string output =
      RunOnDisk(OpenedOnEntry(readme, 'C') +
                "answer 4763 press Yes\nanswer 4763 press Yes\n"
                "in 5200 field 2 101 field 3 5 field 4 17 press \"~Write to disk(ette)\"\nwait 100\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  // The date word lies at offset 24 of the entry, and the last 1 is there because cmp counts
  // positions from 1. A FAT date is (year - 1980) << 9 | month << 5 | day: 21 * 512 + 5 * 32 + 17
  // = 0x2AB1, stored low byte first, so 0xB1 comes before 0x2A.
  const unsigned long dateByte = kDriveCRoot * 512 + 32 * static_cast<unsigned long>(readme) + 24 + 1;
  // 2000-01-01 (0x2821) becomes 2001-05-17 (0x2AB1).
  const std::vector<Difference> expected = {{dateByte, 0x21, 0xB1}, {dateByte + 1, 0x28, 0x2A}};
  EXPECT_EQ(Differences(diskFixture_, disk_), expected) << Field(DumpBlock(output, 0), "boxes");
  int status = 0;
  const std::string partition = folder_ + "/c.img";
  // fsck.fat and mdir are given a bare volume here, so the partition is cut out of the disk,
  // starting at its first sector (kDriveCFirst, 2048).
  Capture("dd if=" + Quoted(disk_) + " of=" + Quoted(partition) + " bs=512 skip=2048 count=40960 status=none",
          status);
  ASSERT_EQ(status, 0);
  const std::string check = Capture("fsck.fat -n " + Quoted(partition) + " 2>&1", status);
  EXPECT_EQ(status, 0) << check;
  const std::string listing =
      Capture("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null mdir -i " + Quoted(partition) + " ::/ 2>&1", status);
  EXPECT_EQ(status, 0) << listing;
  const std::size_t line = listing.find("README   TXT");
  ASSERT_NE(line, std::string::npos) << listing;
  // The search is confined to README's own line of the listing, so the same date on another file
  // cannot satisfy it.
  EXPECT_NE(listing.substr(line, listing.find('\n', line) - line).find("2001-05-17"), std::string::npos) << listing;
}

// The fields are packed into the sector buffer before the question is asked. A No therefore leaves
// the typed values in the dump while the medium keeps its old bytes, and both sides are checked.
TEST_F(AssistantScript, TypedFieldsGoIntoTheBufferAsPackedEvenWhenTheWriteIsDeclined) {
  const int dated = DateIndex();
  ASSERT_GE(dated, 0);
  struct Case {
    const char* steps;
    unsigned offset;                // first byte of the entry that should change
    std::vector<unsigned> bytes;    // its new value
  };
  // "0031" is read as decimal 31 = 0x1F; as octal it would be 25. Seconds are stored halved:
  // 14:25:36 packs to 14 << 11 | 25 << 5 | 18 = 0x7332, and 38 seconds to 0x7333. Short names are
  // filled with blanks to 8 and 3 characters, and numbers go in low byte first.
  const Case cases[] = {
      {"field 8 0x1F", 26, {0x1F, 0x00}},
      {"field 8 0031", 26, {0x1F, 0x00}},
      {"field 8 0", 26, {0x00, 0x00}},
      {"field 7 37", 22, {0x32, 0x73}},  // 37 seconds are stored as 36: unchanged
      {"field 7 38", 22, {0x33, 0x73}},
      {"field 0 ABC field 1 E", 0, {'A', 'B', 'C', 0x20, 0x20, 0x20, 0x20, 0x20, 'E', 0x20, 0x20}},
      {"field 9 0x10000", 28, {0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh copy, so no case can inherit a change from the one before it.
    std::filesystem::copy_file(original_, diskette_, std::filesystem::copy_options::overwrite_existing);
    const std::string output = RunOnDiskette(OpenedOnEntry(dated) + "answer 4763 press No\nin 5200 " + c.steps +
                                             " press \"~Write to disk(ette)\"\nwait 100\ndump\nquit\n");
    EXPECT_EQ(exitCode_, 0) << c.steps;
    const std::vector<unsigned> shown = EntryBytesShown(DumpBlock(output, 0), dated);
    ASSERT_EQ(shown.size(), 32u) << c.steps << "\n" << output;
    const std::vector<unsigned char> sector = ImageSector(original_, kRootSector);
    // The whole entry is compared, not just the typed field, so a value that spilled into a
    // neighbouring field would show.
    std::vector<unsigned> expected(sector.begin() + 32 * dated, sector.begin() + 32 * dated + 32);
    for (std::size_t i = 0; i < c.bytes.size(); ++i) expected[c.offset + i] = c.bytes[i];
    EXPECT_EQ(shown, expected) << c.steps;
    EXPECT_TRUE(DisketteUnchanged()) << c.steps;  // No was the answer
  }
}

// A refused field must stop the write before anything happens: the range message appears, the
// question does not, and both the buffer and the diskette keep their bytes.
TEST_F(AssistantScript, AFieldOutsideItsBitsOrNotANumberIsRefusedWithTheRangeMessage) {
  const int dated = DateIndex();
  ASSERT_GE(dated, 0);
  struct Case {
    const char* steps;
    const char* bounds;
  };
  // The bounds are those of the bit fields, not of the calendar: 4 bits give a month up to 15, 5
  // bits a day or hour up to 31, and 7 bits a year from 80 to 80 + 127 = 207. Text that is no
  // number, a negative number and an empty field get the same message.
  const Case cases[] = {
      {"field 3 16", "from 0 to 15"},          {"field 5 32", "from 0 to 31"},
      {"field 2 2001", "from 80 to 207"},      {"field 7 64", "from 0 to 63"},
      {"field 4 32", "from 0 to 31"},          {"field 8 65536", "from 0 to 65535"},
      {"field 9 abc", "from 0 to 4294967295"}, {"field 10 -1", "from 0 to 65535"},
      {"field 2 ''", "from 80 to 207"},
  };
  for (const Case& c : cases) {
    // A Yes stays armed for a question that must not come.
    const std::string output = RunOnDiskette(OpenedOnEntry(dated) + "answer 4763 press Yes\nin 5200 " + c.steps +
                                             " press \"~Write to disk(ette)\"\nwait 100\ndump\nquit\n");
    EXPECT_EQ(exitCode_, 0) << c.steps;
    const std::string boxes = Field(DumpBlock(output, 0), "boxes");
    // The doubled backslash is meant: the dump lists a box on one line and writes its line breaks
    // as a backslash and an n.
    EXPECT_NE(boxes.find(std::string("4753 \"Continue\" \"The value is outside the allowed range.\\nSelect a value\\n") +
                         c.bounds + "\""),
              std::string::npos)
        << c.steps << ": " << boxes;
    EXPECT_EQ(boxes.find("4763 "), std::string::npos) << c.steps << ": " << boxes;
    const std::vector<unsigned> shown = EntryBytesShown(DumpBlock(output, 0), dated);
    ASSERT_EQ(shown.size(), 32u) << c.steps;
    const std::vector<unsigned char> sector = ImageSector(original_, kRootSector);
    for (unsigned i = 0; i < 32; ++i) EXPECT_EQ(shown[i], sector[32 * dated + i]) << c.steps << " byte " << i;
    EXPECT_TRUE(DisketteUnchanged()) << c.steps;
  }
}

TEST_F(AssistantScript, NextSecStopsAtTheRootsLastSectorAndPrevSecAtItsFirst) {
  std::string steps = "in 5200 press R~oot\ndialog 5200\nin 5200 press \"~Prev Sec\"\nwait 50\ndump\nin 5200";
  // Thirteen steps lead from sector 19 to sector 32, the last of the root's 14. The press after
  // them is the one that must beep.
  for (int i = 0; i < 13; ++i) steps += " press \"~Next Sec\"";
  steps += "\nwait 50\ndump\ndialog 5200\nin 5200 press \"~Next Sec\"\nwait 50\ndump\nquit\n";
  const std::string output = RunOnDiskette(OpenedOnEntry(0) + steps);
  EXPECT_EQ(exitCode_, 0);
  const auto first = DumpBlock(output, 0);
  EXPECT_EQ(Field(first, "status").substr(0, 17), "Sector:0000000019");
  EXPECT_EQ(Field(first, "beeps"), "50/100");
  const auto last = DumpBlock(output, 1);
  EXPECT_EQ(Field(last, "status").substr(0, 17), "Sector:0000000032");  // 14 root sectors: 19-32
  // The beep of the refused ~Prev Sec was reported by the previous dump. An empty field here shows
  // that none of the thirteen steps beeped.
  EXPECT_EQ(Field(last, "beeps"), "");
  EXPECT_EQ(ControlText(DialogBlock(output, 0), 5201), "Root directory disk A: , size: 14 sectors, Sector 0, Entry 0");
  // The entry number counts on from the start of the root: sector 13 * 16 entries = 208.
  EXPECT_EQ(ControlText(DialogBlock(output, 1), 5201), "Any directory  disk A: ,Sector 13, Entry 208");
  const auto beyond = DumpBlock(output, 2);
  EXPECT_EQ(Field(beyond, "status").substr(0, 17), "Sector:0000000032");
  EXPECT_EQ(Field(beyond, "beeps"), "50/100");
}

TEST_F(AssistantScript, ParentGoesUpOneLevelAndRefusesTheRoot) {
  const std::vector<unsigned char> root = ImageSector(original_, kRootSector);
  const int sub1 = EntryIndex(root, "SUB1       ");
  ASSERT_GE(sub1, 0);
  // Only the low byte of the cluster number is read, which is enough while the directory lies
  // below cluster 256.
  const unsigned sub1Cluster = root[32 * sub1 + 26];
  // Clusters are numbered from 2 and hold one sector on this diskette, so cluster 5 would lie at
  // 33 + 5 - 2 = 36.
  const unsigned long sub1Sector = 33 + sub1Cluster - 2;
  const int sub2 = EntryIndex(ImageSector(original_, sub1Sector), "SUB2       ");
  ASSERT_GE(sub2, 0);
  std::string intoSub1 = "in 5200 press R~oot";
  for (int i = 0; i < sub1; ++i) intoSub1 += " press \"Ne~xt entry\"";
  intoSub1 += " press ~Select\n";
  // SUB2 is reached through SUB1, so its steps begin with SUB1's. The count of next-entry presses
  // relies on ~Select opening a directory at its entry 0.
  std::string intoSub2 = intoSub1 + "in 5200";
  for (int i = 0; i < sub2; ++i) intoSub2 += " press \"Ne~xt entry\"";
  intoSub2 += " press ~Select\n";
  struct Case {
    const char* what;
    std::string steps;
    unsigned long landing;
    bool warned;
  };
  // From SUB1 the parent is the root at 19, from SUB2 it is SUB1's sector. The root has no parent,
  // so there the warning appears and the sector stays.
  const Case cases[] = {
      {"the root", "in 5200 press R~oot\n", kRootSector, true},
      {"a first-level subdirectory", intoSub1, kRootSector, false},
      {"a second-level subdirectory", intoSub2, sub1Sector, false},
  };
  for (const Case& c : cases) {
    const std::string output =
        RunOnDiskette(OpenedOnEntry(0) + c.steps + "wait 50\ndump\nin 5200 press Paren~t\nwait 50\ndump\nquit\n");
    EXPECT_EQ(exitCode_, 0) << c.what;
    char status[32];
    std::snprintf(status, sizeof status, "Sector:%010lu", c.landing);
    const auto after = DumpBlock(output, 1);
    EXPECT_EQ(Field(after, "status").substr(0, 17), status) << c.what;
    const std::string boxes = Field(after, "boxes");
    // Compares "the message was found" with "it was expected", so one check covers both the case
    // that warns and those that must not.
    EXPECT_EQ(boxes.find("4753 \"Directory assistant\" \"This sector is not the start of a subdirectory.\"") !=
                  std::string::npos,
              c.warned)
        << c.what << ": " << boxes;
    if (c.warned) {
      // The sector was the same before Parent was pressed, which shows that the refusal left the
      // view in place.
      EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 17), status) << c.what;
    }
  }
}

TEST_F(AssistantScript, ParentOnALoopingChainWarnsAndStaysWhereItWas) {
  const std::vector<unsigned char> root = ImageSector(original_, kRootSector);
  const int sub1 = EntryIndex(root, "SUB1       ");
  ASSERT_GE(sub1, 0);
  const unsigned cluster = root[32 * sub1 + 26];
  // FAT12 packs two entries into three bytes. The entry of cluster n starts at byte n * 3 / 2, and
  // for an odd n it fills the upper 12 bits of the 16-bit word there. The patch below handles that
  // case alone.
  ASSERT_EQ(cluster % 2, 1u);  // an odd 12-bit entry: the high 12 bits of its word
  // SUB1's cluster points at itself in the first FAT (sector 1).
  {
    // The stream lives in a block of its own, so it is closed and its bytes are in the file before
    // the program opens the diskette.
    std::fstream image(diskette_, std::ios::in | std::ios::out | std::ios::binary);
    const std::streamoff at = 512 + cluster * 3 / 2;
    image.seekg(at);
    unsigned char word[2] = {};
    image.read(reinterpret_cast<char*>(word), 2);
    // The low four bits belong to the entry of the cluster before and must survive. For cluster 5
    // the word at byte 7 of the FAT becomes 0x005n, with n the old nibble.
    const unsigned value = (word[0] | (word[1] << 8)) & 0x000F;
    const unsigned looped = value | (cluster << 4);
    word[0] = static_cast<unsigned char>(looped);
    word[1] = static_cast<unsigned char>(looped >> 8);
    // Reading moved the position on by two bytes, and a file stream needs a seek between reading
    // and writing.
    image.seekp(at);
    image.write(reinterpret_cast<const char*>(word), 2);
  }
  // The next-entry press after ~Select moves from "." to "..", so that the last check can tell
  // whether the failed search for a parent changed the chosen entry.
  std::string steps = "in 5200 press R~oot";
  for (int i = 0; i < sub1; ++i) steps += " press \"Ne~xt entry\"";
  steps += " press ~Select press \"Ne~xt entry\"\nwait 50\nin 5200 press Paren~t\nwait 50\ndump\ndialog 5200\nquit\n";
  const std::string output = RunOnDiskette(OpenedOnEntry(0) + steps);
  EXPECT_EQ(exitCode_, 0);
  const auto after = DumpBlock(output, 0);
  char status[32];
  std::snprintf(status, sizeof status, "Sector:%010u", 33 + cluster - 2);
  EXPECT_EQ(Field(after, "status").substr(0, 17), status);
  EXPECT_NE(Field(after, "boxes").find("4753 \"Directory assistant\" \"This sector is not the start of a subdirectory.\""),
            std::string::npos)
      << Field(after, "boxes");
  // The entry chosen before stays chosen: "..".
  EXPECT_EQ(ControlText(DialogBlock(output, 0), 5210), "..      ");
}

TEST_F(AssistantScript, TheAttributeButtonsChangeTheWorkByteUntilWrittenOrCancelled) {
  const int dated = DateIndex();
  ASSERT_GE(dated, 0);
  // Three stages in one run: two attribute buttons and a typed year, then ~Cancel Changes, then
  // one attribute that is really written. ~Archive is pressed while its bit is set, so it clears
  // it.
  const std::string output = RunOnDiskette(
      OpenedOnEntry(dated) +
      "in 5200 press \"~Hidden(0x02)\" press \"~Archive (0x20)\" field 2 150\ndialog 5200\n"
      "in 5200 press \"~Cancel Changes\"\ndialog 5200\n"
      "answer 4763 press Yes\nanswer 4763 press Yes\n"
      "in 5200 press \"~ReadOnly(0x01)\" press \"~Write to disk(ette)\"\nwait 100\ndialog 5200\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const auto toggled = DialogBlock(output, 0);
  EXPECT_EQ(ControlText(toggled, 5251), "Hid");
  EXPECT_EQ(ControlText(toggled, 5247), "_");
  const auto cancelled = DialogBlock(output, 1);
  EXPECT_EQ(ControlText(cancelled, 5251), "_");
  EXPECT_EQ(ControlText(cancelled, 5247), "Arc");
  EXPECT_EQ(ControlText(cancelled, 5212), "101");
  const auto written = DialogBlock(output, 2);
  EXPECT_EQ(ControlText(written, 5252), "R/O");
  // The attribute byte is at offset 11, plus 1 for cmp's counting. 0x20 to 0x21 adds the read-only
  // bit alone, so the cancelled hidden bit and the cancelled year did not reach the diskette.
  const std::vector<Difference> expected = {{kRootSector * 512 + 32ul * dated + 11 + 1, 0x20, 0x21}};
  EXPECT_EQ(Differences(original_, diskette_), expected);
}

TEST_F(AssistantScript, TheEntryButtonsBeepAtTheEndsOfTheSector) {
  std::string steps = "in 5200 press \"Pre~v.entry\"\nwait 50\ndump\nin 5200";
  // The refused Pre~v.entry leaves entry 0 chosen, so fifteen presses end exactly on entry 15 and
  // the one after them must beep.
  for (int i = 0; i < 15; ++i) steps += " press \"Ne~xt entry\"";
  steps += "\nwait 50\ndump\ndialog 5200\nin 5200 press \"Ne~xt entry\"\nwait 50\ndump\n"
           "in 5200 press \"Pre~v.entry\"\ndialog 5200\nquit\n";
  const std::string output = RunOnDiskette(OpenedOnEntry(0) + steps);
  EXPECT_EQ(exitCode_, 0);
  // The spacing belongs to the expected text: after Pre~v.entry there is no blank before "Sector",
  // after Ne~xt entry there is one.
  EXPECT_EQ(ControlText(DialogBlock(output, 1), 5201), "Any directory  disk A: ,Sector 0, Entry 14");
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "50/300");
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "");
  EXPECT_EQ(ControlText(DialogBlock(output, 0), 5201), "Any directory  disk A: , Sector 0, Entry 15");
  EXPECT_EQ(Field(DumpBlock(output, 2), "beeps"), "50/300");
}

TEST_F(AssistantScript, SelectOpensADirectoryRefusesAnEmptyFileAndLeavesWithAFile) {
  const std::vector<unsigned char> root = ImageSector(disk_, kDriveCRoot);
  const int empty = EntryIndex(root, "EMPTY   DAT");
  const int readme = EntryIndex(root, "README  TXT");
  ASSERT_GE(empty, 0);
  ASSERT_GE(readme, 0);
  const std::string output =
      RunOnDisk(OpenedOnEntry(empty, 'C') +
                "in 5200 press ~Select\nwait 50\ndump\ndialog 5200\n"
                "answer 4763 press Yes\nanswer 4763 press Yes\nin 5200 press \"~Write to disk(ette)\"\nwait 100\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const auto refused = DumpBlock(output, 0);
  EXPECT_NE(Field(refused, "boxes").find("4753 \"Directory assistant\" \"This file is empty"), std::string::npos)
      << Field(refused, "boxes");
  // Still the root, counted from the start of the volume: 4 + 2 * 40 = 84.
  EXPECT_EQ(Field(refused, "status").substr(0, 17), "Sector:0000000084");
  EXPECT_FALSE(DialogBlock(output, 0).empty()) << "the assistant stays open";
  // It still shows the empty file, whose entry a write stores unchanged.
  EXPECT_EQ(ControlText(DialogBlock(output, 0), 5210), "EMPTY   ");
  EXPECT_TRUE(Differences(diskFixture_, disk_).empty());

  const std::string left =
      RunOnDisk(OpenedOnEntry(readme, 'C') + "in 5200 press ~Select\nwait 100\ndump\ndialog 5200\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  // With a file that has data ~Select closes the assistant, and the main window goes to the file's
  // first sector.
  EXPECT_NE(left.find("no dialog 5200"), std::string::npos) << left;
  const unsigned cluster = root[32 * readme + 26] | (root[32 * readme + 27] << 8);
  char status[32];
  // The root at 84 of the volume, 32 root sectors, clusters of 4 sectors.
  std::snprintf(status, sizeof status, "Sector:%010u", 84 + 32 + (cluster - 2) * 4);
  // With cluster 3, for example, the expected sector would be 84 + 32 + 1 * 4 = 120.
  EXPECT_EQ(Field(DumpBlock(left, 0), "status").substr(0, 17), status);
}

TEST_F(AssistantScript, TheMainWindowClosesTheAssistantWhenItLeavesTheFatVolume) {
  const int readme = EntryIndex(ImageSector(disk_, kDriveCRoot), "README  TXT");
  ASSERT_GE(readme, 0);
  struct Case {
    const char* what;
    std::string commands;
  };
  // The commands are those of the main window, sent while the assistant is open. Drive H is 4260 +
  // 7. The answer to the file dialog is queued ahead of the command that opens it.
  const Case cases[] = {
      {"Edit > Disk > Disk 0", "cmd 4225\n"},
      {"~Select on a file in the main window", "cmd 4751\n"},
      {"Edit > Volume > Drive H, not FAT", "cmd 4267\n"},
      {"Edit > File, the file viewer", "answer 256 field 0 " + Quoted(original_) + " press OK\ncmd 4208\n"},
  };
  for (const Case& c : cases) {
    // The first `dialog` shows that the assistant was open, the second that it is gone. Pressing a
    // button in the closed window must not disturb the run, which the exit code 0 confirms.
    const std::string output = RunOnDisk(OpenedOnEntry(readme, 'C') + "dialog 5200\n" + c.commands +
                                         "wait 100\ndialog 5200\nin 5200 press R~oot\nquit\n");
    EXPECT_EQ(exitCode_, 0) << c.what;
    EXPECT_FALSE(DialogBlock(output, 0).empty()) << c.what;
    EXPECT_NE(output.find("no dialog 5200"), std::string::npos) << c.what << "\n" << output;
  }
}

}  // namespace

namespace {

using namespace harness;

// Takes over the media and helpers of AssistantScript under a suite name of its own.
class AssistantMoves : public AssistantScript {};

// In a first-level directory the ".." entry holds cluster 0, which stands for the root. The
// cluster formula would give 33 + 0 - 2 = 31 for it, so ~Select has to treat the value as a
// special case and land on sector 19.
TEST_F(AssistantMoves, SelectOnDotDotOfAFirstLevelDirectoryLandsOnTheRoot) {
  const std::vector<unsigned char> root = ImageSector(original_, kRootSector);
  const int sub1 = EntryIndex(root, "SUB1       ");
  ASSERT_GE(sub1, 0);
  std::string steps = "in 5200 press R~oot";
  for (int i = 0; i < sub1; ++i) steps += " press \"Ne~xt entry\"";
  steps += " press ~Select\nwait 50\ndump\nin 5200 press \"Ne~xt entry\"\ndialog 5200\nin 5200 press ~Select\n"
           "wait 50\ndump\ndialog 5200\nquit\n";
  const std::string output = RunOnDiskette(OpenedOnEntry(0) + steps);
  EXPECT_EQ(exitCode_, 0);
  char inside[32];
  std::snprintf(inside, sizeof inside, "Sector:%010u", 33u + root[32 * sub1 + 26] - 2);
  EXPECT_EQ(Field(DumpBlock(output, 0), "status").substr(0, 17), inside);
  EXPECT_EQ(ControlText(DialogBlock(output, 0), 5210), "..      ");
  EXPECT_EQ(ControlText(DialogBlock(output, 0), 5218), "0");
  EXPECT_EQ(Field(DumpBlock(output, 1), "status").substr(0, 17), "Sector:0000000019");
  // The heading still names the entry that was selected, while the fields below already show the
  // first entry of the root.
  EXPECT_EQ(ControlText(DialogBlock(output, 1), 5201), "..      .     directory  disk A: , Sector 0, Entry 1");
  EXPECT_EQ(ControlText(DialogBlock(output, 1), 5210), "ASSIST  ");  // entry 0 of the root
}

// Command 4750 is sent a second time while the assistant is open, and must not create another
// window.
TEST_F(AssistantMoves, HelpShowsNoticeTwelveAndAssistAgainKeepsTheOneWindow) {
  const std::string output = RunOnDiskette(OpenedOnEntry(0) +
                                           "in 5200 press H~elp\nwait 50\ncmd 4750\nwait 50\ndump\n"
                                           "in 5200 press \"~Quit Ass\"\nwait 50\ndialog 5200\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(boxes.find("4756 \"Directory assistant\" \"Change the fields of the entry"), std::string::npos) << boxes;
  // One assistant: listed once, and gone after "~Quit Ass".
  EXPECT_EQ(boxes.find("5200 ", boxes.find("5200 ") + 1), std::string::npos) << boxes;
  EXPECT_NE(output.find("no dialog 5200"), std::string::npos) << output;
}

}  // namespace

namespace {

using namespace harness;

// "~Map" of the assistant: the empty map of the drive, then the listing of
// the entry's clusters, as the main window's Map button gives them.
TEST(AssistantMap, MapListsTheClustersOfTheEntryShown) {
  const std::string folder = MakeTestFolder("kelvor-assistant-map");
  const std::string disk = Environment("KELVOR_FIXTURES") + "/disk.img";
  const std::vector<unsigned char> root = ImageSector(disk, kDriveCRoot);
  const int entry = EntryIndex(root, "FRAG    BIN");
  ASSERT_GE(entry, 0) << "the fixture's root has FRAG.BIN";
  // Queued at the start because the listing comes up while ~Map is being handled. `show` prints
  // the dialog before ~Ok closes it, which makes it the first dialog block of the output.
  std::string script = "answer \"Cluster listing for*\" show press ~Ok\n";
  script += OpenedOnEntry(entry, 'C');
  script += "in 5200 press ~Map\nwait 200\ndump\nquit\n";
  int exitCode = -1;
  // The fixture is opened read-only, so this test can do without a working copy.
  const std::string output = RunKelvorScript(folder, script, "--disk " + Quoted("0=" + disk + ",ro"), exitCode);
  EXPECT_EQ(exitCode, 0);
  const std::vector<std::string> listing = DialogBlock(output, 0);
  ASSERT_FALSE(listing.empty()) << output;
  EXPECT_EQ(listing[0], "--- dialog 4910 \"Cluster listing for FRAG    .BIN\"");
  // Two fragments: two run lines.
  const std::string runs = ControlLine(listing, 4912);
  // Each run of consecutive clusters ends with a semicolon, so counting them counts the fragments.
  EXPECT_EQ(std::count(runs.begin(), runs.end(), ';'), 2) << runs;
  // The empty map, marked by the walk, stays on the screen behind it.
  const std::vector<std::string> block = DumpBlock(output, 0);
  // rfind from position 0 tests for a prefix: the title has to begin with the program's name.
  EXPECT_EQ(Field(block, "title").rfind("KELVOR  ", 0), 0u) << Field(block, "title");
  EXPECT_NE(Field(block, "title").find("10208 clusters"), std::string::npos) << Field(block, "title");
  std::filesystem::remove_all(folder);
}

}  // namespace
