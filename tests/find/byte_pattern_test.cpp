// The typed bytes of Find: hexadecimal pairs, and text with or without case,
// as the character column shows it (code page or EBCDIC).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "find/byte_pattern.h"
#include "view/ebcdic_table.h"

namespace kelvor {
namespace {

using Bytes = std::vector<unsigned char>;

struct HexCase {
  const char* text;
  std::optional<Bytes> bytes;
};

TEST(HexPairs, AreReadInGroupsOfWholePairs) {
  const HexCase cases[] = {
      {"55 AA", Bytes{0x55, 0xAA}},
      {"eb3c90", Bytes{0xEB, 0x3C, 0x90}},
      {"  55AA 0d0a ", Bytes{0x55, 0xAA, 0x0D, 0x0A}},
      {"00", Bytes{0x00}},
      {"Ff\t0", std::nullopt},  // a lone digit
      {"5 5", std::nullopt},    // a pair split by a blank
      {"abc", std::nullopt},    // an odd group
      {"5G", std::nullopt},     // not hexadecimal
      {"0x55", std::nullopt},   // no prefix
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const HexCase& c : cases) EXPECT_EQ(ParseHexPairs(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(HexPairs, TakeAtMostTheLongestPattern) {
  EXPECT_TRUE(ParseHexPairs(std::string(2 * kLongestPattern, 'a')).has_value());
  EXPECT_FALSE(ParseHexPairs(std::string(2 * kLongestPattern + 2, 'a')).has_value());
}

TEST(FoldCase, FoldsLettersAndTheAccentedPairsBothCodePagesShare) {
  const unsigned char pairs[][2] = {{'a', 'A'},   {'z', 'Z'},   {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90},
                                    {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& pair : pairs) {
    EXPECT_EQ(FoldCase(pair[0]), pair[1]) << int(pair[0]);
    EXPECT_EQ(FoldCase(pair[1]), pair[1]) << int(pair[1]);
  }
  // Not letters, or letters whose cases lie elsewhere in code page 437.
  const unsigned char others[] = {'@', '[', '`', '{', '0', ' ', 0x83, 0xA0, 0xE1, 0xFF};
  for (unsigned char other : others) {
    EXPECT_EQ(FoldCase(other), other) << int(other);
  }
}

// Whether the medium bytes match the pattern at their start.
bool Matches(const BytePattern& pattern, const Bytes& medium) {
  if (medium.size() < pattern.keys.size()) return false;
  for (std::size_t j = 0; j < pattern.keys.size(); ++j) {
    if (pattern.keyOf[medium[j]] != pattern.keys[j]) return false;
  }
  return true;
}

struct TextCase {
  const char* text;
  bool ignoreCase;
  bool ebcdic;
  Bytes medium;
  bool matches;
};

TEST(TextPattern, MatchesWhatTheCharacterColumnShows) {
  const TextCase cases[] = {
      {"Boot", false, false, {'B', 'o', 'o', 't'}, true},
      {"Boot", false, false, {'B', 'O', 'O', 'T'}, false},
      {"Boot", true, false, {'b', 'O', 'o', 'T'}, true},
      {"\x82t\x82", true, false, {0x90, 'T', 0x82}, true},  // été, any case
      {"[", true, false, {'{'}, false},                     // not a letter
      // EBCDIC: C1 C2 C3 show A B C, 81 shows a, 40 a blank.
      {"ABC", false, true, {0xC1, 0xC2, 0xC3}, true},
      {"ABC", false, true, {'A', 'B', 'C'}, false},
      {"abc", true, true, {0xC1, 0x82, 0xC3}, true},
      {"a b", false, true, {0x81, 0x40, 0x82}, true},
  };
  for (const TextCase& c : cases) {
    const BytePattern pattern = TextPattern(c.text, c.ignoreCase, c.ebcdic);
    EXPECT_EQ(Matches(pattern, c.medium), c.matches)
        << c.text << " ignoreCase " << c.ignoreCase << " ebcdic " << c.ebcdic;
  }
}

TEST(TextPattern, IsExactOnlyWithoutTranslationOrFolding) {
  EXPECT_TRUE(TextPattern("x", false, false).exact);
  EXPECT_FALSE(TextPattern("x", true, false).exact);
  EXPECT_FALSE(TextPattern("x", false, true).exact);
  EXPECT_TRUE(HexPattern({1, 2}).exact);
}

TEST(TextPattern, WithEbcdicEveryByteShowingTheCharacterMatches) {
  // Many EBCDIC bytes show "_" (0x5F): each of them matches a typed "_".
  const BytePattern pattern = TextPattern("_", false, true);
  for (unsigned value = 0; value < 256; ++value) {
    EXPECT_EQ(Matches(pattern, {static_cast<unsigned char>(value)}), ebcdicToPc[value] == 0x5F) << value;
  }
}

}  // namespace
}  // namespace kelvor
