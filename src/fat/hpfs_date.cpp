/*
 * Takes the 32-bit time stamp out of a superblock image and turns it into date text of a fixed
 * layout. The local and UTC versions share one helper and differ only in the standard conversion
 * it calls before DateText.
 */
#include "fat/hpfs_date.h"

#include <cstdio>

#include "core/little_endian.h"

namespace kelvor {
namespace {

constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Converted(std::uint32_t stamp, bool local) {
  const std::time_t seconds = static_cast<std::time_t>(stamp);
  // The program's window thread is the only caller: the shared result of
  // the standard conversions is copied at once.
  const std::tm* converted = local ? std::localtime(&seconds) : std::gmtime(&seconds);
  // Has the same 24 characters and newline as a converted date.
  if (converted == nullptr) return "??? ??? ?? ??:??:?? ????\n";
  return DateText(*converted);
}

}  // namespace

std::uint32_t HpfsTimeStamp(const unsigned char* sector, std::size_t length) {
  // The image needs at least 44 bytes. A result of 0 can also be a stored zero.
  if (sector == nullptr || length < kHpfsTimeOffset + 4) return 0;
  return Le32(sector + kHpfsTimeOffset);
}

std::string DateText(const std::tm& time) {
  // The range tests keep a bad field from indexing outside the name tables.
  const char* weekday = time.tm_wday >= 0 && time.tm_wday < 7 ? kWeekdays[time.tm_wday] : "???";
  const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? kMonths[time.tm_mon] : "???";
  char text[64];
  // The remainders keep large values from widening their columns. tm_year counts from 1900, so 124
  // is written as 2024.
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %4d\n", weekday, month, time.tm_mday % 100,
                time.tm_hour % 100, time.tm_min % 100, time.tm_sec % 100, (time.tm_year + 1900) % 10000);
  return text;
}

std::string LocalDateText(std::uint32_t stamp) { return Converted(stamp, true); }
std::string UtcDateText(std::uint32_t stamp) { return Converted(stamp, false); }

}  // namespace kelvor
