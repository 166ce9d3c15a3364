// What a volume holds: which file system, and for FAT the layout its boot
// sector describes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "os2.h"

namespace os2::media {

class Medium;

// The bytes of one volume on its medium.
struct VolumeSpan {
  const Medium* medium = nullptr;
  std::uint64_t firstByte = 0;
  std::uint64_t bytes = 0;
  // Volume-relative read; 27 beyond the volume's end.
  APIRET Read(std::uint64_t offset, void* buffer, std::size_t length) const;
};

enum class FileSystemKind { None, Fat12, Fat16, Fat32, Hpfs, Ntfs, ExFat, Ext2, Ext3, Ext4, Btrfs, Xfs, Jfs, Iso9660 };

// The file-system driver name DosQueryFSAttach reports, upper case.
const char* FileSystemDriverName(FileSystemKind kind);
bool IsFat(FileSystemKind kind);

struct FatLayout {
  int bits = 12;
  std::uint32_t bytesPerSector = 512;
  std::uint32_t sectorsPerCluster = 1;
  std::uint32_t reservedSectors = 1;
  std::uint32_t fats = 2;
  std::uint32_t rootEntries = 0;
  std::uint32_t totalSectors = 0;
  std::uint32_t sectorsPerFat = 0;
  std::uint32_t rootDirectorySector = 0;  // volume-relative, in file-system sectors
  std::uint32_t rootDirectorySectors = 0;
  std::uint32_t firstDataSector = 0;
  std::uint32_t clusterCount = 0;
  std::uint32_t rootCluster = 0;  // FAT32
};

// The layout of a FAT boot sector, when its parameter block is usable: a
// jump instruction, a power-of-two sector size from 128 to 4096 and cluster
// size up to 128 sectors, at least one reserved sector and one FAT, and a
// data area inside the volume. Sectors per track and heads are not needed
// for the layout and may be zero. A FAT32 block (no root entries, 0 as its
// 16-bit sectors per FAT) is usable with 65525 to 0x0FFFFFF5 clusters, a FAT
// with an entry for each and a root directory cluster among them.
std::optional<FatLayout> ParseFatBootSector(const std::uint8_t* sector);

// A boot sector that claims FAT32: a jump instruction, no root entries and 0
// as its 16-bit sectors per FAT, whether or not its other fields hold up.
bool ClaimsFat32(const std::uint8_t* sector);

// A FAT, NTFS, exFAT or HPFS boot sector (as opposed to a partition table).
bool LooksLikeVolumeBootSector(const std::uint8_t* sector);

struct VolumeProbe {
  FileSystemKind kind = FileSystemKind::None;
  std::array<std::uint8_t, 512> bootSector{};
  std::optional<FatLayout> fat;
};

// Reads the volume's boot sector and the signatures of the file systems
// above; a boot sector that only claims FAT32 (and is none of the others) is
// FAT32 without a layout. Fails only when the boot sector cannot be read.
APIRET ProbeVolume(const VolumeSpan& volume, VolumeProbe& probe);

struct VolumeLabel {
  std::string text;  // code page bytes, trailing blanks removed
  std::uint16_t date = 0;  // FAT date and time of the label entry
  std::uint16_t time = 0;
};

// The label from the root directory's label entry, else from the boot sector
// (ext2/3/4: the superblock's volume name). nullopt: the volume has none.
std::optional<VolumeLabel> ReadVolumeLabel(const VolumeSpan& volume, const VolumeProbe& probe);

struct Allocation {
  std::uint32_t sectorsPerUnit = 1;
  std::uint32_t units = 0;
  std::uint32_t freeUnits = 0;
  std::uint32_t bytesPerSector = 512;
};

// FAT: clusters, and the free ones counted in the first FAT. ext2/3/4: blocks
// from the superblock. Other file systems: their size in sectors, with no
// free space claimed.
APIRET ReadAllocation(const VolumeSpan& volume, const VolumeProbe& probe, Allocation& allocation);

}  // namespace os2::media
