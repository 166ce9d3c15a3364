// The "Non Dos Format" dialog tells one range for the heads and the sectors
// per track, 1 to 64, whatever was typed: too many, none, or a hexadecimal
// number beyond it. Run by the real program with --script; the range
// warnings are read in the dump's boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

TEST(NonDosRange, EveryRefusedHeadOrSectorCountNamesOneToSixtyFour) {
  const std::string folder = MakeTestFolder("kelvor-non-dos-range");
  int exitCode = -1;
  // Each refused Ok shows the range warning (left to Escape) and the dialog
  // stays for the next entry; 2, 18, 512 are taken at the end.
  const std::string output = RunKelvorScript(folder,
                                             "wait 50\n"
                                             "answer 4860 press Continue\n"
                                             "answer \"Non Dos*\" field 0 65 press ~Ok field 0 0 press ~Ok "
                                             "field 0 2 field 1 0x41 press ~Ok field 1 0 press ~Ok "
                                             "field 1 18 field 2 512 press ~Ok\n"
                                             "cmd 4428\n"
                                             "dump\n"
                                             "quit\n",
                                             "", exitCode);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(exitCode, 0);
  // The boxes after the dialog's own record: the four range warnings.
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  const std::size_t dialog = boxes.find("4363 \"");
  ASSERT_NE(dialog, std::string::npos) << boxes;
  const std::string after = boxes.substr(dialog);
  const std::string range = "\"The value is outside the allowed range.\\nSelect a value\\nfrom 1 to 64\"";
  int warnings = 0;
  for (std::size_t at = after.find("4753 \""); at != std::string::npos; at = after.find("4753 \"", at + 1)) {
    ++warnings;
    const std::size_t end = after.find("\";", at);  // the record's last quote
    EXPECT_EQ(after.substr(end + 1 - range.size(), range.size()), range) << after.substr(at);
  }
  EXPECT_EQ(warnings, 4) << after;
  EXPECT_EQ(after.find("from 0 to"), std::string::npos) << after;
  EXPECT_EQ(output.find("unanswered 4363"), std::string::npos) << output;
}

}  // namespace
