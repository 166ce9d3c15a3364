// The media statements: "disk N=PATH[,chs=C/H/S][,bad=LIST][,ro]" and
// "drive L=PATH[,...]", as given by --disk/--drive, a --media file or the
// KELVOR_MEDIA variable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os2/media/geometry.h"

namespace os2::media {

// Sectors first..last (512-byte sectors of the medium), both included.
struct SectorRange {
  std::uint64_t first;
  std::uint64_t last;
};

struct MediaOptions {
  std::optional<Geometry> chs;
  std::vector<SectorRange> bad;
  bool readOnly = false;
};

struct MediaStatement {
  enum class Target { Disk, Drive };
  Target target = Target::Disk;
  int disk = 0;      // 0..3 for a disk
  char letter = 0;   // 'A'..'Z' for a drive
  std::string path;  // empty: no medium (a drive without a diskette, or no disk N)
  MediaOptions options;
};

// Parses one statement. Options follow the path after commas; a path may
// itself hold commas, as long as no word after one of them looks like an
// option ("ro", or NAME=...). From the first such word on, every word must be
// a valid option: an unknown or malformed one, or a chs= geometry beyond the
// rule, is refused with a message that names it.
std::optional<MediaStatement> ParseMediaStatement(std::string_view text, std::string& error);

// Splits a text of statements (one a line, or separated by ';') into
// statements, dropping blank lines and '#' comments.
std::vector<std::string> SplitMediaText(std::string_view text);

}  // namespace os2::media
