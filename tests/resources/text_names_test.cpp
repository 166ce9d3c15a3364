/*
 * Parses whole text tables from string streams and checks what their name lines do to the entries,
 * then what NamesHeader writes from those entries. TableWith supplies every numbered entry, so the
 * lines a test appends are what decides whether ParseTextTable accepts the table. Accepted tables
 * are followed through to the header text, refused ones to their error message.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scramble/text_scrambler.h"

namespace {

// A complete table: every entry "text N", then the lines given.
std::string TableWith(const std::string& extra) {
  std::string text = "# a table\n";
  for (int n = 0; n < scramble::kEntryCount; ++n) {
    char number[8];
    // The entry number is padded to three digits but the text keeps the plain one: entry 8 becomes
    // "008 text 8".
    std::snprintf(number, sizeof number, "%03d", n);
    text += std::string(number) + " text " + std::to_string(n) + "\n";
  }
  return text + extra;
}

TEST(TextNames, NameLinesGiveEntriesTheirConstants) {
  // Names before or after their entry, beside a room line, on the first and the
  // last entry, and on an empty text.
  std::istringstream in(TableWith("name 000 kTextFirst\nroom 008 220\nname 008 kTextWork2\n"
                                  "name 295 kTextLast\r\nname 179 kTextEmpty\n"
                                  "# name 010 kTextInAComment\n"));
  std::vector<scramble::TextEntry> entries;
  std::string error;
  ASSERT_TRUE(scramble::ParseTextTable(in, entries, error)) << error;
  EXPECT_EQ(entries[0].name, "kTextFirst");
  EXPECT_EQ(entries[8].name, "kTextWork2");
  EXPECT_EQ(entries[8].room, 220u);
  // This name line ends in a carriage return and a line feed; the carriage return must not become
  // part of the name.
  EXPECT_EQ(entries[295].name, "kTextLast");
  EXPECT_EQ(entries[10].name, "");
  EXPECT_EQ(entries[1].plain, "text 1");

  const std::string header = scramble::NamesHeader(entries);
  EXPECT_NE(header.find("#pragma once"), std::string::npos);
  // In table order, one constant each.
  const std::size_t first = header.find("inline constexpr int kTextFirst = 0;\n");
  const std::size_t work = header.find("inline constexpr int kTextWork2 = 8;\n");
  const std::size_t empty = header.find("inline constexpr int kTextEmpty = 179;\n");
  const std::size_t last = header.find("inline constexpr int kTextLast = 295;\n");
  ASSERT_NE(first, std::string::npos) << header;
  ASSERT_NE(work, std::string::npos) << header;
  ASSERT_NE(empty, std::string::npos) << header;
  ASSERT_NE(last, std::string::npos) << header;
  // The name line of entry 295 stands before that of 179 in the input, so this order can only come
  // from the entry numbers.
  EXPECT_LT(first, work);
  EXPECT_LT(work, empty);
  EXPECT_LT(empty, last);
  EXPECT_EQ(header.find("InAComment"), std::string::npos);
}

TEST(TextNames, ATableWithoutNamesGivesAnEmptyHeader) {
  std::istringstream in(TableWith(""));
  std::vector<scramble::TextEntry> entries;
  std::string error;
  ASSERT_TRUE(scramble::ParseTextTable(in, entries, error)) << error;
  EXPECT_EQ(scramble::NamesHeader(entries).find("constexpr"), std::string::npos);
}

TEST(TextNames, RefusesNamesTheProgramCouldNotUse) {
  struct Case {
    const char* lines;
    const char* why;
  };
  // Each reason is looked up as a part of the message. "name line" stands for a line that cannot
  // be read: number 296 beyond the last entry 295, no constant, a word too many, or letters for a
  // number. "a name is kText" stands for a constant of the wrong form.
  const Case cases[] = {
      {"name 012 kTextOne\nname 012 kTextTwo\n", "entry 12 is named twice"},
      {"name 012 kTextOne\nname 013 kTextOne\n", "kTextOne names entry 12 already"},
      {"name 296 kTextBeyond\n", "name line"},
      {"name 12\n", "name line"},
      {"name 012 kTextOne kTextTwo\n", "name line"},
      {"name abc kTextOne\n", "name line"},
      {"name 012 TextOne\n", "a name is kText"},
      {"name 012 kText\n", "a name is kText"},
      {"name 012 kTextlower\n", "a name is kText"},
      {"name 012 kTextOne-Two\n", "a name is kText"},
      {"name 012 kText_One\n", "a name is kText"},
  };
  for (const Case& c : cases) {
    std::istringstream in(TableWith(c.lines));
    std::vector<scramble::TextEntry> entries;
    std::string error;
    EXPECT_FALSE(scramble::ParseTextTable(in, entries, error)) << c.lines;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.lines << ": " << error;
  }
}

}  // namespace
