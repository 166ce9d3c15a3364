/*
 * Reads and writes single FAT12 and FAT16 entries in a FAT image held in memory. Reader and writer
 * share one offset calculation and one bounds check, and both refuse a null image or an entry
 * whose two bytes do not lie wholly inside it.
 */
#include "fat/fat_entry.h"

#include "disk/little_endian.h"

namespace kelvor {
namespace {

// The first of the two bytes that hold the entry: an even 12-bit entry the
// low 12 bits of the pair, an odd one the high 12.
std::size_t OffsetOf(FatEntryWidth width, std::uint32_t entry) {
  // In 12-bit form entry 2 starts at byte 3 and entry 3 at byte 4, so the two share byte 4.
  return width == FatEntryWidth::Bits16 ? std::size_t{entry} * 2 : std::size_t{entry} + entry / 2;
}

// The first comparison keeps the unsigned subtraction from wrapping.
bool Inside(std::size_t offset, std::size_t length) { return offset < length && length - offset >= 2; }

}  // namespace

std::optional<std::uint32_t> ReadFatEntryBytes(const unsigned char* fat, std::size_t length, FatEntryWidth width,
                                               std::uint32_t entry) {
  const std::size_t offset = OffsetOf(width, entry);
  if (fat == nullptr || !Inside(offset, length)) return std::nullopt;
  const std::uint32_t pair = Le16(fat + offset);
  if (width == FatEntryWidth::Bits16) return pair;
  return (entry & 1) != 0 ? pair >> 4 : pair & 0x0FFF;
}

bool WriteFatEntryBytes(unsigned char* fat, std::size_t length, FatEntryWidth width, std::uint32_t entry,
                        std::uint32_t value) {
  const std::size_t offset = OffsetOf(width, entry);
  if (fat == nullptr || !Inside(offset, length)) return false;
  if (width == FatEntryWidth::Bits16) {
    PutLe16(fat + offset, static_cast<std::uint16_t>(value));
    return true;
  }
  // The neighbour's four bits are kept: with 0xABCD in the pair, storing 0x123 gives 0x123D for an
  // odd entry and 0xA123 for an even one.
  const std::uint32_t pair = Le16(fat + offset);
  const std::uint32_t stored = (entry & 1) != 0 ? (pair & 0x000F) | (value & 0x0FFF) << 4
                                                : (pair & 0xF000) | (value & 0x0FFF);
  PutLe16(fat + offset, static_cast<std::uint16_t>(stored));
  return true;
}

}  // namespace kelvor
