// The cipher of the message-text table.
//
// The program carries its 296 texts enciphered and makes them plain in place at
// start-up. One running key byte is carried from text to text. In a stored text
// a blank only moves the key on; a NUL ends the text; every other byte b gives
// the character b - (key + count), where count is the number of characters
// produced so far in this text, and then becomes the key. A produced backslash
// stands for a line feed, and a line feed followed by an apostrophe stands for
// a double quote. At most 255 stored bytes of a text are examined.
//
// tools/scramble writes the enciphered table from src/resources/text_table.txt
// with the same constants; it includes this header so that the two can never
// disagree.
#pragma once

#include <cstddef>

namespace kelvor {

inline constexpr unsigned char kTextKeyStart = 0xA5;
inline constexpr unsigned char kTextBlankIncrement = 0x3B;
inline constexpr std::size_t kTextMaxStoredBytes = 255;

// Makes one stored text plain in place. `key` is the running key: it enters
// with the value the previous text left and leaves with the value for the next.
// Returns the number of characters produced (the plain text's length).
inline std::size_t UnscrambleText(unsigned char* text, unsigned char& key) {
  std::size_t produced = 0;
  unsigned char count = 0;
  for (std::size_t examined = 0; examined < kTextMaxStoredBytes; ++examined) {
    const unsigned char stored = text[examined];
    if (stored == 0x20) {
      key = static_cast<unsigned char>(key + kTextBlankIncrement);
      continue;
    }
    if (stored == 0) break;
    key = static_cast<unsigned char>(key + count);
    unsigned char plain = static_cast<unsigned char>(stored - key);
    if (plain == '\\') plain = '\n';
    text[produced++] = plain;
    if (produced >= 2 && text[produced - 2] == '\n' && text[produced - 1] == '\'') {
      text[produced - 2] = '"';
      --produced;
    }
    count = static_cast<unsigned char>(count + 1);
    key = stored;
  }
  // The produced text is never longer than the stored one, and every stored
  // text has its NUL within the examined bytes (the scrambler refuses longer
  // texts), so the end always lies within the text's own storage.
  text[produced] = 0;
  return produced;
}

}  // namespace kelvor
