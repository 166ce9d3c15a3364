/*
 * Guards the table of location codes, first by itself and then against the program's sources. The
 * table's ranges must not overlap, and a range is looked up by its first code only. The last test
 * reads the source files below the directory named by KELVOR_SOURCE_DIR, so it needs that variable
 * set.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "messages/location_codes.h"

namespace {

using kelvor::kLocationCodes;
using kelvor::LocationCode;

TEST(LocationCodes, NoCodeStandsForTwoFailures) {
  for (const LocationCode& a : kLocationCodes) {
    EXPECT_GE(a.codes, 1u) << a.name;
    EXPECT_GT(std::string(a.failure).size(), 0u) << a.name;
    for (const LocationCode& b : kLocationCodes) {
      // Compared by address, so a second entry with equal contents is still caught.
      if (&a == &b) continue;
      // An entry covers first up to, but not including, first + codes. One starting at 100 with 11
      // codes ends at 110, so the next may start at 111 but not at 110.
      EXPECT_FALSE(a.first < b.first + b.codes && b.first < a.first + a.codes)
          << a.name << " (" << a.first << ") and " << b.name << " (" << b.first << ") share a code";
      EXPECT_STRNE(a.name, b.name);
    }
  }
}

TEST(LocationCodes, TheRangeOfAnEntryIsFoundFromItsFirstCode) {
  EXPECT_EQ(kelvor::LocationCodesFrom(kelvor::kLocationAssistantField), 11u);
  EXPECT_EQ(kelvor::LocationCodesFrom(kelvor::kLocationWorkMemory), 1u);
  // A code inside a range, or none of the table's, starts no entry.
  EXPECT_EQ(kelvor::LocationCodesFrom(kelvor::kLocationAssistantField + 1), 0u);
  EXPECT_EQ(kelvor::LocationCodesFrom(1), 0u);
}

// The program's sources, outside the layer.
struct SourceFile {
  std::string path;
  std::string text;
};

std::vector<SourceFile> ProgramSources() {
  const char* root = std::getenv("KELVOR_SOURCE_DIR");
  std::vector<SourceFile> files;
  // The empty list makes the calling test fail with a hint, not pass unchecked.
  if (root == nullptr) return files;
  const std::filesystem::path src = std::filesystem::path(root) / "src";
  for (const auto& item : std::filesystem::recursive_directory_iterator(src)) {
    if (!item.is_regular_file()) continue;
    const std::filesystem::path relative = std::filesystem::relative(item.path(), src);
    // Only a directory os2 directly below src is left out.
    if (*relative.begin() == "os2") continue;
    const std::string extension = item.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(item.path());
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({relative.string(), text.str()});
  }
  return files;
}

// Every code is named in the table alone: no file defines a location of its
// own or hands a report a number, and every entry of the table is used.
TEST(LocationCodes, TheProgramNamesItsCodesOnlyInTheTable) {
  const std::vector<SourceFile> files = ProgramSources();
  ASSERT_FALSE(files.empty()) << "KELVOR_SOURCE_DIR is not set (run the tests through ctest)";
  const std::regex ownDefinition(R"(constexpr\s+USHORT\s+kLocation\w+\s*=\s*[0-9])");
  // Finds a number of 3 to 5 digits inside a Report call, such as 640 in "ReportSystemError(rc,
  // 640". Digits within a name, after a point or right after a bracket don't count.
  const std::regex literalReport(R"(\bReport\w*\([^;]*[^\w.\[][0-9]{3,5}\b)");
  const std::string table = "messages/location_codes.h";
  std::set<std::string> identifiers;
  for (const SourceFile& file : files) {
    // The table names every entry itself; if it were read, no entry could ever turn out unused.
    if (file.path == table) continue;
    std::string word;
    // The added line feed ends a word that stands at the very end of the file.
    for (char c : file.text + "\n") {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += c;
      } else if (!word.empty()) {
        identifiers.insert(word);
        word.clear();
      }
    }
    std::istringstream lines(file.text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      if (line.find("kLocation") != std::string::npos && line.find("constexpr") != std::string::npos) {
        EXPECT_FALSE(std::regex_search(line, ownDefinition)) << file.path << ":" << number << ": " << line;
      }
      if (line.find("Report") != std::string::npos) {
        EXPECT_FALSE(std::regex_search(line, literalReport)) << file.path << ":" << number << ": " << line;
      }
    }
  }
  for (const LocationCode& entry : kLocationCodes) {
    EXPECT_EQ(identifiers.count(entry.name), 1u) << entry.name << " (" << entry.first << ") is used nowhere";
  }
}

}  // namespace
