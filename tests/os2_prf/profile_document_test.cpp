/*
 * Checks the profile's text format in memory, without touching a file. Hex and name encoding are
 * tested by themselves first, then Parse, lookups, edits and Format together. The rule behind most
 * tests is that Format gives back what Parse took in, including lines that could not be
 * understood, while repeated sections and keys are merged. File order matters throughout:
 * applications and keys are listed in the order in which they first appear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os2/prf/profile_document.h"

namespace {

using os2::prf::DecodeHex;
using os2::prf::DecodeName;
using os2::prf::EncodeHex;
using os2::prf::EncodeName;
using os2::prf::ProfileDocument;

TEST(ProfileDocument, HexIsUpperCaseAndDecodesEitherCase) {
  EXPECT_EQ(EncodeHex(std::string("\x00\x6D\xFF\x0A", 4)), "006DFF0A");
  EXPECT_EQ(DecodeHex("006dff0A"), std::string("\x00\x6D\xFF\x0A", 4));
  // An empty string decodes to an empty value, which is not the same as a failed decode. A record
  // such as "Empty=" depends on the difference.
  EXPECT_EQ(DecodeHex(""), std::string());
  EXPECT_FALSE(DecodeHex("ABC"));   // odd length
  EXPECT_FALSE(DecodeHex("0G"));    // not a digit
  // Fails twice over: a blank is not a digit, and the length of five is odd.
  EXPECT_FALSE(DecodeHex("00 11"));
}

TEST(ProfileDocument, NamesWithSpecialBytesSurviveTheRoundTrip) {
  // The bytes escaped here include those the format itself uses, such as '=' and the brackets, and
  // '%' so that decoding stays unambiguous. The literal "\x81" "ber" is in two pieces because the
  // b and e would otherwise be read as further hex digits.
  struct Case {
    std::string name;
    std::string encoded;
  } cases[] = {
      {"KELVOR", "KELVOR"},
      {"PM_SPOOLER_PRINTER", "PM_SPOOLER_PRINTER"},
      {"a=b", "a%3Db"},
      {"[x]", "%5Bx%5D"},
      {"two words", "two%20words"},
      {"50%", "50%25"},
      {";#", "%3B%23"},
      {"\x81" "ber", "%81ber"},  // CP850 u-umlaut
      {std::string("\n\x00", 2), "%0A%00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeName(c.name), c.encoded) << c.encoded;
    EXPECT_EQ(DecodeName(c.encoded), c.name) << c.encoded;
  }
  // A stray '%' is taken as it stands.
  EXPECT_EQ(DecodeName("100%"), "100%");
  // Fewer than two hex digits follow the '%', so there is no escape to decode. DecodeName has no
  // failure answer, unlike DecodeHex.
  EXPECT_EQ(DecodeName("%4"), "%4");
  EXPECT_EQ(DecodeName("%zz"), "%zz");
}

TEST(ProfileDocument, ParsesSectionsAndRecords) {
  // The FONTX line has blanks around its name and value and ends in a carriage return; all of
  // these are dropped before the value is decoded.
  ProfileDocument document = ProfileDocument::Parse(
      "[KELVOR]\n"
      "OPTIONS=0000000000010472000000000000\n"
      "FONTX = 08000000 \r\n"
      "\n"
      "[PM_Other]\n"
      "Empty=\n");
  EXPECT_EQ(document.Applications(), (std::vector<std::string>{"KELVOR", "PM_Other"}));
  EXPECT_EQ(document.Keys("KELVOR"), (std::vector<std::string>{"OPTIONS", "FONTX"}));
  ASSERT_NE(document.Find("KELVOR", "FONTX"), nullptr);
  EXPECT_EQ(*document.Find("KELVOR", "FONTX"), std::string("\x08\x00\x00\x00", 4));
  ASSERT_NE(document.Find("KELVOR", "OPTIONS"), nullptr);
  // 28 hex digits make 14 bytes.
  EXPECT_EQ(document.Find("KELVOR", "OPTIONS")->size(), 14u);
  // An empty record is a non-null pointer to an empty string; null is kept for a record that does
  // not exist.
  ASSERT_NE(document.Find("PM_Other", "Empty"), nullptr);
  EXPECT_TRUE(document.Find("PM_Other", "Empty")->empty());
  EXPECT_EQ(document.Find("KELVOR", "options"), nullptr);  // names are case-sensitive
  EXPECT_EQ(document.Find("Nothing", "FONTX"), nullptr);
}

TEST(ProfileDocument, DamagedLinesAreIgnoredAndKeptWhereTheyWere) {
  const std::string text =
      "stray line before any section\n"
      "[KELVOR]\n"
      "; a comment\n"
      "FONTX=0800000\n"   // odd number of digits
      "FONTY=08000000\n"
      "=0102\n"           // no key
      "garbage without equals\n"
      "[unclosed\n"
      "KEY=XYZW\n"
      "\x01\xFF\xFE binary junk\n";
  ProfileDocument document = ProfileDocument::Parse(text);
  // FONTX has seven digits and the value of KEY is not hex, so FONTY is the only record.
  EXPECT_EQ(document.Keys("KELVOR"), (std::vector<std::string>{"FONTY"}));
  EXPECT_EQ(document.Format(), text);

  // The damaged FONTX line is no record, so Set adds a new line instead of overwriting it. That is
  // why FONTX comes after FONTY when the text is parsed again.
  document.Set("KELVOR", "FONTX", std::string("\x0A\x00\x00\x00", 4));
  std::string rewritten = document.Format();
  EXPECT_NE(rewritten.find("FONTX=0800000\n"), std::string::npos);  // the damaged line stays
  EXPECT_NE(rewritten.find("FONTX=0A000000\n"), std::string::npos);
  EXPECT_NE(rewritten.find("stray line before any section\n"), std::string::npos);
  EXPECT_EQ(ProfileDocument::Parse(rewritten).Keys("KELVOR"),
            (std::vector<std::string>{"FONTY", "FONTX"}));
}

TEST(ProfileDocument, RepeatedSectionsAndKeysMergeWithTheLastValueWinning) {
  ProfileDocument document = ProfileDocument::Parse(
      "[A]\nk=01\n[B]\nk=02\n[A]\nk=03\nj=04\n");
  EXPECT_EQ(document.Applications(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(*document.Find("A", "k"), "\x03");
  EXPECT_EQ(document.Keys("A"), (std::vector<std::string>{"k", "j"}));
  // The second [A] joins the first: k keeps its first place but takes the later value 03, j
  // follows it, and the repeated header disappears.
  EXPECT_EQ(document.Format(), "[A]\nk=03\nj=04\n[B]\nk=02\n");
}

TEST(ProfileDocument, SetEraseAndFormat) {
  ProfileDocument document;
  document.Set("KELVOR", "FONTX", std::string("\x08\x00\x00\x00", 4));
  document.Set("KELVOR", "FONTY", std::string("\x10\x00\x00\x00", 4));
  // Set creates an application that is not there yet. The '=' and the blank in its name have to be
  // escaped in the header.
  document.Set("key=odd app", "k", "v");
  EXPECT_EQ(document.Format(),
            "[KELVOR]\nFONTX=08000000\nFONTY=10000000\n[key%3Dodd%20app]\nk=76\n");
  EXPECT_TRUE(document.Erase("KELVOR", "FONTX"));
  EXPECT_FALSE(document.Erase("KELVOR", "FONTX"));
  EXPECT_FALSE(document.Erase("Nothing", "FONTX"));
  EXPECT_TRUE(document.EraseApplication("key=odd app"));
  EXPECT_FALSE(document.EraseApplication("key=odd app"));
  EXPECT_EQ(document.Format(), "[KELVOR]\nFONTY=10000000\n");
  ProfileDocument again = ProfileDocument::Parse(document.Format());
  EXPECT_EQ(again.Format(), document.Format());
}

TEST(ProfileDocument, NewRecordsGoBeforeTheSectionsTrailingBlankLines) {
  ProfileDocument document = ProfileDocument::Parse("[A]\nk=01\n\n[B]\nm=02\n");
  // The new line goes after k=01 and before the blank line, so the gap between the two sections
  // stays where it was.
  document.Set("A", "n", "\x05");
  EXPECT_EQ(document.Format(), "[A]\nk=01\nn=05\n\n[B]\nm=02\n");
}

}  // namespace

namespace {

// A profile of about 1 MB: many applications, many keys in one of them, and
// keys given twice (the later line wins). Parsing it is one pass; every
// record must still be found with its own value, in file order.
TEST(ProfileDocument, ALargeProfileKeepsEveryRecordAndTheLaterOfTwoLines) {
  std::string text;
  constexpr int kKeys = 60000;
  constexpr int kApplications = 4000;
  text += "[BIG]\n";
  for (int key = 0; key < kKeys; ++key) text += "K" + std::to_string(key) + "=" + EncodeHex(std::to_string(key)) + "\n";
  // Gives every thousandth key a second line, 60 in all, far from its first one.
  for (int key = 0; key < kKeys; key += 1000) text += "K" + std::to_string(key) + "=" + EncodeHex("again") + "\n";
  for (int application = 0; application < kApplications; ++application) {
    text += "[APP" + std::to_string(application) + "]\nVALUE=" + EncodeHex(std::to_string(application)) + "\n";
  }
  text += "[BIG]\nLAST=" + EncodeHex("end") + "\n";  // a header seen again continues its application
  ASSERT_GT(text.size(), 1000000u);

  ProfileDocument document = ProfileDocument::Parse(text);
  // Steps of 37 go from 0 to 999 in 27 steps, and the single step after 999 lands on 1000. Each
  // thousand thus starts on its repeated key while only a sample of the others is checked.
  for (int key = 0; key < kKeys; key += key % 1000 == 999 ? 1 : 37) {
    const std::string* value = document.Find("BIG", "K" + std::to_string(key));
    ASSERT_NE(value, nullptr) << key;
    EXPECT_EQ(*value, key % 1000 == 0 ? "again" : std::to_string(key)) << key;
  }
  ASSERT_NE(document.Find("BIG", "LAST"), nullptr);
  EXPECT_EQ(*document.Find("BIG", "LAST"), "end");
  for (int application = 0; application < kApplications; application += 97) {
    const std::string* value = document.Find("APP" + std::to_string(application), "VALUE");
    ASSERT_NE(value, nullptr) << application;
    EXPECT_EQ(*value, std::to_string(application));
  }
  std::vector<std::string> keys = document.Keys("BIG");
  // The 60 repeated lines add no keys; LAST, from the second [BIG] header, is the one extra.
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kKeys + 1));
  EXPECT_EQ(keys.front(), "K0");
  EXPECT_EQ(keys[kKeys - 1], "K" + std::to_string(kKeys - 1));
  EXPECT_EQ(keys.back(), "LAST");
  EXPECT_EQ(document.Applications().size(), static_cast<std::size_t>(kApplications + 1));
  // What is written back reads the same.
  ProfileDocument again = ProfileDocument::Parse(document.Format());
  // Compares two formatted texts and not the original one, because merging the repeated lines has
  // already made the first Format differ from it.
  EXPECT_EQ(again.Format(), document.Format());
}

}  // namespace
