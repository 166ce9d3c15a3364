/*
 * Turns typed input into the keys and the 256-entry key table that a search compares through.
 * ParseHexPairs yields the bytes HexPattern takes, while TextPattern works on the text directly.
 * Translation and case folding of medium bytes are worked out here once for each byte value, so a
 * match needs just one table lookup per byte.
 */
#include "find/byte_pattern.h"

#include "view/ebcdic_table.h"

namespace kelvor {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Lower and upper case of the accented letters placed alike in code pages
// 437 and 850.
struct CasePair {
  unsigned char lower;
  unsigned char upper;
};
constexpr CasePair kAccentedPairs[] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

}  // namespace

std::optional<std::vector<unsigned char>> ParseHexPairs(std::string_view text) {
  std::vector<unsigned char> bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    // One group of digits, up to the next blank: whole pairs only.
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    // An odd group such as "55A" is refused here, which also keeps text[at + 1] below inside the
    // group.
    if ((end - at) % 2 != 0) return std::nullopt;
    for (; at < end; at += 2) {
      const int high = HexValue(text[at]);
      const int low = HexValue(text[at + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
  }
  // Text of blanks alone ends here with no bytes; exactly kLongestPattern bytes still pass.
  if (bytes.empty() || bytes.size() > kLongestPattern) return std::nullopt;
  return bytes;
}

unsigned char FoldCase(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 'a' + 'A');
  for (const CasePair& pair : kAccentedPairs) {
    if (byte == pair.lower) return pair.upper;
  }
  return byte;
}

BytePattern HexPattern(const std::vector<unsigned char>& bytes) {
  BytePattern pattern;
  pattern.keys = bytes;
  for (unsigned value = 0; value < 256; ++value) pattern.keyOf[value] = static_cast<unsigned char>(value);
  pattern.exact = true;
  return pattern;
}

BytePattern TextPattern(std::string_view text, bool ignoreCase, bool ebcdic) {
  BytePattern pattern;
  for (unsigned value = 0; value < 256; ++value) {
    // Only the medium's side is translated: the typed text is already in the form the column
    // shows, so further down it is folded at most.
    unsigned char shown = ebcdic ? ebcdicToPc[value] : static_cast<unsigned char>(value);
    pattern.keyOf[value] = ignoreCase ? FoldCase(shown) : shown;
    // One changed value rules out comparing raw bytes; with ignoreCase 'a' gets the key 'A', so
    // exact ends up false.
    if (pattern.keyOf[value] != value) pattern.exact = false;
  }
  for (char c : text) {
    const auto typed = static_cast<unsigned char>(c);
    pattern.keys.push_back(ignoreCase ? FoldCase(typed) : typed);
  }
  return pattern;
}

}  // namespace kelvor
