// What Find looks for: the typed bytes, read as hexadecimal pairs or as text,
// turned into a pattern of keys. Every byte of the medium has a key (keyOf);
// a match is a run of medium bytes whose keys equal the pattern's, in order.
// Hex patterns and plain text compare bytes as they are; text compares what
// the character column shows (the EBCDIC translation when it is on), folded
// to one case when case is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvor {

// The longest pattern Find takes, in bytes.
inline constexpr std::size_t kLongestPattern = 128;

struct BytePattern {
  std::vector<unsigned char> keys;
  std::array<unsigned char, 256> keyOf{};
  // keyOf is the identity: the keys are the bytes themselves.
  bool exact = true;
};

// Hexadecimal pairs, with blanks between pairs or none ("55 AA", "eb3c90",
// "55AA 0d0a"): the bytes, or nothing when the text holds no pair, a digit
// that is not hexadecimal, a group with an odd count of digits, or more than
// kLongestPattern bytes.
std::optional<std::vector<unsigned char>> ParseHexPairs(std::string_view text);

// The upper-case letter of a code-page byte: a-z, and the accented letters
// whose both cases sit at the same places in code pages 437 and 850 (the
// display's and the program's): ç ü é ä å æ ö ñ. Every other byte is itself.
unsigned char FoldCase(unsigned char byte);

// The pattern of hexadecimal bytes: matched byte for byte.
BytePattern HexPattern(const std::vector<unsigned char>& bytes);

// The pattern of a typed text (code-page bytes). With ebcdic a medium byte is
// taken as the character column shows it (its EBCDIC translation); with
// ignoreCase both sides are folded by FoldCase. Empty for an empty text.
BytePattern TextPattern(std::string_view text, bool ignoreCase, bool ebcdic);

}  // namespace kelvor
