// The text of a profile file and what it holds.
//
//   [APPLICATION]
//   KEY=4B454C564F5200
//
// Each record is a line "key=HEX": the raw bytes of the record in upper-case
// hexadecimal (a string record includes its terminating NUL, as PM stores it).
// Application and key names are CP850 bytes; a byte outside '!'..'~', and any
// of "%=[];#", is written %XX so that every name survives the round trip.
// Lines that are not records (comments, blank lines, damaged lines) are kept
// where they were when the file is rewritten, and are otherwise ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::prf {

struct ProfileLine {
  bool isRecord = false;
  std::string key;    // a record's key (decoded)
  std::string value;  // a record's raw bytes
  std::string text;   // a line that is not a record, as it was read
};

struct ProfileSection {
  bool hasHeader = false;   // false only for the lines before the first header
  std::string application;  // decoded
  std::vector<ProfileLine> lines;
};

class ProfileDocument {
 public:
  static ProfileDocument Parse(std::string_view text);
  std::string Format() const;

  const std::string* Find(std::string_view application, std::string_view key) const;
  void Set(std::string_view application, std::string_view key, std::string_view value);
  // False when there was nothing to delete.
  bool Erase(std::string_view application, std::string_view key);
  bool EraseApplication(std::string_view application);

  // Applications that hold at least one record, and the keys of one, in file order.
  std::vector<std::string> Applications() const;
  std::vector<std::string> Keys(std::string_view application) const;

 private:
  ProfileSection* SectionOf(std::string_view application);
  const ProfileSection* SectionOf(std::string_view application) const;

  std::vector<ProfileSection> sections_;
};

// Name and hexadecimal codings of the file (exposed for the tests).
std::string EncodeName(std::string_view name);
std::string DecodeName(std::string_view text);
std::string EncodeHex(std::string_view bytes);
std::optional<std::string> DecodeHex(std::string_view text);

}  // namespace os2::prf
