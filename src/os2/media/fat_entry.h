// The entries of a file allocation table: 12 bits (two entries in three
// bytes), 16 bits, or 32 bits of which the low 28 count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2::media {

// The bits of a 32-bit FAT entry that count; the top four are reserved.
inline constexpr std::uint32_t kFat32EntryBits = 0x0FFFFFFF;

// The bytes that hold entry `entry` of a FAT of `bits` (12, 16 or 32): from
// `offset` of the FAT on, `length` of them.
struct FatEntryPlace {
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
};
FatEntryPlace PlaceOfFatEntry(int bits, std::uint64_t entry);

// The value of the entry from its bytes (those PlaceOfFatEntry names).
std::uint32_t DecodeFatEntry(int bits, std::uint64_t entry, const std::uint8_t* bytes);

// The free entries (28 bits of zero, whatever the top four) among `entries`
// 32-bit entries that start at `bytes`; the bytes need not be aligned.
std::uint32_t CountFreeFat32Entries(const std::uint8_t* bytes, std::size_t entries);

}  // namespace os2::media
