// The entries of a file allocation table as bytes: 12-bit entries (two in
// three bytes) and 16-bit ones. A 28-bit FAT32 entry is one more width here.
//
// Pure functions over the bytes of a FAT (or of its copy), so that they can
// be tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelvor {

enum class FatEntryWidth { Bits12, Bits16 };

// The width of a FAT with 16-bit entries or not.
constexpr FatEntryWidth FatEntryWidthOf(bool fat16) { return fat16 ? FatEntryWidth::Bits16 : FatEntryWidth::Bits12; }

// Entry `entry` of the `length` bytes of a FAT; nullopt when its bytes do not
// all lie inside them.
std::optional<std::uint32_t> ReadFatEntryBytes(const unsigned char* fat, std::size_t length, FatEntryWidth width,
                                               std::uint32_t entry);

// Stores `value` (the bits the width holds) as entry `entry`; the bits of its
// neighbours in a shared byte stay. False, and nothing written, when the
// entry's bytes do not all lie inside the FAT.
bool WriteFatEntryBytes(unsigned char* fat, std::size_t length, FatEntryWidth width, std::uint32_t entry,
                        std::uint32_t value);

}  // namespace kelvor
