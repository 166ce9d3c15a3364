// The partition entries of a master or extended boot record: four 16-byte
// entries at offset 446, and the 0xAA55 signature at 510.
#pragma once

#include <cstdint>

namespace os2::media {

inline constexpr int kMbrEntryCount = 4;

// A CHS address as an entry stores it: the head, then the sector in bits 0-5
// with cylinder bits 8-9 in bits 6-7, then cylinder bits 0-7.
struct ChsAddress {
  std::uint32_t cylinder = 0;
  std::uint32_t head = 0;
  std::uint32_t sector = 0;
};

struct MbrEntry {
  std::uint8_t status = 0;  // 0x80 active, 0x00 inactive
  ChsAddress start;
  std::uint8_t type = 0;
  ChsAddress end;
  std::uint32_t first = 0;  // relative, as stored
  std::uint32_t sectors = 0;
};

// Entry 0..3 of a 512-byte boot record.
MbrEntry DecodeMbrEntry(const std::uint8_t* record, int index);

// Bytes 510 and 511 are 0x55, 0xAA.
bool HasBootSignature(const std::uint8_t* record);

}  // namespace os2::media
