// The FAT32 part of a boot sector and its FSInfo sector, as bytes.
//
// A boot sector claims FAT32 when its jump instruction is there and both its
// root-entry count and its 16-bit sectors per FAT are 0. It is FAT32 when the
// claim holds up: usable sizes, a FAT inside the volume with room for every
// cluster, 65525 clusters or more, and a root directory cluster among them.
// Pure functions over the bytes, tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvor {

// The boot sector bytes the decoder needs (the parameter block and its FAT32
// extension).
inline constexpr std::size_t kFat32BootBytes = 90;
// The fewest clusters of a FAT32 volume; fewer are FAT12 or FAT16.
inline constexpr std::uint32_t kFat32MinimumClusters = 65525;
// The most clusters 28-bit entries can number (2 .. 0x0FFFFFF6).
inline constexpr std::uint32_t kFat32MaximumClusters = 0x0FFFFFF5;

// The field that makes a FAT32 claim fail.
enum class Fat32Field {
  None,
  BytesPerSector,
  SectorsPerCluster,
  ReservedSectors,
  NumberOfFats,
  TotalSectors,
  SectorsPerFat,
  ClusterCount,
  RootCluster,
};

// The field's name as the warning shows it.
const char* Fat32FieldName(Fat32Field field);

struct Fat32BootSector {
  bool claimed = false;              // the claim of FAT32 above
  Fat32Field fault = Fat32Field::None;  // the first field that fails, for a claim
  std::uint32_t bytesPerSector = 0;
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fats = 0;
  std::uint32_t totalSectors = 0;   // the 16-bit total when not 0, else the 32-bit one
  std::uint32_t sectorsPerFat = 0;  // the 32-bit count
  std::uint16_t extendedFlags = 0;  // active FAT (bits 0-3), mirroring off (bit 7)
  std::uint16_t version = 0;
  std::uint32_t rootCluster = 0;
  std::uint16_t fsInfoSector = 0;      // volume-relative; 0 or 0xFFFF: none
  std::uint16_t backupBootSector = 0;  // volume-relative; 0 or 0xFFFF: none
  std::uint32_t firstDataSector = 0;   // volume-relative, valid without a fault
  std::uint32_t clusterCount = 0;      // valid without a fault
};

// A claim whose fields all hold up.
inline bool IsFat32(const Fat32BootSector& boot) { return boot.claimed && boot.fault == Fat32Field::None; }

// The FAT32 view of the first `length` bytes of a boot sector. Fewer than
// kFat32BootBytes bytes claim nothing.
Fat32BootSector DecodeFat32BootSector(const unsigned char* sector, std::size_t length);

// The FAT mirroring bits: with bit 7 set only the active FAT (bits 0-3) is
// kept, else every FAT mirrors the first.
inline bool FatMirroringOff(std::uint16_t extendedFlags) { return (extendedFlags & 0x80) != 0; }
inline unsigned ActiveFat(std::uint16_t extendedFlags) { return extendedFlags & 0x0F; }

// A sector number of the reserved area that names a sector (0 and 0xFFFF
// name none) inside it.
inline bool NamesReservedSector(std::uint16_t sector, std::uint32_t reservedSectors) {
  return sector != 0 && sector != 0xFFFF && sector < reservedSectors;
}

// The first sector of `cluster` (2 or more) of a FAT32 volume whose boot
// sector is disk-absolute sector `hidden`; held at 0xFFFFFFFF past 32 bits.
std::uint32_t Fat32ClusterToSector(const Fat32BootSector& boot, std::uint32_t hidden, std::uint32_t cluster);
// The cluster holding disk-absolute `sector`: 0 before the data area or past
// the last cluster, or for a boot sector with a fault.
std::uint32_t Fat32SectorToCluster(const Fat32BootSector& boot, std::uint32_t hidden, std::uint32_t sector);

// The free-cluster count and next-free hint of a FSInfo sector.
inline constexpr std::size_t kFsInfoBytes = 512;
inline constexpr std::uint32_t kFsInfoUnknown = 0xFFFFFFFF;

struct FsInfo {
  bool signaturesGood = false;  // the lead, structure and trail signatures
  std::uint32_t freeClusters = kFsInfoUnknown;
  std::uint32_t nextFree = kFsInfoUnknown;
};

// The FSInfo view of the first `length` bytes of a sector; fewer than
// kFsInfoBytes give bad signatures and unknown counts.
FsInfo DecodeFsInfo(const unsigned char* sector, std::size_t length);

}  // namespace kelvor
