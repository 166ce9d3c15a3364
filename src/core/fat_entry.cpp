/*
 * Reads and writes single entries in a FAT held in memory. Both functions have PlaceOf turn the
 * entry number into a byte range and Inside check it before any byte is touched. The 12-bit and
 * 28-bit writes then read the old bytes first, to keep the bits that are not the entry's.
 */
#include "core/fat_entry.h"

#include "core/little_endian.h"

namespace kelvor {
namespace {

// The bytes that hold an entry. 12-bit entries share a byte: an even entry
// is the low 12 bits of its two bytes, an odd one the high 12.
struct EntryPlace {
  std::size_t offset;
  std::size_t length;
};

EntryPlace PlaceOf(FatEntryWidth width, std::uint32_t entry) {
  if (width == FatEntryWidth::Bits16) return {std::size_t{entry} * 2, 2};
  if (width == FatEntryWidth::Bits28) return {std::size_t{entry} * 4, 4};
  // One and a half bytes an entry, rounded down: entry 5 starts at byte 5 + 2 = 7.
  return {std::size_t{entry} + entry / 2, 2};
}

bool Inside(const EntryPlace& place, std::size_t length) {
  // Subtracting after the first test avoids the wrap that adding offset and length could have.
  return place.offset < length && length - place.offset >= place.length;
}

}  // namespace

std::optional<std::uint32_t> ReadFatEntryBytes(const unsigned char* fat, std::size_t length, FatEntryWidth width,
                                               std::uint32_t entry) {
  const EntryPlace place = PlaceOf(width, entry);
  if (fat == nullptr || !Inside(place, length)) return std::nullopt;
  if (width == FatEntryWidth::Bits28) return Le32(fat + place.offset) & kFat32EntryMask;
  const std::uint32_t pair = Le16(fat + place.offset);
  if (width == FatEntryWidth::Bits16) return pair;
  // A pair of 0xABCD gives 0xABC for an odd entry and 0xBCD for an even one.
  return (entry & 1) != 0 ? pair >> 4 : pair & 0x0FFF;
}

bool WriteFatEntryBytes(unsigned char* fat, std::size_t length, FatEntryWidth width, std::uint32_t entry,
                        std::uint32_t value) {
  const EntryPlace place = PlaceOf(width, entry);
  if (fat == nullptr || !Inside(place, length)) return false;
  if (width == FatEntryWidth::Bits28) {
    const std::uint32_t reserved = Le32(fat + place.offset) & ~kFat32EntryMask;
    PutLe32(fat + place.offset, reserved | (value & kFat32EntryMask));
    return true;
  }
  if (width == FatEntryWidth::Bits16) {
    PutLe16(fat + place.offset, static_cast<std::uint16_t>(value));
    return true;
  }
  const std::uint32_t pair = Le16(fat + place.offset);
  // Storing 0x123 over a pair of 0xABCD gives 0x123D for an odd entry and 0xA123 for an even one.
  const std::uint32_t stored = (entry & 1) != 0 ? (pair & 0x000F) | (value & 0x0FFF) << 4
                                                : (pair & 0xF000) | (value & 0x0FFF);
  PutLe16(fat + place.offset, static_cast<std::uint16_t>(stored));
  return true;
}

}  // namespace kelvor
