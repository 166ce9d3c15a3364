/*
 * Keeps the in-memory copy of a FAT12/16 volume's first FAT and computes where the parts of the
 * volume lie. MakeFatCopy provides only zero bytes, which the caller fills before ReadFatEntry and
 * FindPreviousCluster give real answers. The sector functions depend on the parameter block alone:
 * they add in 64 bits and hold the result at 32, so an absurd block gives a huge sector number
 * rather than a small, wrapped one.
 */
#include "core/fat_volume.h"

#include <new>
#include <optional>

#include "core/fat_entry.h"

namespace kelvor {
namespace {

constexpr ULONG kAllOnes = 0xFFFFFFFF;

ULONG Held32(std::uint64_t value) { return value > kAllOnes ? kAllOnes : static_cast<ULONG>(value); }

// Hidden + reserved + FATs x sectors per FAT + root-directory sectors, in
// 64 bits.
std::uint64_t DataStart(const BIOSPARAMETERBLOCK& bpb) {
  return std::uint64_t{bpb.cHiddenSectors} + bpb.usReservedSectors +
         std::uint64_t{bpb.cFATs} * bpb.usSectorsPerFAT + RootDirectorySectors(bpb);
}

}  // namespace

bool FatFieldsUsable(const BIOSPARAMETERBLOCK& bpb) {
  return bpb.usBytesPerSector != 0 && bpb.bSectorsPerCluster != 0 && bpb.usSectorsPerFAT != 0 && bpb.cFATs != 0;
}

ULONG FatCopySize(const BIOSPARAMETERBLOCK& bpb) {
  return static_cast<ULONG>(bpb.usSectorsPerFAT) * bpb.usBytesPerSector;
}

// The allocation record must be current before this call, as the entry width comes from its
// cluster count. The old copy goes first, so the two are not in memory together, and a failure
// leaves none; the refused flag is cleared either way.
bool MakeFatCopy(FatVolumeInfo& volume, ULONG size) {
  ReleaseFatCopy(volume);
  std::vector<unsigned char> copy;
  try {
    copy.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  volume.copy.swap(copy);
  volume.loaded = 1;
  volume.fat16 = HasFat16Entries(volume.allocation.cUnit) ? 1 : 0;
  return true;
}

void ReleaseFatCopy(FatVolumeInfo& volume) {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<unsigned char>().swap(volume.copy);
  volume.loaded = 0;
  volume.copyRefused = 0;
}

USHORT ReadFatEntry(const FatVolumeInfo& volume, USHORT cluster) {
  const bool fat16 = IsFat16(volume);
  // The width flag outlives the copy, so the right end mark is returned even when none is loaded.
  const USHORT end = fat16 ? 0xFFFF : 0x0FFF;
  if (!volume.loaded) return end;
  const std::optional<std::uint32_t> entry =
      ReadFatEntryBytes(volume.copy.data(), volume.copy.size(), FatEntryWidthOf(fat16), cluster);
  return entry ? static_cast<USHORT>(*entry) : end;
}

// The drive letter is compared because the facts may still be those of another volume.
bool HoldsFat32Facts(const FatVolumeInfo& volume, char drive) {
  return volume.fat32.read && volume.fat32.drive == drive && IsFat32(volume.fat32.boot);
}

USHORT FindPreviousCluster(const FatVolumeInfo& volume, USHORT cluster) {
  if (!volume.loaded) return 0;
  const ULONG count = volume.allocation.cUnit;
  // Cluster numbers are 16 bits: the scan ends at 65535 whatever the count.
  const ULONG last = count > 0x10000 ? 0x10000 : count;
  // The counter is wider than a cluster number: a 16-bit one would wrap at 65536 and never reach
  // `last`. The scan reads the FAT from entry 0 and stops at the first match.
  for (ULONG i = 0; i < last; ++i) {
    if (ReadFatEntry(volume, static_cast<USHORT>(i)) == cluster) return static_cast<USHORT>(i);
  }
  return 0;
}

ULONG BootSectorOf(const BIOSPARAMETERBLOCK& bpb) { return bpb.cHiddenSectors; }

ULONG FirstFatSector(const BIOSPARAMETERBLOCK& bpb) {
  return Held32(std::uint64_t{bpb.cHiddenSectors} + bpb.usReservedSectors);
}

ULONG SecondFatSector(const BIOSPARAMETERBLOCK& bpb) {
  return Held32(std::uint64_t{bpb.cHiddenSectors} + bpb.usReservedSectors + bpb.usSectorsPerFAT);
}

ULONG RootDirectorySector(const BIOSPARAMETERBLOCK& bpb) {
  return Held32(std::uint64_t{bpb.cHiddenSectors} + bpb.usReservedSectors +
                std::uint64_t{bpb.cFATs} * bpb.usSectorsPerFAT);
}

ULONG RootDirectorySectors(const BIOSPARAMETERBLOCK& bpb) {
  if (bpb.usBytesPerSector == 0) return 0;
  return static_cast<ULONG>(bpb.cRootEntries) * 32 / bpb.usBytesPerSector;
}

ULONG FirstDataSector(const BIOSPARAMETERBLOCK& bpb) { return Held32(DataStart(bpb)); }

// With 63 hidden sectors, 1 reserved, 2 FATs of 250 and 512 root entries in 512-byte sectors, data
// starts at 63 + 1 + 500 + 32 = 596. At 4 sectors per cluster, cluster 5 starts at 3 x 4 + 596 =
// 608.
ULONG ClusterToSector(const BIOSPARAMETERBLOCK& bpb, USHORT cluster) {
  const USHORT index = static_cast<USHORT>(cluster - 2);
  return Held32(std::uint64_t{index} * bpb.bSectorsPerCluster + DataStart(bpb));
}

USHORT SectorToCluster(const BIOSPARAMETERBLOCK& bpb, ULONG sector) {
  if (bpb.bSectorsPerCluster == 0) return 0;
  const std::uint64_t start = DataStart(bpb);
  if (sector < start) return 0;
  // Any sector of a cluster gives its number: if data starts at 596 with 4 sectors per cluster,
  // sector 610 gives 14 / 4 + 2 = 5.
  return static_cast<USHORT>((sector - start) / bpb.bSectorsPerCluster + 2);
}

ULONG VolumeSizeOf(const BIOSPARAMETERBLOCK& bpb) {
  return bpb.cSectors != 0 ? bpb.cSectors : bpb.cLargeSectors;
}

}  // namespace kelvor
