// The BIOS parameter block of a boot sector as stored: the DOS 3.31 fields
// at offsets 11-35 (NTFS keeps the first of them too) and the FAT32
// extension at 36-47. Nothing is checked here; ParseFatBootSector judges it.
#pragma once

#include <cstdint>

namespace os2::media {

struct BootParameterBlock {
  std::uint16_t bytesPerSector = 0;
  std::uint8_t sectorsPerCluster = 0;
  std::uint16_t reservedSectors = 0;
  std::uint8_t fats = 0;
  std::uint16_t rootEntries = 0;
  std::uint16_t totalSectors16 = 0;
  std::uint8_t media = 0;
  std::uint16_t sectorsPerFat16 = 0;  // 0 on FAT32
  std::uint16_t sectorsPerTrack = 0;
  std::uint16_t heads = 0;
  std::uint32_t hiddenSectors = 0;
  std::uint32_t totalSectors32 = 0;
  std::uint32_t sectorsPerFat32 = 0;  // FAT32 only
  std::uint32_t rootCluster = 0;      // FAT32 only
};

// The block of a boot sector of at least 48 bytes.
BootParameterBlock DecodeBootParameterBlock(const std::uint8_t* sector);

}  // namespace os2::media
