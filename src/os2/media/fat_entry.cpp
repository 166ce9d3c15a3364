#include "os2/media/fat_entry.h"

#include "os2/internal/little_endian.h"

namespace os2::media {

FatEntryPlace PlaceOfFatEntry(int bits, std::uint64_t entry) {
  if (bits == 12) return {entry * 3 / 2, 2};
  if (bits == 16) return {entry * 2, 2};
  return {entry * 4, 4};
}

std::uint32_t DecodeFatEntry(int bits, std::uint64_t entry, const std::uint8_t* bytes) {
  if (bits == 12) {
    // An even entry: the low 12 bits of the pair; an odd one: the high 12.
    const std::uint32_t pair = Le16(bytes);
    return (entry & 1) != 0 ? pair >> 4 : pair & 0xFFF;
  }
  if (bits == 16) return Le16(bytes);
  return Le32(bytes) & 0x0FFFFFFF;
}

}  // namespace os2::media
