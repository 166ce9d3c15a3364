// The real kelvor program run with --script on a copy of the fixture disk:
// open disk 0, page to a sector, place the cursor with the mouse, type bytes
// and write the sector back. The copy is then compared with the fixture byte
// by byte (cmp -l): exactly the typed bytes of that sector differ, or none
// when a question was answered No.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/copied_disk.h"
#include "program_support/script_run.h"
#include "resources/text_table.h"
#include "shell/unscramble_messages.h"

namespace {

using namespace harness;

// One difference reported by cmp -l: the 1-based byte number and the two
// values (cmp writes them in octal).
struct Difference {
  unsigned long byteNumber;
  unsigned original;
  unsigned changed;
  bool operator==(const Difference&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Difference& d) {
  return out << "byte " << d.byteNumber << ": " << d.original << " -> " << d.changed;
}

class EditAndWriteBack : public CopiedDiskTest {
 protected:
  EditAndWriteBack() : CopiedDiskTest("kelvor-e2e-editing") {}
  static void SetUpTestSuite() { kelvor::UnscrambleMessages(); }

  // Runs kelvor with the script on the copy; returns its standard output.
  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + copy_), exitCode_);
  }

  // The bytes in which the copy differs from the fixture.
  std::vector<Difference> Differences() {
    int status = 0;
    const std::string output = Capture("cmp -l " + Quoted(fixture_) + " " + Quoted(copy_), status);
    EXPECT_LE(status, 1) << "cmp failed";
    std::vector<Difference> found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
      Difference d = {};
      if (std::sscanf(line.c_str(), "%lu %o %o", &d.byteNumber, &d.original, &d.changed) == 3) found.push_back(d);
    }
    return found;
  }

  std::vector<unsigned char> FixtureSector(unsigned long sector) { return ImageSector(fixture_, sector); }

  int exitCode_ = -1;
};

// A text as the dump writes it: line feeds as \n, double quotes as \".
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '"') {
      escaped += "\\\"";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// A question box of the dump's box list.
std::string QuestionBox(const std::string& upper, const std::string& lower) {
  return "4763 \"" + Escaped(upper) + "\" \"" + Escaped(lower) + "\";";
}

// Disk 0, three sectors on (sector 3: cylinder 0, head 0, its track's 4th
// sector); byte 17 typed as 4A in the digits, bytes 75 and 76 as "Kv" in the
// characters; then File > Write back sector.
std::string EditScript(const std::string& answers) {
  return "wait 100\n"
         "cmd 4225\n"
         "key PageDown\n"
         "key PageDown\n"
         "key PageDown\n"
         "click 1 3\n"
         "type 4A\n"
         "click 4 60\n"
         "type Kv\n"
         "dump\n" +
         answers +
         "cmd 4409\n"
         "dump\n"
         "quit\n";
}

constexpr unsigned long kSector = 3;
constexpr char kStatusAfterTyping[] = "Sector:0000000003 Disk:0 Sector:04 Head:000 Cylinder:0000 Cursor at 077";

void ExpectTypedBytesShown(const std::vector<std::string>& typed) {
  EXPECT_EQ(Field(typed, "status"), kStatusAfterTyping);
  EXPECT_EQ(Field(typed, "cursor"), "4 62");
  EXPECT_EQ(Field(typed, "mode"), "10");
  EXPECT_EQ(Field(typed, "beeps"), "");
  EXPECT_EQ(Field(typed, DumpRowName(1)).substr(3, 2), "4A");
  EXPECT_EQ(Field(typed, DumpRowName(4)).substr(33, 5), "4B 76");
}

TEST_F(EditAndWriteBack, BothYesWriteExactlyTheTypedBytesOfThatSector) {
  const std::string output = Run(EditScript("answer 4763 press ~Yes\nanswer 4763 press ~Yes\n"));
  EXPECT_EQ(exitCode_, 0);
  ExpectTypedBytesShown(DumpBlock(output, 0));

  std::vector<unsigned char> sector = FixtureSector(kSector);
  const std::vector<Difference> expected = {
      {kSector * 512 + 17 + 1, sector[17], 0x4A},
      {kSector * 512 + 75 + 1, sector[75], 'K'},
      {kSector * 512 + 76 + 1, sector[76], 'v'},
  };
  std::vector<Difference> changed;
  for (const Difference& d : expected) {
    if (d.original != d.changed) changed.push_back(d);
  }
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(Differences(), changed);

  const std::vector<std::string> written = DumpBlock(output, 1);
  char first[256];
  std::snprintf(first, sizeof first, kelvor::textTable[37], kSector);
  char confirmation[256];
  std::snprintf(confirmation, sizeof confirmation, kelvor::textTable[263], kelvor::textTable[192], kSector);
  EXPECT_EQ(Field(written, "boxes"), QuestionBox(kelvor::textTable[36], first) + " " +
                                         QuestionBox(kelvor::textTable[36], confirmation));
  EXPECT_EQ(Field(written, "status"), kStatusAfterTyping);
  // The sector is drawn again from the buffer as written.
  sector[17] = 0x4A;
  sector[75] = 'K';
  sector[76] = 'v';
  for (int r = 0; r < 32; ++r) EXPECT_EQ(Field(written, DumpRowName(r)), ExpectedDumpRow(sector, r)) << r;
}

TEST_F(EditAndWriteBack, ANoAnswerChangesNoByte) {
  struct Case {
    const char* name;
    const char* answers;
    int questions;
  };
  const Case cases[] = {
      {"No to the first question", "answer 4763 press ~No\n", 1},
      {"Yes, then No", "answer 4763 press ~Yes\nanswer 4763 press ~No\n", 2},
  };
  for (const Case& c : cases) {
    const std::string output = Run(EditScript(c.answers));
    EXPECT_EQ(exitCode_, 0) << c.name;
    ExpectTypedBytesShown(DumpBlock(output, 0));
    EXPECT_TRUE(Differences().empty()) << c.name;
    const std::string boxes = Field(DumpBlock(output, 1), "boxes");
    int questions = 0;
    for (size_t at = boxes.find("4763 \""); at != std::string::npos; at = boxes.find("4763 \"", at + 1)) ++questions;
    EXPECT_EQ(questions, c.questions) << c.name << ": " << boxes;
    // The typed bytes are still on screen, unsaved.
    EXPECT_EQ(Field(DumpBlock(output, 1), DumpRowName(1)).substr(3, 2), "4A") << c.name;
  }
}

TEST_F(EditAndWriteBack, PagingKeysAskAboutUnsavedBytesAndStopAtTheFirstSector) {
  const std::string output = Run(
      "wait 100\n"
      "cmd 4225\n"
      "key PageUp\n"  // sector 0: a beep, nothing read
      "dump\n"
      "key PageDown\n"
      "click 0 0\n"
      "type 7\n"
      "answer 4763 press ~No\n"
      "key PageDown\n"  // No: sector 1 stays with its change
      "dump\n"
      "answer 4763 press ~Yes\n"
      "key PageDown\n"  // Yes: on to sector 2
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> first = DumpBlock(output, 0);
  EXPECT_EQ(Field(first, "beeps"), "300/100");
  EXPECT_EQ(Field(first, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000");

  const std::vector<std::string> kept = DumpBlock(output, 1);
  EXPECT_EQ(Field(kept, "status").substr(0, 17), "Sector:0000000001");
  EXPECT_EQ(Field(kept, DumpRowName(0)).substr(0, 1), "7");
  const std::string asked = Field(kept, "boxes");
  EXPECT_EQ(asked, QuestionBox(kelvor::textTable[14], "Unsaved changes will be lost, do you still wish to continue ?"));

  const std::vector<std::string> moved = DumpBlock(output, 2);
  EXPECT_EQ(Field(moved, "status"), "Sector:0000000002 Disk:0 Sector:03 Head:000 Cylinder:0000 Cursor at 000");
  EXPECT_EQ(Field(moved, DumpRowName(0)), ExpectedDumpRow(FixtureSector(2), 0));
  EXPECT_TRUE(Differences().empty());
}

}  // namespace
