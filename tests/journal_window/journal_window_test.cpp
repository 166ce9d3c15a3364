// File > Journal (6008): the window of the journal of writes (6120), its
// lines newest first, and an undo through it that asks what `kelvor --undo N`
// asks, is refused where that is refused, and puts the bytes back (cmp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "os2/journal/journal_format.h"
#include "os2_base/journal_program.h"

namespace {

using journal_program::JournalProgram;
using journal_program::WriteSector0;
using journal_program::WriteSector3;

// The window opened, its block shown, closed.
const char* const kShowJournal = "answer 6120 show press ~Close\ncmd 6008\nquit\n";

// The window opened, line `line` chosen for "~Undo record", the system
// message boxes of the undo answered by `presses` in turn (the question, then
// the outcome), the window shown again and closed.
std::string UndoThroughWindow(int line, const std::vector<std::string>& presses) {
  std::string script;
  for (const std::string& press : presses) script += "answer 0 press " + press + "\n";
  return script + "answer 6120 select " + std::to_string(line) +
         " press \"~Undo record\" show press ~Close\n"
         "cmd 6008\n"
         "dump\n"
         "quit\n";
}

// The lines of the list box in a dialog block's line `6122 list "a"; "b"; selected N`.
std::vector<std::string> ListLines(const std::string& control) {
  std::vector<std::string> lines;
  std::size_t at = control.find('"');
  while (at != std::string::npos) {
    const std::size_t end = control.find('"', at + 1);
    if (end == std::string::npos) break;
    lines.push_back(control.substr(at + 1, end - at - 1));
    at = control.find('"', end + 1);
  }
  return lines;
}

// The texts of the system message boxes titled "Undo record N" in a dump's
// boxes, in turn.
std::vector<std::string> UndoBoxes(const std::string& boxes, const std::string& number) {
  std::vector<std::string> texts;
  const std::string head = "0 \"Undo record " + number + "\" \"";
  for (std::size_t at = boxes.find(head); at != std::string::npos; at = boxes.find(head, at + 1)) {
    const std::size_t start = at + head.size();
    texts.push_back(boxes.substr(start, boxes.find('"', start) - start));
  }
  return texts;
}

// The time of record `number` in a --journal listing ("2027-01-02 03:04:05").
std::string ListedTime(const std::string& listing, const std::string& number) {
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string first, date, time;
    fields >> first >> date >> time;
    if (first == number) return date + " " + time;
  }
  return "<no record " + number + ">";
}

class JournalWindow : public JournalProgram {
 protected:
  JournalWindow() : JournalProgram("kelvor-journal-window") {}

  std::vector<std::string> Lines(const std::string& output, int block = 0) {
    return ListLines(harness::ControlLine(harness::DialogBlock(output, block), 6122));
  }
  std::string Boxes(const std::string& output) { return harness::Field(harness::DumpBlock(output, 0), "boxes"); }
  // What `kelvor --undo 1 --yes` says when it refuses, without "undo: ".
  std::string CommandLineRefusal() {
    int status = 0;
    Kelvor("--undo 1 --yes", status);
    EXPECT_EQ(status, 1);
    std::string err = Errors();
    const std::size_t at = err.find("undo: ");
    if (at == std::string::npos) return "<no refusal: " + err + ">";
    err = err.substr(at + 6);
    return err.substr(0, err.find('\n'));
  }
};

TEST_F(JournalWindow, ListsTheRecordsNewestFirstWithTimeSectorLengthAndMedium) {
  int status = 0;
  std::string output = Script(kShowJournal, status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> block = harness::DialogBlock(output, 0);
  EXPECT_NE(harness::ControlLine(block, 6123).find("The journal holds no records"), std::string::npos) << output;
  EXPECT_NE(harness::ControlLine(block, 6124).find("disabled"), std::string::npos) << output;

  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0);
  Script(WriteSector0(), status);
  ASSERT_EQ(status, 0);
  output = Script(kShowJournal, status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> lines = Lines(output);
  ASSERT_EQ(lines.size(), 2u) << output;
  const std::string listing = Kelvor("--journal", status);
  const struct {
    const char* number;
    const char* sector;
  } expected[] = {{"2", "0"}, {"1", "3"}};
  for (std::size_t n = 0; n < 2; ++n) {
    const std::regex line("^ +" + std::string(expected[n].number) +
                          "  (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  sector " + expected[n].sector +
                          " +512 bytes  disk 0=(.*)$");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[n], match, line)) << lines[n];
    EXPECT_EQ(match[1].str(), ListedTime(listing, expected[n].number)) << listing;
    EXPECT_EQ(match[2].str(), copy_);
  }
  // The newest is chosen when the window opens.
  EXPECT_NE(harness::ControlLine(harness::DialogBlock(output, 0), 6122).find("; selected 0"), std::string::npos);
}

TEST_F(JournalWindow, AnUndoAsksWhatTheCommandLineAsksAndPutsTheBytesBack) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_FALSE(SameAsFixture());
  // The question of `kelvor --undo 1`, answered by an empty input: nothing written.
  std::string asked = Kelvor("--undo 1", status);
  EXPECT_EQ(status, 1);
  ASSERT_NE(asked.find(" [y/N] "), std::string::npos) << asked;
  asked = asked.substr(0, asked.find(" [y/N] "));
  ASSERT_FALSE(SameAsFixture());

  const std::string output = Script(UndoThroughWindow(0, {"Yes", "OK"}), status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(SameAsFixture()) << output;
  const std::vector<std::string> boxes = UndoBoxes(Boxes(output), "1");
  ASSERT_EQ(boxes.size(), 2u) << Boxes(output);
  EXPECT_EQ(boxes[0], asked);
  EXPECT_EQ(boxes[1], "Record 1 undone: 512 bytes at offset 1536 of disk 0=" + copy_ + " are back as they were.");
  // The undo is a record of its own, listed at the top; record 1 stays chosen.
  const std::vector<std::string> lines = Lines(output);
  ASSERT_EQ(lines.size(), 2u) << output;
  EXPECT_EQ(lines[0].rfind("     2  ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("     1  ", 0), 0u) << lines[1];
  EXPECT_NE(harness::ControlLine(harness::DialogBlock(output, 0), 6122).find("; selected 1"), std::string::npos);
  EXPECT_NE(Kelvor("--journal", status).find("disk 0=" + copy_ + ": holds the new bytes"), std::string::npos);
}

TEST_F(JournalWindow, AnsweringNoWritesNothing) {
  int status = 0;
  Script(WriteSector3(), status);
  const std::string before = folder_ + "/before.img";
  std::filesystem::copy_file(copy_, before);
  const std::string output = Script(UndoThroughWindow(0, {"No"}), status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Same(before, copy_));
  const std::vector<std::string> boxes = UndoBoxes(Boxes(output), "1");
  ASSERT_EQ(boxes.size(), 1u) << Boxes(output);  // the question, and no outcome box
  EXPECT_EQ(boxes[0].rfind("Put back the 512 bytes at offset 1536 of disk 0=", 0), 0u) << boxes[0];
  EXPECT_EQ(Lines(output).size(), 1u) << output;
}

// The refusals of --undo N, through the window: the same text, in a warning,
// and the medium keeps every byte.
TEST_F(JournalWindow, RefusesWhatTheCommandLineRefuses) {
  struct Case {
    const char* name;
    const char* refusal;
    void (*change)(const std::string& folder, const std::string& image);
  } cases[] = {
      {"a byte of the record's sector changed since", "bytes 1536-2047 changed since",
       [](const std::string&, const std::string& image) {
         int status = 0;
         harness::Capture("printf 'Z' | dd of=" + harness::Quoted(image) + " bs=1 seek=1600 conv=notrunc status=none",
                          status);
         ASSERT_EQ(status, 0);
       }},
      {"the image was copied anew under its name", "is not the medium record 1 wrote to",
       [](const std::string& folder, const std::string& image) {
         const std::string copied = folder + "/recopied.img";
         std::filesystem::copy_file(image, copied);
         std::filesystem::remove(image);
         std::filesystem::rename(copied, image);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_);  // each case on a fresh copy, with a journal of its own
    SetUp();
    int status = 0;
    Script(WriteSector3(), status);
    c.change(folder_, copy_);
    const std::string before = folder_ + "/before.img";
    std::filesystem::copy_file(copy_, before);
    const std::string output = Script(UndoThroughWindow(0, {"OK"}), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Same(before, copy_));
    // The checks come before the question: the refusal is the only box.
    const std::vector<std::string> boxes = UndoBoxes(Boxes(output), "1");
    ASSERT_EQ(boxes.size(), 1u) << Boxes(output);
    EXPECT_NE(boxes[0].find(c.refusal), std::string::npos) << boxes[0];
    std::string refusal = CommandLineRefusal();
    if (!refusal.empty()) refusal[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(refusal[0])));
    EXPECT_EQ(boxes[0], refusal);
    EXPECT_TRUE(Same(before, copy_));
  }
}

TEST_F(JournalWindow, NoUndoReachesAMediumAnotherProcessHoldsLocked) {
  int status = 0;
  Script(WriteSector3(), status);
  const std::string before = folder_ + "/before.img";
  std::filesystem::copy_file(copy_, before);
  // The lock a mounted medium also refuses with: the undo asks, then finds it.
  const int holder = open(copy_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  const std::string output = Script(UndoThroughWindow(0, {"Yes", "OK"}), status);
  std::string refusal = CommandLineRefusal();
  close(holder);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Same(before, copy_));
  const std::vector<std::string> boxes = UndoBoxes(Boxes(output), "1");
  ASSERT_EQ(boxes.size(), 2u) << Boxes(output);
  EXPECT_EQ(boxes[0].rfind("Put back the 512 bytes", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[1].find("mounted file system, or another process locked it"), std::string::npos) << boxes[1];
  if (!refusal.empty()) refusal[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(refusal[0])));
  EXPECT_EQ(boxes[1], refusal);
  EXPECT_EQ(Lines(output).size(), 1u) << "a refused undo is no record";
  // Once the lock is gone, the same undo goes through.
  Script(UndoThroughWindow(0, {"Yes", "OK"}), status);
  EXPECT_TRUE(SameAsFixture());
}

// A list box holds 32767 lines: of a journal with more records, the newest.
TEST_F(JournalWindow, AJournalOfMoreRecordsThanAListHoldsShowsItsNewest) {
  std::filesystem::create_directories(folder_ + "/state/kelvor");
  {
    std::ofstream journal(Journal(), std::ios::binary);
    for (std::uint64_t number = 1; number <= 32768; ++number) {
      os2::journal::JournalRecord record;
      record.number = number;
      record.time = 1798859696;
      record.program = "kelvor";
      record.label = "disk 0=/nowhere.img";
      record.path = "/nowhere.img";
      record.offset = 512 * number;
      record.oldBytes = {0x5A};
      record.newChecksums = {1};
      const std::vector<std::uint8_t> bytes = os2::journal::EncodeRecord(record);
      journal.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  int status = 0;
  const std::string output = Script(kShowJournal, status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> lines = Lines(output);
  ASSERT_EQ(lines.size(), 32767u);
  EXPECT_EQ(lines.front().rfind(" 32768  ", 0), 0u) << lines.front();
  EXPECT_EQ(lines.back().rfind("     2  ", 0), 0u) << lines.back();
  EXPECT_NE(harness::ControlLine(harness::DialogBlock(output, 0), 6123)
                .find("The newest 32767 of the journal's 32768 records are listed."),
            std::string::npos);
}

}  // namespace
