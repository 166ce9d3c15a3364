/*
 * Turns profile text into sections of lines and back, and edits the sections in between. Parse
 * keeps lines it can't read as records as raw text, so that Format writes comments and unknown
 * lines back where they stood. Names are stored percent-escaped and values as hex, which lets both
 * hold arbitrary bytes, NULs included, in a line-based file. Find, Set, Erase and the listing
 * methods work on decoded names, compared byte for byte with case mattering. Erasing takes out
 * records only; whether a header then disappears is decided in Format.
 */
#include "os2/prf/profile_document.h"

#include <algorithm>
#include <unordered_map>

namespace os2::prf {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Covers what Parse would misread in a raw name: blanks that Trim strips, line ends, the '=' that
// splits a record, header brackets, comment marks, and '%' itself. Bytes above 0x7E are escaped
// too, so the names Format writes are plain ASCII.
bool NeedsEscape(unsigned char c) {
  if (c < 0x21 || c > 0x7E) return true;
  return c == '%' || c == '=' || c == '[' || c == ']' || c == ';' || c == '#';
}

std::string_view Trim(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

ProfileLine* RecordIn(ProfileSection& section, std::string_view key) {
  for (ProfileLine& line : section.lines) {
    if (line.isRecord && line.key == key) return &line;
  }
  return nullptr;
}

bool HasRecords(const ProfileSection& section) {
  return std::any_of(section.lines.begin(), section.lines.end(),
                     [](const ProfileLine& line) { return line.isRecord; });
}

}  // namespace

std::string EncodeName(std::string_view name) {
  std::string text;
  // The unsigned type matters: with a signed char, a byte such as 0xE4 would shift to a negative
  // index into kHexDigits. A space (0x20) becomes "%20", so "Fax 1" is written as "Fax%201".
  for (unsigned char c : name) {
    if (NeedsEscape(c)) {
      text += '%';
      text += kHexDigits[c >> 4];
      text += kHexDigits[c & 0x0F];
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

std::string DecodeName(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: in "%41" at i = 0, i + 2 is 2, below the size of 3,
    // and the result is 'A'.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      name += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      // A '%' without two hex digits is taken as it stands.
      name += text[i];
    }
  }
  return name;
}

std::string EncodeHex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    text += kHexDigits[c >> 4];
    text += kHexDigits[c & 0x0F];
  }
  return text;
}

// Nothing is returned for an odd length or a non-hex digit, while empty text gives an empty value.
// Parse relies on that difference: "KEY=" is a record of zero length, "KEY=4" stays a raw line.
std::optional<std::string> DecodeHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = HexValue(text[i]);
    int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// One pass over the text: applications and keys are found through hash
// indexes built on the way, so a large profile parses in linear time.
ProfileDocument ProfileDocument::Parse(std::string_view text) {
  ProfileDocument document;
  // This section has no header, so SectionOf never returns it and Parse makes no records in it.
  document.sections_.push_back(ProfileSection{});  // the lines before the first header
  std::unordered_map<std::string, std::size_t> sectionIndex;
  // Runs parallel to sections_: entry n maps the keys of section n to positions in its lines. The
  // two must grow together, hence the one entry here for the headerless section.
  std::vector<std::unordered_map<std::string, std::size_t>> recordIndex(1);
  std::size_t current = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = Trim(raw);

    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string application = DecodeName(line.substr(1, line.size() - 2));
      // The size before the push is the index the new section will get. A repeated header adds
      // nothing and leads back to the first section, so Format writes both parts under one header.
      auto [found, added] = sectionIndex.try_emplace(application, document.sections_.size());
      if (added) {
        document.sections_.push_back(ProfileSection{true, std::move(application), {}});
        recordIndex.emplace_back();
      }
      current = found->second;
      continue;
    }
    ProfileSection& section = document.sections_[current];
    std::size_t equals = line.find('=');
    if (section.hasHeader && !line.empty() && line.front() != ';' && line.front() != '#' &&
        equals != std::string_view::npos && equals > 0) {
      std::optional<std::string> value = DecodeHex(Trim(line.substr(equals + 1)));
      if (value) {
        std::string key = DecodeName(Trim(line.substr(0, equals)));
        // Stored positions stay valid because Parse only appends lines. With "A=01" and later
        // "A=02", one record remains, at the first line's place with the second line's value.
        auto [found, added] = recordIndex[current].try_emplace(key, section.lines.size());
        if (added) {
          section.lines.push_back(ProfileLine{true, std::move(key), std::move(*value), {}});
        } else {
          section.lines[found->second].value = std::move(*value);  // a later line of the same key wins
        }
        continue;
      }
    }
    // The untrimmed line is kept, without its line end, so indentation survives. Format ends every
    // line with a bare '\n', so CRLF text comes back with LF.
    section.lines.push_back(ProfileLine{false, {}, {}, std::string(raw)});
  }
  return document;
}

std::string ProfileDocument::Format() const {
  std::string text;
  for (const ProfileSection& section : sections_) {
    if (section.hasHeader) {
      // A section with no records is still written if it holds a comment or other non-blank text;
      // one with only blank lines is dropped along with them.
      if (!HasRecords(section) &&
          std::none_of(section.lines.begin(), section.lines.end(),
                       [](const ProfileLine& line) { return !Trim(line.text).empty(); })) {
        continue;  // an application without records no longer exists
      }
      text += '[';
      text += EncodeName(section.application);
      text += "]\n";
    }
    for (const ProfileLine& line : section.lines) {
      if (line.isRecord) {
        text += EncodeName(line.key);
        text += '=';
        text += EncodeHex(line.value);
      } else {
        text += line.text;
      }
      text += '\n';
    }
  }
  return text;
}

ProfileSection* ProfileDocument::SectionOf(std::string_view application) {
  for (ProfileSection& section : sections_) {
    if (section.hasHeader && section.application == application) return &section;
  }
  return nullptr;
}

const ProfileSection* ProfileDocument::SectionOf(std::string_view application) const {
  // The cast only selects the overload above, which modifies nothing, and the result becomes const
  // again on return.
  return const_cast<ProfileDocument*>(this)->SectionOf(application);
}

// The pointer refers into this document, so it must be used or copied before the document changes
// or goes away. Null means no such record; an empty value still gives a pointer.
const std::string* ProfileDocument::Find(std::string_view application, std::string_view key) const {
  const ProfileSection* section = SectionOf(application);
  if (section == nullptr) return nullptr;
  for (const ProfileLine& line : section->lines) {
    if (line.isRecord && line.key == key) return &line.value;
  }
  return nullptr;
}

void ProfileDocument::Set(std::string_view application, std::string_view key,
                          std::string_view value) {
  ProfileSection* section = SectionOf(application);
  if (section == nullptr) {
    sections_.push_back(ProfileSection{true, std::string(application), {}});
    section = &sections_.back();
  }
  if (ProfileLine* existing = RecordIn(*section, key)) {
    existing->value = std::string(value);
    return;
  }
  // New records go after the section's last record, before trailing blank lines.
  auto position = section->lines.end();
  // The walk back stops at a record or at any non-blank text, so a closing comment stays above the
  // new record. In a section of blank lines only, the record goes directly under the header.
  while (position != section->lines.begin() && !std::prev(position)->isRecord &&
         Trim(std::prev(position)->text).empty()) {
    --position;
  }
  section->lines.insert(position, ProfileLine{true, std::string(key), std::string(value), {}});
}

bool ProfileDocument::Erase(std::string_view application, std::string_view key) {
  ProfileSection* section = SectionOf(application);
  if (section == nullptr) return false;
  auto found = std::find_if(section->lines.begin(), section->lines.end(),
                            [&](const ProfileLine& line) { return line.isRecord && line.key == key; });
  if (found == section->lines.end()) return false;
  section->lines.erase(found);
  return true;
}

// Returns false when there is no record to remove, which WriteRecord reports as PMERR_NOT_IN_IDX.
// Comments and blank lines stay in the section.
bool ProfileDocument::EraseApplication(std::string_view application) {
  ProfileSection* section = SectionOf(application);
  if (section == nullptr || !HasRecords(*section)) return false;
  std::erase_if(section->lines, [](const ProfileLine& line) { return line.isRecord; });
  return true;
}

std::vector<std::string> ProfileDocument::Applications() const {
  std::vector<std::string> names;
  for (const ProfileSection& section : sections_) {
    // Skipping sections without records makes an application vanish from the list as soon as its
    // last key is erased, even if its header stays in the text for a comment.
    if (section.hasHeader && HasRecords(section)) names.push_back(section.application);
  }
  return names;
}

std::vector<std::string> ProfileDocument::Keys(std::string_view application) const {
  std::vector<std::string> names;
  if (const ProfileSection* section = SectionOf(application)) {
    for (const ProfileLine& line : section->lines) {
      if (line.isRecord) names.push_back(line.key);
    }
  }
  return names;
}

}  // namespace os2::prf
