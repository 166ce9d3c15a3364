// The media statements of --disk, --drive, --media files and KELVOR_MEDIA.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "os2/media/media_statement.h"

// Splits the input into lines and parses each alone, so a refused line doesn't stop those after
// it. A line must give either a statement within its limits or a reason.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : os2::media::SplitMediaText(text)) {
    // Empty again for each line, or an earlier reason would hide a silent refusal.
    std::string error;
    const auto statement = os2::media::ParseMediaStatement(line, error);
    if (statement) {
      if (statement->target == os2::media::MediaStatement::Target::Disk &&
          (statement->disk < 0 || statement->disk > 3))
        __builtin_trap();
      // A range of one sector has first equal to last.
      for (const os2::media::SectorRange& range : statement->options.bad) {
        if (range.first > range.last) __builtin_trap();
      }
    } else if (error.empty()) {
      __builtin_trap();  // a refusal always says why
    }
  }
  return 0;
}
