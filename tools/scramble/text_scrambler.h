// Reading the message-text file and enciphering its texts for the program.
//
// The file holds one entry a line, "NNN text" (the entry number in three
// digits, one blank, the text to the end of the line). Lines starting with "#"
// and empty lines are comments. Inside a text:
//   \n    a line feed
//   \s    a blank (for blanks at the start or the end of a text)
//   \xHH  the byte HH (code page 850), e.g. \xF8 for the degree sign
// Every other character must be printable ASCII; a backslash itself cannot be
// stored (the cipher reads it as a line feed). A line "room NNN BYTES" gives an
// entry more storage than its text needs, for the texts the program rewrites.
// A line "name NNN kTextName" gives an entry the name the program uses for it
// (NamesHeader writes them as constants); each entry and each name at most once.
#pragma once

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "resources/text_cipher.h"

namespace scramble {

inline constexpr int kEntryCount = 296;

struct TextEntry {
  bool defined = false;
  std::string plain;      // code page 850 bytes
  std::size_t room = 0;   // storage wanted in bytes (0: as much as the text needs)
  std::string name;       // the program's name for the entry (empty: none)
};

inline bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Turns the written form of a text into its bytes.
inline bool DecodeWrittenText(const std::string& written, std::string& plain, std::string& error) {
  plain.clear();
  for (std::size_t i = 0; i < written.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(written[i]);
    if (c == '\\') {
      if (i + 1 >= written.size()) {
        error = "a backslash ends the text";
        return false;
      }
      const char what = written[++i];
      if (what == 'n') {
        plain += '\n';
      } else if (what == 's') {
        plain += ' ';
      } else if (what == 'x' && i + 2 < written.size() && IsHexDigit(written[i + 1]) &&
                 IsHexDigit(written[i + 2])) {
        plain += static_cast<char>(HexValue(written[i + 1]) * 16 + HexValue(written[i + 2]));
        i += 2;
      } else {
        error = std::string("unknown escape \\") + what;
        return false;
      }
    } else if (c < 0x20 || c > 0x7E) {
      error = "a character that is not printable ASCII (write it as \\xHH)";
      return false;
    } else {
      plain += static_cast<char>(c);
    }
  }
  return true;
}

// A name is "kText" and then letters and digits, starting with a capital.
inline bool IsEntryName(const std::string& name) {
  if (name.size() < 6 || name.rfind("kText", 0) != 0 || name[5] < 'A' || name[5] > 'Z') return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

inline bool ParseNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 5) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Reads the whole file. Every entry 0-295 must be given exactly once.
inline bool ParseTextTable(std::istream& in, std::vector<TextEntry>& entries, std::string& error) {
  entries.assign(kEntryCount, TextEntry{});
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("room ", 0) == 0) {
      std::istringstream words(line.substr(5));
      std::string numberText, roomText;
      int number = 0, room = 0;
      if (!(words >> numberText >> roomText) || !ParseNumber(numberText, number) ||
          !ParseNumber(roomText, room) || number >= kEntryCount || room <= 0) {
        return fail("a room line is \"room NNN BYTES\"");
      }
      entries[number].room = static_cast<std::size_t>(room);
      continue;
    }
    if (line.rfind("name ", 0) == 0) {
      std::istringstream words(line.substr(5));
      std::string numberText, name, rest;
      int number = 0;
      if (!(words >> numberText >> name) || (words >> rest) || !ParseNumber(numberText, number) ||
          number >= kEntryCount) {
        return fail("a name line is \"name NNN kTextName\"");
      }
      if (!IsEntryName(name)) return fail("a name is kText, a capital, then letters and digits: " + name);
      if (!entries[number].name.empty()) return fail("entry " + std::to_string(number) + " is named twice");
      for (int other = 0; other < kEntryCount; ++other) {
        if (entries[other].name == name) {
          return fail(name + " names entry " + std::to_string(other) + " already");
        }
      }
      entries[number].name = name;
      continue;
    }
    if (line.size() < 3) return fail("an entry line starts with a three-digit number");
    int number = 0;
    if (!ParseNumber(line.substr(0, 3), number) || number >= kEntryCount) {
      return fail("an entry line starts with a three-digit number below 296");
    }
    if (line.size() > 3 && line[3] != ' ') return fail("one blank follows the entry number");
    if (entries[number].defined) return fail("entry " + std::to_string(number) + " is given twice");
    std::string why;
    if (!DecodeWrittenText(line.size() > 4 ? line.substr(4) : std::string(), entries[number].plain,
                           why)) {
      return fail(why);
    }
    entries[number].defined = true;
  }
  for (int n = 0; n < kEntryCount; ++n) {
    if (!entries[n].defined) {
      error = "entry " + std::to_string(n) + " is missing";
      return false;
    }
  }
  return true;
}

// Enciphers one plain text so that kelvor::UnscrambleText gives it back
// exactly. `key` enters with the running key and leaves with the key the
// program will have after this text. `stored` receives the bytes with the
// closing NUL.
inline bool ScrambleText(const std::string& plain, unsigned char& key, std::string& stored,
                         std::string& error) {
  // What the deciphering must produce, character by character, before it
  // merges a line feed and an apostrophe into a double quote.
  std::vector<unsigned char> produced;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(plain[i]);
    if (c == 0) {
      error = "a NUL inside a text";
      return false;
    }
    if (c == '\\') {
      error = "a backslash cannot be stored";
      return false;
    }
    if (c == '\n' && i + 1 < plain.size() && plain[i + 1] == '\'') {
      error = "a line feed followed by an apostrophe cannot be stored";
      return false;
    }
    if (c == '\n') {
      produced.push_back('\\');
    } else if (c == '"') {
      produced.push_back('\\');
      produced.push_back('\'');
    } else {
      produced.push_back(c);
    }
  }
  stored.clear();
  unsigned char count = 0;
  for (unsigned char value : produced) {
    unsigned char byte = static_cast<unsigned char>(value + key + count);
    // A stored blank or NUL would mean something else: move the key on with
    // blanks until the byte is an ordinary one.
    int blanks = 0;
    while (byte == 0x20 || byte == 0) {
      if (++blanks > 8) {
        error = "no byte found for a character";
        return false;
      }
      stored += ' ';
      key = static_cast<unsigned char>(key + kelvor::kTextBlankIncrement);
      byte = static_cast<unsigned char>(value + key + count);
    }
    stored += static_cast<char>(byte);
    count = static_cast<unsigned char>(count + 1);
    key = byte;
  }
  if (stored.size() + 1 > kelvor::kTextMaxStoredBytes) {
    error = "the text is too long: its stored form has " + std::to_string(stored.size()) +
            " bytes, at most " + std::to_string(kelvor::kTextMaxStoredBytes - 1) + " fit";
    return false;
  }
  stored += '\0';
  return true;
}

// Enciphers every entry in table order with one running key.
inline bool ScrambleTable(const std::vector<TextEntry>& entries, std::vector<std::string>& stored,
                          std::string& error) {
  stored.assign(entries.size(), std::string());
  unsigned char key = kelvor::kTextKeyStart;
  for (std::size_t n = 0; n < entries.size(); ++n) {
    std::string why;
    if (!ScrambleText(entries[n].plain, key, stored[n], why)) {
      error = "entry " + std::to_string(n) + ": " + why;
      return false;
    }
    if (entries[n].room != 0 && entries[n].room < stored[n].size()) {
      error = "entry " + std::to_string(n) + ": its room is smaller than its stored text";
      return false;
    }
  }
  return true;
}

// The C++ source of the enciphered table (see resources/text_table.h).
inline std::string TableSource(const std::vector<TextEntry>& entries,
                               const std::vector<std::string>& stored) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  out += "// Generated at build time by tools/scramble from src/resources/text_table.txt.\n";
  out += "// Edit that file, not this one.\n";
  out += "#include \"resources/text_table.h\"\n\nnamespace kelvor {\nnamespace {\n";
  for (std::size_t n = 0; n < stored.size(); ++n) {
    const std::size_t size = entries[n].room > stored[n].size() ? entries[n].room : stored[n].size();
    out += "char text" + std::to_string(n) + "[" + std::to_string(size) + "] = {";
    for (std::size_t i = 0; i < stored[n].size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(stored[n][i]);
      if (i % 16 == 0) out += "\n    ";
      out += "'\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
      out += "',";
    }
    out += "};\n";
  }
  out += "}  // namespace\n\nchar* const textTable[kTextTableSize] = {";
  for (std::size_t n = 0; n < stored.size(); ++n) {
    if (n % 8 == 0) out += "\n    ";
    out += "text" + std::to_string(n) + ", ";
  }
  out += "\n};\n\nconst unsigned short textTableRoom[kTextTableSize] = {";
  for (std::size_t n = 0; n < stored.size(); ++n) {
    const std::size_t size = entries[n].room > stored[n].size() ? entries[n].room : stored[n].size();
    if (n % 12 == 0) out += "\n    ";
    out += std::to_string(size) + ", ";
  }
  out += "\n};\n\n";
  out += "static_assert(sizeof(text8) >= kWorkTitleRoom, \"entry 8 needs its room\");\n";
  out += "static_assert(sizeof(text9) >= kWorkBodyRoom, \"entry 9 needs its room\");\n\n";
  out += "}  // namespace kelvor\n";
  return out;
}

// The C++ header of the entries' names: one constant, the entry's number, for
// each named entry, in table order.
inline std::string NamesHeader(const std::vector<TextEntry>& entries) {
  std::string out;
  out += "// Generated at build time by tools/scramble from src/resources/text_table.txt.\n";
  out += "// Edit that file, not this one: its \"name\" lines give these names.\n";
  out += "#pragma once\n\nnamespace kelvor {\n\n";
  for (std::size_t n = 0; n < entries.size(); ++n) {
    if (entries[n].name.empty()) continue;
    out += "inline constexpr int " + entries[n].name + " = " + std::to_string(n) + ";\n";
  }
  out += "\n}  // namespace kelvor\n";
  return out;
}

}  // namespace scramble
