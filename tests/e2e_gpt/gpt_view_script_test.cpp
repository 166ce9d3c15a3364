// The real kelvor run with --script on GPT disks made by sfdisk (and damaged
// ones made from them by changing bytes): View > Partitions, "~GPT", and the
// GPT view read through the script's "show" step, entry by entry against
// `sfdisk -d`. Nothing is written (the tables' MiB at each end compared).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"
#include "resources/gpt_ids.h"
#include "resources/partition_ids.h"

namespace {

using namespace harness;

// Sector values are 64-bit because the large disk has partitions past 2^32. The last sector of a
// partition is start + size - 1.
struct SfdiskPartition {
  unsigned number;
  unsigned long long start;
  unsigned long long size;
  std::string type;
  std::string uuid;
  std::string name;  // as sfdisk writes it (\xHH for bytes beyond ASCII)
};

// The two LBA fields stay 0 when the dump has no such line, so a failed sfdisk gives an empty
// table rather than an error.
struct SfdiskTable {
  std::string labelId;
  unsigned long long firstLba = 0;
  unsigned long long lastLba = 0;
  std::vector<SfdiskPartition> partitions;
};

// The exit status is not looked at: if sfdisk fails, the table comes back empty. Callers therefore
// assert the number of partitions before they index into them.
SfdiskTable SfdiskDump(const std::string& image) {
  int status = 0;
  std::istringstream in(Capture("sfdisk -d " + Quoted(image) + " 2>/dev/null", status));
  SfdiskTable table;
  // The device path is matched lazily (\S+?) so that the digits go to the number: "good.img12 :"
  // gives 12, where a greedy match would leave just 2. The name group is optional, and without it
  // match[7] is an empty string.
  const std::regex entry(R"re(^\S+?(\d+) : start= *(\d+), size= *(\d+), type=([0-9A-F-]+), uuid=([0-9A-F-]+)(, name="([^"]*)")?)re");
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    // The offsets in these three lines are the lengths of the prefixes, 10, 11 and 10 characters,
    // blank included.
    if (line.rfind("label-id: ", 0) == 0) table.labelId = line.substr(10);
    if (line.rfind("first-lba: ", 0) == 0) table.firstLba = std::stoull(line.substr(11));
    if (line.rfind("last-lba: ", 0) == 0) table.lastLba = std::stoull(line.substr(10));
    if (std::regex_search(line, match, entry)) {
      table.partitions.push_back({static_cast<unsigned>(std::stoul(match[1])), std::stoull(match[2]),
                                  std::stoull(match[3]), match[4], match[5], match[7]});
    }
  }
  return table;
}

// The names sfdisk gives the GPT types it knows: GUID -> name.
std::map<std::string, std::string> SfdiskTypeNames() {
  int status = 0;
  std::istringstream in(Capture("sfdisk --label gpt -T 2>/dev/null", status));
  std::map<std::string, std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    // A type line is a GUID of 36 characters, blanks, then the name. A dash at 8 and a blank at 36
    // tell it from headings and empty lines, and the length test keeps the indexing inside the
    // string.
    if (line.size() > 38 && line[8] == '-' && line[36] == ' ') {
      names[line.substr(0, 36)] = line.substr(line.find_first_not_of(' ', 36));
    }
  }
  return names;
}

// The controls of the n-th "--- dialog ID" block: id -> text.
std::map<unsigned, std::string> Controls(const std::string& output, unsigned templateId, int n) {
  // The map stays empty when there is no n-th block for this template, so callers assert that it
  // is not empty before they use at().
  std::map<unsigned, std::string> controls;
  // Starting at -1 makes the first matching block number 0.
  int seen = -1;
  for (int k = 0;; ++k) {
    const auto block = DialogBlock(output, k);
    if (block.empty()) break;
    // The counter goes up just for blocks of this template, because || skips ++seen when the
    // heading differs. With blocks 4600, 6100, 6100 and n = 1 for 6100, k = 0 and k = 1 are passed
    // over and k = 2 is read. The blank after the number keeps a longer ID from matching.
    if (block[0].rfind("--- dialog " + std::to_string(templateId) + " ", 0) != 0 || ++seen != n) continue;
    for (std::size_t i = 1; i < block.size(); ++i) {
      const std::string& line = block[i];
      const std::size_t open = line.find('"');
      const std::size_t close = line.rfind('"');
      // A line without quotes, or with a single one, holds no text and is skipped. An empty text
      // "" passes, since its closing quote stands one place after the opening one.
      if (open == std::string::npos || close <= open) continue;
      // stoul reads the ID at the start of the line and stops at the first character that is no
      // digit. Taking the text up to the last quote keeps quotes inside it; a list with several
      // items would come out as one string, which is why the findings are read with
      // ControlKindLine instead.
      controls[static_cast<unsigned>(std::stoul(line))] = line.substr(open + 1, close - open - 1);
    }
    break;
  }
  return controls;
}

// Finds the block by the same counting as Controls, but returns the control's whole line, so that
// its kind, the word "disabled" and the items of a list can be tested. Returns "" when the output
// has no such block.
std::string ControlKindLine(const std::string& output, unsigned templateId, int n, unsigned id) {
  int seen = -1;
  for (int k = 0;; ++k) {
    const auto block = DialogBlock(output, k);
    if (block.empty()) return "";
    if (block[0].rfind("--- dialog " + std::to_string(templateId) + " ", 0) == 0 && ++seen == n) {
      return ControlLine(block, id);
    }
  }
}

std::string Header(const std::map<unsigned, std::string>& view, unsigned field) {
  const auto at = view.find(kelvor::ID_GPT_HEADER_VALUE + field);
  return at != view.end() ? at->second : "<none>";
}

std::string EntryLine(const std::map<unsigned, std::string>& view, unsigned slot, unsigned line) {
  const auto at = view.find(kelvor::GptEntryValueId(slot, line));
  return at != view.end() ? at->second : "<none>";
}

// Each test gets its own folder with freshly made images. Run leaves its results in exitCode_ and
// unchanged_, so both are to be read after it.
class GptViewScript : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-e2e-gpt");
    int status = 0;
    const std::string maker = Environment("KELVOR_SOURCE_DIR") + "/tests/e2e_gpt/make-gpt-disks";
    const std::string output = Capture(Quoted(maker) + " " + Quoted(folder_) + " 2>&1", status);
    // A fatal failure here keeps the test body from running, while TearDown still removes the
    // folder. The script's error output was joined to its standard output so that it appears in
    // this message.
    ASSERT_EQ(status, 0) << output;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Image(const std::string& name) { return folder_ + "/" + name + ".img"; }

  // Opens the GPT view of the image from View > Partitions, shows it, then
  // presses each of `presses` with a "show" after it; Cancel closes both.
  std::string Run(const std::string& name, const std::string& presses = "") {
    // `presses` is put straight before "press ~Cancel", so it has to end with a blank when it is
    // not empty. The first "show" gives block 0 of dialog 6100 and each further one the next:
    // "press ~Next show press ~Previous show " yields blocks 0, 1 and 2.
    const std::string image = Image(name);
    const std::string before = Ends(image);
    // The answers stand before cmd 4403, which opens the first dialog, so each is ready when its
    // dialog appears. The answer for 4753 is needed just by the damaged disks; without a warning
    // it stays unused.
    const std::string script = "wait 50\n"
                               "answer 6100 show " + presses + "press ~Cancel\n"
                               "answer 4753 press Continue\n"
                               "answer 4600 show press ~GPT press ~Cancel\n"
                               "cmd 4403\n"
                               "dump\n"
                               "quit\n";
    const std::string output = RunKelvorScript(folder_, script, "--disk " + Quoted("0=" + image), exitCode_);
    // Ends returns "" on failure, so the second condition keeps two failed readings from passing
    // as an unchanged disk.
    unchanged_ = Ends(image) == before && !before.empty();
    return output;
  }

  // The checksums of the first and the last MiB of an image, where its
  // tables are (a whole 3 TiB image is not read).
  static std::string Ends(const std::string& image) {
    int status = 0;
    const std::string sums = Capture("head -c 1048576 " + Quoted(image) + " | md5sum && tail -c 1048576 " +
                                         Quoted(image) + " | md5sum",
                                     status);
    return status == 0 ? sums : "";
  }

  std::string folder_;
  // The starting values of this field and the next are those of a failure, so a check made without
  // a run cannot pass.
  int exitCode_ = -1;
  bool unchanged_ = false;
};

// The image has six entries and a page holds four, so the second page is half empty. That covers
// paging both ways, the disabled buttons at each end and the blank places in one run.
TEST_F(GptViewScript, EveryEntryIsShownAsSfdiskDefinesItFourAtATime) {
  const std::string output = Run("good", "press ~Next show press ~Previous show ");
  ASSERT_EQ(exitCode_, 0) << output;
  EXPECT_NE(ControlKindLine(output, 4600, 0, kelvor::ID_PARTITION_GPT).find("button \"~GPT\""), std::string::npos);
  // The check before this one proves that the button's line was found; an empty line would lack
  // "disabled" as well.
  EXPECT_EQ(ControlKindLine(output, 4600, 0, kelvor::ID_PARTITION_GPT).find("disabled"), std::string::npos);
  const SfdiskTable table = SfdiskDump(Image("good"));
  // The loop below indexes six partitions, so a different count has to stop the test here.
  ASSERT_EQ(table.partitions.size(), 6u);
  const auto first = Controls(output, 6100, 0);
  const auto second = Controls(output, 6100, 1);
  const auto back = Controls(output, 6100, 2);
  ASSERT_FALSE(first.empty()) << output;
  ASSERT_FALSE(second.empty()) << output;
  EXPECT_EQ(Header(first, 0), "EFI PART");
  EXPECT_EQ(Header(first, 1), "1.0");
  EXPECT_EQ(Header(first, 2), "92");
  // The blank before "correct" matters: without it "incorrect" would match too. The checksum
  // itself is not computed here.
  EXPECT_NE(Header(first, 3).find(" correct"), std::string::npos) << Header(first, 3);
  EXPECT_EQ(Header(first, 4), "1");
  // The backup header lies in the last sector: with sectors of 512 bytes, a 64 MiB disk has 131072
  // of them, numbered from 0.
  EXPECT_EQ(Header(first, 5), "131071");
  EXPECT_EQ(Header(first, 6), std::to_string(table.firstLba));
  EXPECT_EQ(Header(first, 7), std::to_string(table.lastLba));
  EXPECT_EQ(Header(first, 8), table.labelId);
  EXPECT_EQ(Header(first, 9), "2");
  EXPECT_EQ(Header(first, 10), "128");
  EXPECT_EQ(Header(first, 11), "128");
  EXPECT_NE(Header(first, 12).find(" correct"), std::string::npos) << Header(first, 12);
  EXPECT_EQ(Header(first, 13), "the same as the primary");
  EXPECT_EQ(first.at(kelvor::ID_GPT_PAGE), "Entries 1 to 4 of 6 in use");
  EXPECT_EQ(second.at(kelvor::ID_GPT_PAGE), "Entries 5 to 6 of 6 in use");
  // The maps hold the texts of the whole dialog, so going back has to restore the header, the page
  // line and the labels along with the entries.
  EXPECT_EQ(back, first);
  // The type's name as sfdisk names it (the view may shorten it), or the
  // GUID for a type the view does not name.
  const auto typeNames = SfdiskTypeNames();
  ASSERT_FALSE(typeNames.empty());
  // Names as the view shows them: code page 850 in the dump's UTF-8, "?"
  // for the snowman it lacks.
  const char* names[] = {"EFI system partition", "Données", "bios", "swap ?", "", "other"};
  for (unsigned n = 0; n < 6; ++n) {
    const SfdiskPartition& p = table.partitions[n];
    const auto& view = n < 4 ? first : second;
    // Partition index 5 is on the second page in slot 5 % 4 = 1.
    const unsigned slot = n % 4;
    SCOPED_TRACE("partition " + std::to_string(p.number));
    EXPECT_EQ(EntryLine(view, slot, 0), "Entry " + std::to_string(p.number));
    const std::string shown = EntryLine(view, slot, 1);
    if (n < 5) {
      ASSERT_EQ(typeNames.count(p.type), 1u) << p.type;
      // The shown text has to be a beginning of sfdisk's name. An empty text is a beginning of any
      // name, hence the minimum length in the next check.
      EXPECT_EQ(typeNames.at(p.type).rfind(shown, 0), 0u) << shown << " for " << typeNames.at(p.type);
      EXPECT_GE(shown.size(), 8u);
    } else {
      // The sixth entry has the type that the view does not name, so its GUID stands on the type
      // line as well as on its own line.
      EXPECT_EQ(shown, p.type);
    }
    EXPECT_EQ(EntryLine(view, slot, 2), p.type);
    EXPECT_EQ(EntryLine(view, slot, 3), p.uuid);
    EXPECT_EQ(EntryLine(view, slot, 4), std::to_string(p.start));
    // Start and size give an inclusive end: 2048 sectors from sector 2048 end at 4095, not 4096.
    EXPECT_EQ(EntryLine(view, slot, 5), std::to_string(p.start + p.size - 1));
    EXPECT_EQ(EntryLine(view, slot, 6), std::to_string(p.size));
    EXPECT_EQ(EntryLine(view, slot, 8), names[n]);
  }
  EXPECT_EQ(EntryLine(first, 0, 7), "Required");
  EXPECT_EQ(EntryLine(first, 1, 7), "Read-only, No drive letter");
  EXPECT_EQ(EntryLine(first, 2, 7), "none");
  // The places without an entry show neither values nor labels; the others
  // keep their labels.
  for (unsigned slot = 2; slot < 4; ++slot) {
    for (unsigned line = 0; line < 9; ++line) EXPECT_EQ(EntryLine(second, slot, line), "");
    EXPECT_EQ(second.at(kelvor::GptEntryLabelId(slot, 1)), "");
  }
  EXPECT_EQ(second.at(kelvor::GptEntryLabelId(1, 3)), "Unique GUID");
  EXPECT_EQ(back.at(kelvor::GptEntryLabelId(3, 8)), "Name");
  EXPECT_NE(ControlKindLine(output, 6100, 0, kelvor::ID_GPT_PREVIOUS).find("disabled"), std::string::npos);
  EXPECT_NE(ControlKindLine(output, 6100, 1, kelvor::ID_GPT_NEXT).find("disabled"), std::string::npos);
  EXPECT_NE(ControlKindLine(output, 6100, 0, kelvor::ID_GPT_FINDINGS).find("\"No faults were found.\""),
            std::string::npos);
  const auto dump = DumpBlock(output, 0);
  // On a sound table the warning box 4753 must not appear, although the script has an answer ready
  // for it.
  EXPECT_EQ(Field(dump, "boxes").find("4753"), std::string::npos) << Field(dump, "boxes");
  EXPECT_EQ(Field(dump, "title"), "KELVOR viewing partition(s)");
  EXPECT_TRUE(unchanged_);
}

// Findings are compared as a complete list, so an additional or reordered line fails the case. In
// the "overlap" case the header field shows a correct checksum instead, because the fault lies in
// the entries' ranges.
struct DamagedCase {
  const char* image;
  std::vector<std::string> findings;  // the lines of the list, in order
  unsigned headerField;               // a header field that shows the fault
  const char* fieldPart;              // a part of its text
};

// GoogleTest finds this function through the namespace of DamagedCase, so it has to stay in the
// same one. Without it a failing case would be printed as raw bytes.
void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.image; }

// WithParamInterface adds just the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one from GptViewScript.
class GptViewDamaged : public GptViewScript, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(GptViewDamaged, TheFaultIsWarnedAndListedAndTheTableStillShown) {
  const DamagedCase& damaged = GetParam();
  const std::string output = Run(damaged.image);
  ASSERT_EQ(exitCode_, 0) << output;
  const auto view = Controls(output, 6100, 0);
  ASSERT_FALSE(view.empty()) << output;
  std::string list;
  for (std::size_t i = 0; i < damaged.findings.size(); ++i) {
    // Builds the items as the script prints them: two findings a and b become "a"; "b", and the
    // comparison below adds the closing semicolon.
    list += (i == 0 ? "\"" : "; \"") + damaged.findings[i] + "\"";
  }
  EXPECT_EQ(ControlKindLine(output, 6100, 0, kelvor::ID_GPT_FINDINGS), "6230 list " + list + ";");
  EXPECT_NE(Header(view, damaged.headerField).find(damaged.fieldPart), std::string::npos)
      << Header(view, damaged.headerField);
  // Never fatal: the entries are there as sfdisk reads them.
  const SfdiskTable table = SfdiskDump(Image(damaged.image));
  ASSERT_EQ(table.partitions.size(), 6u);
  // Run shows just the first page here, so four of the six entries are compared.
  for (unsigned slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(EntryLine(view, slot, 4), std::to_string(table.partitions[slot].start));
    EXPECT_EQ(EntryLine(view, slot, 6), std::to_string(table.partitions[slot].size));
  }
  const auto dump = DumpBlock(output, 0);
  EXPECT_NE(Field(dump, "boxes").find("4753 \"GUID partition table\""), std::string::npos) << Field(dump, "boxes");
  EXPECT_TRUE(unchanged_);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GptViewDamaged,
    ::testing::Values(DamagedCase{"header-crc",
                                  {"The header's CRC32 is wrong.", "The backup header differs from the primary."},
                                  3,
                                  " wrong, computed "},
                      DamagedCase{"no-backup", {"There is no backup header at its sector."}, 13,
                                  "not found"},
                      DamagedCase{"overlap",
                                  {"Entries 2 and 3 overlap.", "The backup header differs from the primary."},
                                  12,
                                  " correct"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
      // Test names may hold letters, digits and underscores, so "header-crc" becomes "header_crc".
      std::string name = param.param.image;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

// Sector numbers above 2^32 (4294967296) must be displayed without being cut to 32 bits, even
// where the program does not read those sectors. The first partition is in reach and the second is
// not, so both titles appear.
TEST_F(GptViewScript, ADiskBeyond2TiBShowsItsSectorsWholeAndMarksWhatIsOutOfReach) {
  const std::string output = Run("large");
  ASSERT_EQ(exitCode_, 0) << output;
  const auto view = Controls(output, 6100, 0);
  ASSERT_FALSE(view.empty()) << output;
  const SfdiskTable table = SfdiskDump(Image("large"));
  ASSERT_EQ(table.partitions.size(), 2u);
  const SfdiskPartition& high = table.partitions[1];
  EXPECT_EQ(EntryLine(view, 0, 0), "Entry 1");
  EXPECT_EQ(EntryLine(view, 1, 0), "Entry 2, out of reach");
  EXPECT_EQ(EntryLine(view, 1, 4), std::to_string(high.start));
  EXPECT_EQ(EntryLine(view, 1, 5), std::to_string(high.start + high.size - 1));
  EXPECT_EQ(EntryLine(view, 1, 6), std::to_string(high.size));
  EXPECT_EQ(Header(view, 7), std::to_string(table.lastLba));
  // 3 TiB in sectors of 512 bytes are 6442450944 sectors, so the backup header's sector is one
  // less. That is beyond 2^32, which is why the backup is reported as not read.
  EXPECT_EQ(Header(view, 5), "6442450943");
  EXPECT_EQ(Header(view, 13), "not read: beyond 2^32 sectors");
  EXPECT_EQ(ControlKindLine(output, 6100, 0, kelvor::ID_GPT_FINDINGS),
            "6230 list \"The backup header lies beyond 2^32 sectors: not compared.\";");
  EXPECT_TRUE(unchanged_);
}

// Uses the ready fixture disk, opened with "ro", so it needs neither the image maker nor
// GptViewScript. The script does not press ~GPT; the button's state is read from the shown dialog.
TEST(GptViewButton, IsDisabledWithoutAProtectiveEntry) {
  const std::string folder = MakeTestFolder("kelvor-e2e-gpt-button");
  int exitCode = -1;
  const std::string output =
      RunKelvorScript(folder,
                      "wait 50\n"
                      "answer 4600 show press ~Cancel\n"
                      "cmd 4403\n"
                      "quit\n",
                      "--disk " + Quoted("0=" + Environment("KELVOR_FIXTURES") + "/disk.img,ro"), exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_NE(ControlKindLine(output, 4600, 0, kelvor::ID_PARTITION_GPT).find("disabled"), std::string::npos) << output;
  // The checks above are EXPECT, not ASSERT, so a failed one does not return early and the folder
  // is still removed.
  std::filesystem::remove_all(folder);
}

}  // namespace
