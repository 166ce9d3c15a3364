/*
 * Formats one journal record as a fixed-width line, joining number, local time, place and byte
 * count in a bounded buffer and then appending the medium's name. BoxText separately prepares an
 * answer for a message box.
 */
#include "shell/journal_lines.h"

#include <cstdio>
#include <ctime>

namespace kelvor {
namespace {

constexpr std::uint64_t kJournalSectorBytes = 512;

std::string LocalTimeText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  char text[32] = "(time unknown)";
  // Main thread only: the standard library's local time is shared.
  if (const std::tm* local = std::localtime(&time)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

// Each form is padded to 17 characters so that the byte counts line up. Offset 1536 gives "sector
// 3", while 1537 gives "offset 1537".
std::string PlaceText(const KVRJOURNALRECORD& record) {
  char text[48];
  if (record.fsKind == KVRJR_REPLACED) {
    std::snprintf(text, sizeof text, "%-17s", "whole file");
  } else if (record.ullOffset % kJournalSectorBytes == 0) {
    std::snprintf(text, sizeof text, "sector %-10llu",
                  static_cast<unsigned long long>(record.ullOffset / kJournalSectorBytes));
  } else {
    std::snprintf(text, sizeof text, "offset %-10llu", static_cast<unsigned long long>(record.ullOffset));
  }
  return text;
}

}  // namespace

std::string JournalLine(const KVRJOURNALRECORD& record) {
  char head[96];
  std::snprintf(head, sizeof head, "%6llu  %s  %s %8lu bytes  ", static_cast<unsigned long long>(record.ullNumber),
                LocalTimeText(record.llTime).c_str(), PlaceText(record).c_str(),
                static_cast<unsigned long>(record.cbWritten));
  // The name may fill szMedium with no terminator, so the whole array is taken and then cut at the
  // first NUL, if there is one.
  std::string medium(record.szMedium, sizeof record.szMedium);
  medium.resize(medium.find('\0') == std::string::npos ? medium.size() : medium.find('\0'));
  return head + medium;
}

std::string BoxText(const char* text) {
  std::string box = text != nullptr ? text : "";
  // Only ASCII a to z is changed; a null or empty text gives an empty string.
  if (!box.empty() && box[0] >= 'a' && box[0] <= 'z') box[0] = static_cast<char>(box[0] - 'a' + 'A');
  return box;
}

}  // namespace kelvor
