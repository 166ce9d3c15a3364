// The partitions of a disk: the MBR's four entries and the logical drives of
// its extended chain (EBRs linked through entries of type 5 or 0x0F), or the
// entries of a GUID partition table behind a protective MBR.
#pragma once

#include <cstdint>
#include <vector>

namespace os2::media {

class Medium;

struct Partition {
  std::uint8_t type = 0;
  std::uint64_t firstSector = 0;  // absolute, on the disk
  std::uint64_t sectors = 0;
  bool logical = false;
  int slot = 0;  // MBR entry 0..3 for a primary; place in the chain for a logical drive
  bool inGpt = false;  // an entry of a GUID partition table (slot: its place in the array)
};

// Whether DOS gives a letter to a partition of this type (FAT, IFS/HPFS/NTFS,
// FAT32, and the Linux file-system type).
bool IsRecognisedPartitionType(std::uint8_t type);
bool IsExtendedPartitionType(std::uint8_t type);

// Primaries in table order, then the logical drives in chain order; GPT
// partitions count as primaries (marked inGpt), with the type 0x07 for basic
// data, 0x83 for Linux data, 0xEF for the EFI system partition and 0xFF for
// others. A disk
// without a valid MBR has none. The chain scan ends at a link that loops,
// leaves the extended partition or the disk, or leads to a sector without
// the 0xAA55 signature; entries that reach beyond the disk are left out.
std::vector<Partition> ReadPartitions(const Medium& disk);

}  // namespace os2::media
