/*
 * Checks the text cipher from both sides: scramble::ScrambleText enciphers, and the program's own
 * kelvor::UnscrambleText must bring the same text back. The key runs on from text to text, so
 * texts have to be deciphered in the order in which they were enciphered. Further tests cover the
 * texts the cipher refuses, the limit on the bytes examined, and ParseTextTable, which reads the
 * numbered text file and reports its errors.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "resources/text_cipher.h"
#include "scramble/text_scrambler.h"

namespace {

// Deciphers a stored text with the program's algorithm.
std::string Decipher(const std::string& stored, unsigned char& key) {
  // UnscrambleText works in place, so it gets a copy; the caller's key moves on with it.
  std::vector<unsigned char> bytes(stored.begin(), stored.end());
  const std::size_t length = kelvor::UnscrambleText(bytes.data(), key);
  return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

TEST(Scrambler, RoundTripOfAwkwardTextsWithTheRunningKey) {
  std::vector<std::string> texts = {
      "", "a", " ", "     ", "\"", "\"\"", "\n", "\n\n", "\n\"", "'\n", "''",
      "say \"hello\"\nto \"all\"", "  leading and trailing  ", "n\xF8 12", "%s%04u\n%s\nn\xF8 %u",
      std::string(200, ' '), std::string(254, 'x'), std::string(120, '"')};
  // Every byte that a text may hold, in several orders.
  std::string all;
  for (int c = 1; c < 256; ++c) {
    if (c != '\\') all += static_cast<char>(c);
  }
  for (std::size_t i = 0; i + 2 < all.size(); ++i) {
    if (all[i] == '\n' && all[i + 1] == '\'') std::swap(all[i + 1], all[i + 2]);
  }
  // The 254 characters are split into 120 and 134, as some take more stored room than others: 130
  // double quotes are refused where 254 'x' fit.
  texts.push_back(all.substr(0, 120));
  texts.push_back(all.substr(120));
  // The fixed seed gives the same 200 texts on every run, so a failure can be repeated.
  std::mt19937 random(4711);
  for (int t = 0; t < 200; ++t) {
    std::string text;
    // At most 119 characters, so even a text of nothing but double quotes fits, as the 120 above
    // do.
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) {
      char c = static_cast<char>(1 + random() % 255);
      // Blanks replace what ScrambleText refuses: a backslash, and an apostrophe right after a
      // line feed.
      if (c == '\\' || (c == '\'' && !text.empty() && text.back() == '\n')) c = ' ';
      text += c;
    }
    texts.push_back(text);
  }
  unsigned char encodeKey = kelvor::kTextKeyStart;
  unsigned char decodeKey = kelvor::kTextKeyStart;
  for (const auto& text : texts) {
    std::string stored, error;
    ASSERT_TRUE(scramble::ScrambleText(text, encodeKey, stored, error)) << error;
    ASSERT_LE(stored.size(), kelvor::kTextMaxStoredBytes);
    ASSERT_EQ(stored.back(), '\0');
    // The stored form never shows its text.
    if (text.size() >= 4) {
      // Shorter texts are left out: a few characters may turn up by chance, and the empty text is
      // found in any string.
      EXPECT_EQ(stored.find(text), std::string::npos);
    }
    EXPECT_EQ(Decipher(stored, decodeKey), text);
    // Equal keys after each text mean that the next one starts in step.
    EXPECT_EQ(decodeKey, encodeKey);
  }
}

TEST(Scrambler, RefusesWhatTheCipherCannotCarry) {
  struct Case {
    std::string text;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"back\\slash", "backslash"},
      {"line\n'quoted", "apostrophe"},
      {std::string(255, 'x'), "too long"},
      {std::string(130, '"'), "too long"},
  };
  for (const auto& c : cases) {
    unsigned char key = kelvor::kTextKeyStart;
    std::string stored, error;
    EXPECT_FALSE(scramble::ScrambleText(c.text, key, stored, error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(Scrambler, AtMost255StoredBytesAreExamined) {
  // A stored text without its NUL in the first 255 bytes ends there.
  std::vector<unsigned char> stored(300, 'A');
  // The only NUL is at index 299, past the limit. stored[255] held 'A' before the call, so the 0
  // found there was written as the terminator, and the buffer needs room for it.
  stored.back() = 0;
  unsigned char key = 0;
  const std::size_t produced = kelvor::UnscrambleText(stored.data(), key);
  EXPECT_EQ(produced, 255u);
  EXPECT_EQ(stored[255], 0);
}

std::string TableText(const std::string& body) {
  std::string text = "# comment\n\n" + body;
  return text;
}

// Writes lines such as "007 text 7"; skipped = -1 leaves none out. The extra lines follow entry
// 295, so a replaced entry stands out of order.
std::string AllEntriesExcept(int skipped, const std::string& extra = "") {
  std::string text;
  for (int n = 0; n < scramble::kEntryCount; ++n) {
    if (n == skipped) continue;
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    text += std::string(number) + " text " + std::to_string(n) + "\n";
  }
  return text + extra;
}

TEST(Scrambler, ReadsTheTextFile) {
  // In the file, \s is a blank, \n a line feed and \xF8 one byte; the blank at the end of the line
  // belongs to the text.
  std::istringstream in(TableText(AllEntriesExcept(7, "007 \\sa\\nb\\xF8\"c\" \nroom 008 220\n")));
  std::vector<scramble::TextEntry> entries;
  std::string error;
  ASSERT_TRUE(scramble::ParseTextTable(in, entries, error)) << error;
  EXPECT_EQ(entries[7].plain, " a\nb\xF8\"c\" ");
  EXPECT_EQ(entries[8].room, 220u);
  EXPECT_EQ(entries[295].plain, "text 295");

  struct Case {
    std::string text;
    const char* why;
  };
  // Each table has one fault. A bad line for entry 12 takes the place of the good one, so that it
  // is not reported as given twice.
  const std::vector<Case> cases = {
      {AllEntriesExcept(12), "entry 12 is missing"},
      {AllEntriesExcept(-1, "012 again\n"), "given twice"},
      {AllEntriesExcept(12, "012 bad \\q escape\n"), "unknown escape"},
      {AllEntriesExcept(12, "012 tab\there\n"), "printable"},
      {AllEntriesExcept(-1, "296 beyond\n"), "below 296"},
      {AllEntriesExcept(-1, "room 8\n"), "room"},
  };
  for (const auto& c : cases) {
    std::istringstream bad(c.text);
    EXPECT_FALSE(scramble::ParseTextTable(bad, entries, error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
