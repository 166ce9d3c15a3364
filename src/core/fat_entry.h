// The entries of a file allocation table as bytes: 12-bit entries (two in
// three bytes), 16-bit ones, and FAT32's 28-bit entries stored in 32 bits
// whose top four bits are reserved: ignored on reading, kept on writing.
//
// Pure functions over the bytes of a FAT (or of its copy), so that they can
// be tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelvor {

enum class FatEntryWidth { Bits12, Bits16, Bits28 };

// The width of a FAT with 16-bit entries or not.
constexpr FatEntryWidth FatEntryWidthOf(bool fat16) { return fat16 ? FatEntryWidth::Bits16 : FatEntryWidth::Bits12; }

// The 28-bit entries that end a chain (0x0FFFFFF8 and above) and mark a bad
// cluster (0x0FFFFFF7), of a value as ReadFatEntryBytes gives it.
inline constexpr std::uint32_t kFat32EntryMask = 0x0FFFFFFF;
inline constexpr std::uint32_t kFat32BadCluster = 0x0FFFFFF7;
constexpr bool IsFat32EndOfChain(std::uint32_t entry) { return (entry & kFat32EntryMask) >= 0x0FFFFFF8; }
constexpr bool IsFat32BadCluster(std::uint32_t entry) { return (entry & kFat32EntryMask) == kFat32BadCluster; }

// Entry `entry` of the `length` bytes of a FAT; nullopt when its bytes do not
// all lie inside them.
std::optional<std::uint32_t> ReadFatEntryBytes(const unsigned char* fat, std::size_t length, FatEntryWidth width,
                                               std::uint32_t entry);

// Stores `value` (the bits the width holds) as entry `entry`; the bits of its
// neighbours in a shared byte, and the top four bits of a 28-bit entry, stay. False, and nothing written, when the
// entry's bytes do not all lie inside the FAT.
bool WriteFatEntryBytes(unsigned char* fat, std::size_t length, FatEntryWidth width, std::uint32_t entry,
                        std::uint32_t value);

}  // namespace kelvor
