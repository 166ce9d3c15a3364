// The partitions of a disk: the MBR's four entries and the logical drives of
// its extended chain (EBRs linked through entries of type 5 or 0x0F), or the
// entries of a GUID partition table behind a protective MBR.
#pragma once

#include <cstdint>
#include <optional>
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

// The decoding behind ReadPartitions, over the bytes of one sector at a time
// (512 bytes each): what sector 0 holds, then each record of the chain or
// each GPT entry. The reads between the steps are ReadPartitions'.

// The extended partition of the MBR: the base its chain's links are
// relative to, and its end.
struct ExtendedArea {
  std::uint64_t base = 0;
  std::uint64_t end = 0;
};

struct MasterRecord {
  enum class Kind { None, Mbr, ProtectiveMbr };
  Kind kind = Kind::None;
  std::vector<Partition> primaries;      // Mbr: those on the disk, in table order
  std::optional<ExtendedArea> extended;  // Mbr: the first extended entry on the disk
};

// Sector 0 of a disk of diskSectors. None: no signature, a volume boot
// sector, or an entry status other than 0x00 and 0x80. ProtectiveMbr: an
// entry of type 0xEE, the partitions are in the GUID partition table.
MasterRecord DecodeMasterRecord(const std::uint8_t* sector0, std::uint64_t diskSectors);

// One extended boot record, read from sector `at` of the chain: the logical
// drive it describes (the slot is `place`) when that lies inside the area and
// the disk, and the sector of the next record while the link is valid.
struct ExtendedStep {
  std::optional<Partition> logical;
  std::optional<std::uint64_t> next;
};
ExtendedStep DecodeExtendedRecord(const std::uint8_t* record, std::uint64_t at, const ExtendedArea& area,
                                  std::uint64_t diskSectors, int place);

// The GPT header (sector 1): where its entries lie, and how many are read.
struct GptEntries {
  std::uint64_t firstSector = 0;
  std::uint32_t count = 0;  // at most 256
  std::uint32_t entryBytes = 0;
};
std::optional<GptEntries> DecodeGptHeader(const std::uint8_t* header, std::uint64_t diskSectors);

// GPT entry `index` (entryBytes of it, at least 128): a partition unless the
// entry is unused or reaches beyond the disk.
std::optional<Partition> DecodeGptEntry(const std::uint8_t* entry, std::uint64_t diskSectors, int index);

}  // namespace os2::media
