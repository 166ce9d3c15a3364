// One 32-byte entry of a FAT directory, its fields as stored.
#pragma once

#include <cstdint>

namespace os2::media {

inline constexpr std::uint32_t kDirectoryEntryBytes = 32;

inline constexpr std::uint8_t kEndOfDirectory = 0x00;  // first name byte: no entries follow
inline constexpr std::uint8_t kDeletedEntry = 0xE5;    // first name byte: a free entry
inline constexpr std::uint8_t kLongNameAttributes = 0x0F;
inline constexpr std::uint8_t kVolumeLabelAttribute = 0x08;
inline constexpr std::uint8_t kDirectoryAttribute = 0x10;

struct FatDirectoryEntry {
  std::uint8_t name[11] = {};  // 8 + 3 bytes, blank-padded
  std::uint8_t attributes = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t firstCluster = 0;  // the FAT32 high word (offset 20) with the low one (26)
  std::uint32_t size = 0;
};

FatDirectoryEntry DecodeFatDirectoryEntry(const std::uint8_t* entry);

}  // namespace os2::media
