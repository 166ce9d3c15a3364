// The time stamp of an HPFS superblock (the last check of the volume) and its
// texts: the 24-character date text with its newline, in local time and in
// UTC. The field is read from the sector's bytes; the signature is not checked.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "os2.h"

namespace kelvor {

// The superblock is this sector of the volume (add the hidden sectors).
inline constexpr ULONG kHpfsSuperblockSector = 16;
// Where the time stamp lies in it.
inline constexpr std::size_t kHpfsTimeOffset = 40;

// The 32-bit little-endian value at offset 40 of a sector image of `length`
// bytes (0 when the image is shorter).
std::uint32_t HpfsTimeStamp(const unsigned char* sector, std::size_t length);

// "Thu Jan  1 00:00:00 1970\n": weekday, month, the day in two places with a
// leading blank, the time and the four-digit year, then the newline. Fields
// out of their ranges are written as "???".
std::string DateText(const std::tm& time);

// The two texts of a time stamp (seconds since 1970-01-01 00:00:00 UTC):
// local time as the system's time-zone setting (TZ) gives it, and UTC.
std::string LocalDateText(std::uint32_t stamp);
std::string UtcDateText(std::uint32_t stamp);

// KELVOR: the time stamp of the drive's superblock in message 4, after the
// volume is opened at that sector. KELVOR16 has none.
void ShowHpfsDates();

}  // namespace kelvor
