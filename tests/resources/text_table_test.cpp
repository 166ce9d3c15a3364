/*
 * Compares the linked text table with the maintained source table, before and after
 * UnscrambleMessages deciphers it in place, and searches program files for texts that may be there
 * only in enciphered form. MaintainedTexts is the reference for these comparisons. The table is
 * shared by the whole process and stays deciphered, so the check of its enciphered state has to
 * run before anything else calls UnscrambleMessages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "resources/text_cipher.h"
#include "resources/text_table.h"
#include "scramble/text_scrambler.h"
#include "shell/unscramble_messages.h"

namespace {

// An unset variable gives an empty path; opening it fails, and the caller's check on the stream or
// the size reports that.
std::string EnvironmentPath(const char* variable, const char* rest) {
  const char* value = std::getenv(variable);
  return value ? std::string(value) + rest : std::string();
}

std::vector<scramble::TextEntry> MaintainedTexts() {
  std::ifstream in(EnvironmentPath("KELVOR_SOURCE_DIR", "/src/resources/text_table.txt"),
                   std::ios::binary);
  std::vector<scramble::TextEntry> entries;
  std::string error;
  // ASSERT works only in functions that return void, so a failure here does not stop the caller,
  // which may get an incomplete list. The first test therefore checks the size before it indexes
  // the entries.
  EXPECT_TRUE(in.good());
  EXPECT_TRUE(scramble::ParseTextTable(in, entries, error)) << error;
  return entries;
}

TEST(TextTable, EveryEntryDeciphersToItsMaintainedText) {
  const auto entries = MaintainedTexts();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kelvor::kTextTableSize));

  // The table is enciphered until start-up deciphers it.
  int differing = 0, nonEmpty = 0;
  for (int n = 0; n < kelvor::kTextTableSize; ++n) {
    // Comparing zero bytes finds any two texts equal, so an empty text would wrongly count as not
    // enciphered.
    if (entries[n].plain.empty()) continue;
    ++nonEmpty;
    if (std::strncmp(kelvor::textTable[n], entries[n].plain.c_str(), entries[n].plain.size()) != 0) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, nonEmpty);

  kelvor::UnscrambleMessages();
  for (int n = 0; n < kelvor::kTextTableSize; ++n) {
    EXPECT_STREQ(kelvor::textTable[n], entries[n].plain.c_str()) << "entry " << n;
    // The room includes the ending zero: a text of 219 characters needs a room of 220.
    EXPECT_LE(std::strlen(kelvor::textTable[n]) + 1, kelvor::textTableRoom[n]) << "entry " << n;
  }
  // A second call leaves the plain table as it is.
  kelvor::UnscrambleMessages();
  for (int n = 0; n < kelvor::kTextTableSize; ++n) {
    EXPECT_STREQ(kelvor::textTable[n], entries[n].plain.c_str()) << "entry " << n;
  }
}

TEST(TextTable, WorkTextsHaveTheirRoomAndTheEmptyEntriesAreEmpty) {
  EXPECT_GE(kelvor::textTableRoom[8], 220);
  EXPECT_GE(kelvor::textTableRoom[9], 228);
  kelvor::UnscrambleMessages();
  std::vector<int> empty = {179, 180, 201};
  // 212-215: the map legend and the journal window; 216-217: Find's warning 108;
  // 218-223: warnings 109, 110 and 111; 224-225: Find's notice 112.
  for (int n = 206; n < 211; ++n) empty.push_back(n);
  // With 206 to 210 added, eight entries must be empty; each of the others must have a first
  // character.
  for (int n = 0; n < kelvor::kTextTableSize; ++n) {
    const bool shouldBeEmpty = std::find(empty.begin(), empty.end(), n) != empty.end();
    EXPECT_EQ(kelvor::textTable[n][0] == 0, shouldBeEmpty) << "entry " << n;
  }
  // The work texts take a composed text of their whole room.
  std::memset(kelvor::textTable[8], 'T', kelvor::kWorkTitleRoom - 1);
  kelvor::textTable[8][kelvor::kWorkTitleRoom - 1] = 0;
  std::memset(kelvor::textTable[9], 'B', kelvor::kWorkBodyRoom - 1);
  kelvor::textTable[9][kelvor::kWorkBodyRoom - 1] = 0;
  EXPECT_EQ(std::strlen(kelvor::textTable[8]), 219u);
  EXPECT_EQ(std::strlen(kelvor::textTable[9]), 227u);
  // Entry 9 has just been filled to its last byte; the next text must not have been touched.
  EXPECT_STREQ(kelvor::textTable[10], MaintainedTexts()[10].plain.c_str());
}

// Splits a text at its line feeds.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string ReadBinary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether the binary carries the enciphered table: the stored forms of the
// longest texts are in it.
bool CarriesTheEncipheredTable(const std::string& binary) {
  const auto entries = MaintainedTexts();
  std::vector<std::string> stored;
  std::string error;
  EXPECT_TRUE(scramble::ScrambleTable(entries, stored, error)) << error;
  int found = 0;
  // Each stored form found adds one, and all four are required. The search goes by the string's
  // length, so a zero byte within a stored form does not end it.
  for (int n : {1, 7, 31, 95}) found += binary.find(stored[n]) != std::string::npos;
  return found == 4;
}

void ExpectNoPlainText(const std::string& binary) {
  int searched = 0;
  for (const auto& entry : MaintainedTexts()) {
    for (const auto& line : Lines(entry.plain)) {
      // A sequence this short could turn up in a binary by chance.
      if (line.size() < 8) continue;
      ++searched;
      EXPECT_EQ(binary.find(line), std::string::npos) << "plain text in the program: " << line;
    }
  }
  // Without a lower limit, an empty or shortened list of texts would pass with hardly anything
  // searched.
  EXPECT_GT(searched, 250);
}

TEST(TextTable, NoPlainTextIsInABinaryThatCarriesTheTable) {
  // This test's own binary links the table.
  const std::string binary = ReadBinary("/proc/self/exe");
  ASSERT_GT(binary.size(), 10000u);
  // Finding no plain text proves something only for a binary that has the table. The file is read,
  // not the memory, so an earlier call of UnscrambleMessages makes no difference.
  ASSERT_TRUE(CarriesTheEncipheredTable(binary));
  ExpectNoPlainText(binary);
}

TEST(TextTable, NoPlainTextIsInTheBuiltPrograms) {
  for (const char* program : {"/kelvor", "/kelvor16"}) {
    const std::string path = EnvironmentPath("KELVOR_BINARY_DIR", program);
    const std::string binary = ReadBinary(path);
    // A file that cannot be read comes back as an empty string, in which no plain text would be
    // found; the size check stops the test before that.
    ASSERT_GT(binary.size(), 10000u) << path;
    // Each program links the table, enciphered, and shows none of it in plain.
    EXPECT_TRUE(CarriesTheEncipheredTable(binary)) << path;
    ExpectNoPlainText(binary);
  }
}

}  // namespace
