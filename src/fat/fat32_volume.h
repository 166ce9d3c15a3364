// A volume whose file-system driver is named FAT32: its boot sector and
// FSInfo sector read into the editor's FAT32 facts, and the warning for a
// volume that only claims FAT32.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/fat32_boot_sector.h"
#include "os2.h"

namespace kelvor {

// Reads the boot sector and, when the boot sector names one in the reserved
// area, the FSInfo sector of the drive in driveSpec into fatVolume.fat32,
// using the parameter block in hand. The facts are cleared first; they stay
// unread when the driver is not named FAT32, in non-DOS mode, or when the
// boot sector cannot be read.
void ReadFat32Facts();

// The facts hold a claim of FAT32 that does not hold up.
bool HasRefusedFat32Claim();

// Warns that the volume is opened sector by sector, naming the field that
// breaks its claim. Nothing when there is no refused claim.
void WarnOfRefusedFat32Claim(HWND owner);

// The disk-absolute sector of the FSInfo (IDM_FSINFO_SECTOR) or backup boot
// sector (IDM_BACKUP_BOOT_SECTOR) of the volume being edited, when it is a
// FAT32 volume whose reserved area holds that sector; else nullopt.
std::optional<ULONG> Fat32LandmarkSector(USHORT command);
// Enables the two FAT32 landmarks when the volume being edited has them, and
// disables them otherwise.
void ApplyFat32Landmarks();

// The 28-bit entry of `cluster` in the FAT a FAT32 volume uses (the first,
// or the active one when mirroring is off), through the bounded cache, which
// takes the volume's shape when its facts were read. nullopt when the
// volume is not FAT32, or the entry lies past the FAT or cannot be read.
std::optional<std::uint32_t> ReadFat32Entry(std::uint32_t cluster);

// Sectors [first, first + count) of the FAT a FAT32 volume uses (the first,
// or the active one when mirroring is off), read by position through
// `handle` in one request; the whole sectors read (none past the FAT).
std::uint32_t ReadFat32FatSectors(HFILE handle, const BIOSPARAMETERBLOCK& bpb, const Fat32BootSector& boot,
                                  std::uint32_t first, std::uint32_t count, unsigned char* into);

// The entries of a FAT32 volume's FAT read in runs through `handle` (a
// Fat32EntryRunReader): the sectors that hold clusters first .. first +
// count - 1 in one request, fewer entries where a sector cannot be read.
class Fat32FatRuns {
 public:
  Fat32FatRuns(HFILE handle, const BIOSPARAMETERBLOCK& bpb, const Fat32BootSector& boot)
      : handle_(handle), bpb_(bpb), boot_(boot) {}
  std::uint32_t operator()(std::uint32_t first, std::uint32_t count, std::uint32_t* into);

 private:
  HFILE handle_;
  BIOSPARAMETERBLOCK bpb_;
  Fat32BootSector boot_;
  std::vector<unsigned char> sectorBytes_;
};

// The volume being edited is a FAT32 volume whose facts were read from it,
// whose FAT can be read through the cache and whose sectors fit the buffers.
bool EditingFat32Volume();
// The first sector (disk-absolute) of `cluster` of that volume, held at
// 0xFFFFFFFF past 32 bits.
ULONG Fat32SectorOf(std::uint32_t cluster);
// The cluster holding disk-absolute `sector`; 0 outside the data area.
std::uint32_t Fat32ClusterOf(ULONG sector);
// After a write of disk-absolute `sector`: when it lies in a FAT of the
// FAT32 volume being edited, the cache forgets what it read, so that the
// next moves read the FAT as written. FSInfo's counts are not touched.
void ForgetWrittenFat32FatSector(ULONG sector);
// The first cluster (2 or more) whose entry links to `cluster`, or 0; the
// FAT is read in runs, as far as that cluster.
std::uint32_t FindPreviousFat32Cluster(std::uint32_t cluster);

}  // namespace kelvor
