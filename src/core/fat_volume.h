// FatVolumeInfo: what KELVOR knows of the FAT volume being edited, and the
// layout arithmetic over it.
//
// Every function here works on the record and on the bytes of the FAT copy
// only; the reads that fill them are made by the disk part. Sector numbers
// are disk-absolute: they include the volume's hidden sectors. Cluster
// numbers are 16 bits; the first data cluster is 2.
#pragma once

#include <cstdint>
#include <vector>

#include "core/fat32_boot_sector.h"
#include "core/fat_sector_cache.h"
#include "os2.h"

namespace kelvor {

// The largest FAT copy that is held in memory (bytes).
inline constexpr ULONG kFatCopyLimit = 131072;

// What the boot sector and the FSInfo sector of a volume whose driver is
// named FAT32 hold, read when that volume is opened or surveyed.
struct Fat32Facts {
  char drive = 0;       // the letter of the volume they were read from
  BOOL read = 0;        // 1 when the boot sector below is the volume's
  Fat32BootSector boot;
  BOOL fsInfoRead = 0;  // 1 when the FSInfo sector below was read
  FsInfo fsInfo;
};

struct FatVolumeInfo;
// The facts were read from drive `drive` and make it a FAT32 volume.
bool HoldsFat32Facts(const FatVolumeInfo& volume, char drive);

struct FatVolumeInfo {
  BIOSPARAMETERBLOCK bpb = {};     // of the medium now in the drive (category 8, 0x63)
  FSALLOCATE allocation = {};      // DosQueryFSInfo level 1; cUnit is the cluster count
  char allocationDrive = 0;        // the drive `allocation` was read from; 0 when none
  std::vector<unsigned char> copy; // the first FAT exactly as on disk
  BOOL loaded = 0;                 // 1 while the copy exists
  BOOL fat16 = 0;                  // 1 for 16-bit entries; kept while no copy is held
  BOOL copyRefused = 0;            // warning 49 was given: no copy is tried again
  Fat32Facts fat32;                // of a volume whose driver is named FAT32
  // A FAT32 volume's FAT, read on demand: no copy of it is held.
  FatSectorCache fat32Cache;
};

// The FAT fields of the block can be used for the arithmetic below: bytes
// per sector, sectors per cluster, sectors per FAT and the number of FATs are
// not 0. A volume whose block fails this is handled as not FAT.
bool FatFieldsUsable(const BIOSPARAMETERBLOCK& bpb);

// The size of the FAT copy: sectors per FAT x bytes per sector.
ULONG FatCopySize(const BIOSPARAMETERBLOCK& bpb);

// The width of the entries: more than 4084 clusters means 16 bits.
constexpr bool HasFat16Entries(ULONG clusterCount) { return clusterCount > 4084; }
// The 16-bit-FAT flag.
inline bool IsFat16(const FatVolumeInfo& volume) { return volume.fat16 != 0; }
// A FAT entry that ends a chain: above 0xFFF7 (16 bits) or 0xFF7 (12 bits).
constexpr bool IsEndOfChain(USHORT entry, bool fat16) { return fat16 ? entry > 0xFFF7 : entry > 0x0FF7; }

// Makes the copy: `size` zero bytes, the loaded flag, and the entry width
// from the allocation record's cluster count. Returns false (nothing held)
// when the memory cannot be had.
bool MakeFatCopy(FatVolumeInfo& volume, ULONG size);
// Frees the copy and clears the loaded and refused flags; the 16-bit flag
// stays.
void ReleaseFatCopy(FatVolumeInfo& volume);

// FAT entry n from the copy. An entry whose bytes lie (even partly) past
// the end of the copy, or any entry while no copy is held, reads as an end
// of chain (0xFFFF, or 0xFFF for 12-bit entries).
USHORT ReadFatEntry(const FatVolumeInfo& volume, USHORT cluster);
// The first cluster i below the cluster count whose entry is `cluster`, or 0.
USHORT FindPreviousCluster(const FatVolumeInfo& volume, USHORT cluster);

// The landmarks (disk-absolute sectors).
ULONG BootSectorOf(const BIOSPARAMETERBLOCK& bpb);
ULONG FirstFatSector(const BIOSPARAMETERBLOCK& bpb);
ULONG SecondFatSector(const BIOSPARAMETERBLOCK& bpb);  // meaningful when the volume has 2 FATs
ULONG RootDirectorySector(const BIOSPARAMETERBLOCK& bpb);
// Root entries x 32 / bytes per sector, the remainder dropped (0 without a
// sector size).
ULONG RootDirectorySectors(const BIOSPARAMETERBLOCK& bpb);
ULONG FirstDataSector(const BIOSPARAMETERBLOCK& bpb);

// The first sector of a cluster (callers pass 2 or more). A result beyond
// 32 bits is held at 0xFFFFFFFF, which no volume reaches.
ULONG ClusterToSector(const BIOSPARAMETERBLOCK& bpb, USHORT cluster);
// The cluster holding a sector; 0 before the first data sector, and 0 when
// the block has no sectors per cluster.
USHORT SectorToCluster(const BIOSPARAMETERBLOCK& bpb, ULONG sector);

// The sectors in the volume: the 16-bit total when it is not 0, else the
// 32-bit one.
ULONG VolumeSizeOf(const BIOSPARAMETERBLOCK& bpb);

}  // namespace kelvor
