#include "os2/media/fat_entry.h"

#include <cstring>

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
  return Le32(bytes) & kFat32EntryBits;
}

std::uint32_t CountFreeFat32Entries(const std::uint8_t* bytes, std::size_t entries) {
  // The mask in the bytes' own order (FF FF FF 0F), read as the entries are,
  // so that each entry is one load and one test whatever the host's order.
  static constexpr std::uint8_t kMaskBytes[4] = {0xFF, 0xFF, 0xFF, 0x0F};
  std::uint32_t mask = 0;
  std::memcpy(&mask, kMaskBytes, sizeof mask);
  std::uint32_t free = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes + 4 * i, sizeof word);
    free += (word & mask) == 0 ? 1u : 0u;
  }
  return free;
}

}  // namespace os2::media
