/*
 * Turns a disk's partition tables into one flat list of partitions with absolute sector numbers.
 * ReadPartitions starts at sector 0 and then either hands over to the GPT reader or lists the
 * primaries and follows the chain of extended records. The Decode functions work on bytes already
 * read and check positions against the disk's size. An entry that does not fit is dropped without
 * giving up the rest, and a read error ends the walk with what was found so far.
 */
#include "os2/media/partition_table.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "os2/internal/little_endian.h"
#include "os2/media/file_system_probe.h"
#include "os2/media/geometry.h"
#include "os2/media/mbr_entry.h"
#include "os2/media/medium.h"

namespace os2::media {

namespace {

// These limits bound the work that a damaged or odd table can cause.
constexpr int kMaxLogicalDrives = 256;
constexpr std::uint32_t kMaxGptEntries = 256;

// The MBR type that stands for a GPT partition type, 0 for types that get no
// letter. GUIDs as stored: the first three fields little-endian.
std::uint8_t TypeOfGptPartition(const std::uint8_t* guid) {
  static constexpr std::uint8_t kBasicData[16] = {0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44,
                                                  0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};
  static constexpr std::uint8_t kLinuxData[16] = {0xAF, 0x3D, 0xC6, 0x0F, 0x83, 0x84, 0x72, 0x47,
                                                  0x8E, 0x79, 0x3D, 0x69, 0xD8, 0x47, 0x7D, 0xE4};
  static constexpr std::uint8_t kSystem[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                               0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
  if (std::equal(guid, guid + 16, kBasicData)) return 0x07;
  if (std::equal(guid, guid + 16, kLinuxData)) return 0x83;
  if (std::equal(guid, guid + 16, kSystem)) return 0xEF;
  bool unused = std::all_of(guid, guid + 16, [](std::uint8_t byte) { return byte == 0; });
  // Only an all-zero GUID marks a free slot. An unknown type becomes 0xFF, so its partition stays
  // in the list although IsRecognisedPartitionType rejects it.
  return unused ? 0 : 0xFF;
}

// A GUID partition table (behind a protective MBR): its partitions count as
// primaries, in table order.
std::vector<Partition> ReadGptPartitions(const Medium& disk) {
  std::vector<Partition> partitions;
  std::uint8_t header[kSectorBytes];
  if (disk.Read(kSectorBytes, header, sizeof header) != NO_ERROR) return partitions;
  const std::optional<GptEntries> table = DecodeGptHeader(header, disk.Sectors());
  if (!table) return partitions;
  std::vector<std::uint8_t> entry(table->entryBytes);
  for (std::uint32_t index = 0; index < table->count; ++index) {
    // The index is widened before multiplying, to keep the product in 64 bits. With entries of 128
    // bytes from sector 2, entry 3 lies at 1024 + 384 = byte 1408.
    const std::uint64_t at = table->firstSector * kSectorBytes + std::uint64_t{index} * table->entryBytes;
    if (disk.Read(at, entry.data(), entry.size()) != NO_ERROR) break;
    if (std::optional<Partition> partition = DecodeGptEntry(entry.data(), disk.Sectors(), static_cast<int>(index))) {
      partitions.push_back(*partition);
    }
  }
  return partitions;
}

}  // namespace

// Types 0xEF and 0xFF, which the GPT decoding can give, are not in this list, and neither are the
// extended types.
bool IsRecognisedPartitionType(std::uint8_t type) {
  switch (type) {
    case 0x01:  // FAT12
    case 0x04:  // FAT16 below 32 MB
    case 0x06:  // FAT16
    case 0x07:  // IFS: HPFS, NTFS, exFAT
    case 0x0B:  // FAT32
    case 0x0C:  // FAT32, LBA
    case 0x0E:  // FAT16, LBA
    case 0x83:  // Linux file system
      return true;
    default:
      return false;
  }
}

bool IsExtendedPartitionType(std::uint8_t type) { return type == 0x05 || type == 0x0F; }

MasterRecord DecodeMasterRecord(const std::uint8_t* sector0, std::uint64_t diskSectors) {
  MasterRecord record;
  if (!HasBootSignature(sector0)) return record;
  // A volume boot sector at sector 0 (a diskette, a superfloppy) also ends in
  // 0xAA55, but its "entries" are boot code.
  if (LooksLikeVolumeBootSector(sector0)) return record;
  MbrEntry entries[kMbrEntryCount];
  for (int index = 0; index < kMbrEntryCount; ++index) {
    entries[index] = DecodeMbrEntry(sector0, index);
    // One status byte other than these two values means that the sector is not taken for a
    // partition table at all, so no entry is used.
    if (entries[index].status != 0x00 && entries[index].status != 0x80) return record;
  }
  for (const MbrEntry& entry : entries) {
    // A single such entry in any slot decides for GPT, and the other entries are then ignored.
    // This runs before primaries are collected, so the record holds none.
    if (entry.type == 0xEE) {
      record.kind = MasterRecord::Kind::ProtectiveMbr;
      return record;
    }
  }
  record.kind = MasterRecord::Kind::Mbr;
  for (int index = 0; index < kMbrEntryCount; ++index) {
    const MbrEntry& entry = entries[index];
    if (entry.type == 0 || entry.sectors == 0) continue;
    // The sum is made in 64 bits: in 32 bits, 0xFFFFFF00 + 0x200 would wrap to 0x100 and pass. A
    // partition may end exactly at the disk's end.
    if (entry.first == 0 || std::uint64_t{entry.first} + entry.sectors > diskSectors) continue;
    if (IsExtendedPartitionType(entry.type)) {
      // Only the first usable extended entry is kept, with an end that is exclusive.
      if (!record.extended) record.extended = ExtendedArea{entry.first, std::uint64_t{entry.first} + entry.sectors};
      continue;
    }
    // The index is the slot in the table, so skipped entries leave gaps in the numbering.
    record.primaries.push_back({entry.type, entry.first, entry.sectors, false, index});
  }
  return record;
}

ExtendedStep DecodeExtendedRecord(const std::uint8_t* record, std::uint64_t at, const ExtendedArea& area,
                                  std::uint64_t diskSectors, int place) {
  ExtendedStep step;
  if (!HasBootSignature(record)) return step;
  const MbrEntry logical = DecodeMbrEntry(record, 0);
  const MbrEntry link = DecodeMbrEntry(record, 1);
  if (logical.type != 0 && logical.sectors != 0 && logical.first != 0 && !IsExtendedPartitionType(logical.type)) {
    // The logical drive counts from this record, but the link below counts from the start of the
    // whole extended area. With base 1000, a link of 500 leads to the record at 1500, whose
    // logical drive at 63 starts at 1563; a link of 900 found there leads to 1900, not 2400.
    const std::uint64_t first = at + logical.first;
    if (first + logical.sectors <= area.end && first + logical.sectors <= diskSectors) {
      step.logical = Partition{logical.type, first, logical.sectors, true, place};
    }
  }
  // The link is examined even if the logical entry was unusable, so an empty record does not cut
  // the chain.
  if (!IsExtendedPartitionType(link.type) || link.sectors == 0 || link.first == 0) return step;
  const std::uint64_t next = area.base + link.first;
  if (next < area.end && next < diskSectors) step.next = next;
  return step;
}

std::optional<GptEntries> DecodeGptHeader(const std::uint8_t* header, std::uint64_t diskSectors) {
  if (std::memcmp(header, "EFI PART", 8) != 0) return std::nullopt;
  // A larger entry count is cut to the limit, not refused, so the first 256 entries are still
  // read.
  GptEntries table{Le64(header + 72), std::min(Le32(header + 80), kMaxGptEntries), Le32(header + 84)};
  // DecodeGptEntry reads up to byte 47 of an entry, and the caller sizes its buffer by this value,
  // so the lower bound also protects that access.
  if (table.entryBytes < 128 || table.entryBytes > 4096 || table.entryBytes % 8 != 0) return std::nullopt;
  // Sectors 0 and 1 hold the protective MBR and this header, so entries cannot start before sector
  // 2.
  if (table.firstSector < 2 || table.firstSector >= diskSectors) return std::nullopt;
  return table;
}

std::optional<Partition> DecodeGptEntry(const std::uint8_t* entry, std::uint64_t diskSectors, int index) {
  const std::uint8_t type = TypeOfGptPartition(entry);
  if (type == 0) return std::nullopt;
  const std::uint64_t first = Le64(entry + 32);
  const std::uint64_t last = Le64(entry + 40);
  // The last sector is inclusive and sectors count from 0, so it must be below the disk's count.
  // First 2048 and last 4095 give 2048 sectors.
  if (first == 0 || last < first || last >= diskSectors) return std::nullopt;
  return Partition{type, first, last - first + 1, false, index, true};
}

std::vector<Partition> ReadPartitions(const Medium& disk) {
  std::uint8_t sector[kSectorBytes];
  if (disk.Read(0, sector, sizeof sector) != NO_ERROR) return {};
  const std::uint64_t diskSectors = disk.Sectors();
  MasterRecord master = DecodeMasterRecord(sector, diskSectors);
  if (master.kind == MasterRecord::Kind::ProtectiveMbr) return ReadGptPartitions(disk);
  // Primaries come first in the result and logical drives follow in chain order. A sector that is
  // no partition table yields an empty list here.
  std::vector<Partition> partitions = std::move(master.primaries);
  if (!master.extended) return partitions;
  std::set<std::uint64_t> visited;
  std::uint64_t at = master.extended->base;
  // The place counts records visited, not drives found, so a record without a logical drive uses
  // up a number too.
  for (int place = 0; place < kMaxLogicalDrives; ++place) {
    // A link may lead back to an earlier record; without this test its drives would be listed
    // again until the limit is reached.
    if (!visited.insert(at).second) break;  // a loop
    if (disk.Read(at * kSectorBytes, sector, sizeof sector) != NO_ERROR) break;
    const ExtendedStep step = DecodeExtendedRecord(sector, at, *master.extended, diskSectors, place);
    if (step.logical) partitions.push_back(*step.logical);
    if (!step.next) break;
    at = *step.next;
  }
  return partitions;
}

}  // namespace os2::media
