#include "os2/media/partition_table.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "os2/media/file_system_probe.h"
#include "os2/media/geometry.h"
#include "os2/media/little_endian.h"
#include "os2/media/medium.h"

namespace os2::media {

namespace {

constexpr int kMaxLogicalDrives = 256;

struct Entry {
  std::uint8_t status;
  std::uint8_t type;
  std::uint32_t first;  // relative, as stored
  std::uint32_t sectors;
};

Entry EntryAt(const std::uint8_t* sector, int index) {
  const std::uint8_t* raw = sector + 446 + 16 * index;
  return Entry{raw[0], raw[4], Le32(raw + 8), Le32(raw + 12)};
}

bool HasSignature(const std::uint8_t* sector) { return sector[510] == 0x55 && sector[511] == 0xAA; }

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
  return unused ? 0 : 0xFF;
}

// A GUID partition table (behind a protective MBR): its partitions count as
// primaries, in table order.
std::vector<Partition> ReadGptPartitions(const Medium& disk) {
  std::vector<Partition> partitions;
  std::uint8_t header[kSectorBytes];
  if (disk.Read(kSectorBytes, header, sizeof header) != NO_ERROR) return partitions;
  if (std::memcmp(header, "EFI PART", 8) != 0) return partitions;
  const std::uint64_t entriesSector = Le64(header + 72);
  const std::uint32_t entryCount = std::min<std::uint32_t>(Le32(header + 80), 256);
  const std::uint32_t entrySize = Le32(header + 84);
  if (entrySize < 128 || entrySize > 4096 || entrySize % 8 != 0) return partitions;
  if (entriesSector < 2 || entriesSector >= disk.Sectors()) return partitions;
  std::vector<std::uint8_t> entry(entrySize);
  for (std::uint32_t index = 0; index < entryCount; ++index) {
    if (disk.Read(entriesSector * kSectorBytes + std::uint64_t{index} * entrySize, entry.data(), entrySize) !=
        NO_ERROR) {
      break;
    }
    std::uint8_t type = TypeOfGptPartition(entry.data());
    if (type == 0) continue;
    std::uint64_t first = Le64(entry.data() + 32);
    std::uint64_t last = Le64(entry.data() + 40);
    if (first == 0 || last < first || last >= disk.Sectors()) continue;
    partitions.push_back({type, first, last - first + 1, false, static_cast<int>(index), true});
  }
  return partitions;
}

}  // namespace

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

std::vector<Partition> ReadPartitions(const Medium& disk) {
  std::vector<Partition> partitions;
  std::uint8_t mbr[kSectorBytes];
  if (disk.Read(0, mbr, sizeof mbr) != NO_ERROR || !HasSignature(mbr)) return partitions;
  // A volume boot sector at sector 0 (a diskette, a superfloppy) also ends in
  // 0xAA55, but its "entries" are boot code.
  if (LooksLikeVolumeBootSector(mbr)) return partitions;
  for (int index = 0; index < 4; ++index) {
    std::uint8_t status = EntryAt(mbr, index).status;
    if (status != 0x00 && status != 0x80) return partitions;
  }
  for (int index = 0; index < 4; ++index) {
    if (EntryAt(mbr, index).type == 0xEE) return ReadGptPartitions(disk);
  }
  const std::uint64_t diskSectors = disk.Sectors();
  const Entry* extended = nullptr;
  Entry entries[4];
  for (int index = 0; index < 4; ++index) {
    entries[index] = EntryAt(mbr, index);
    const Entry& entry = entries[index];
    if (entry.type == 0 || entry.sectors == 0) continue;
    if (entry.first == 0 || std::uint64_t{entry.first} + entry.sectors > diskSectors) continue;
    if (IsExtendedPartitionType(entry.type)) {
      if (extended == nullptr) extended = &entries[index];
      continue;
    }
    partitions.push_back({entry.type, entry.first, entry.sectors, false, index});
  }
  if (extended == nullptr) return partitions;

  const std::uint64_t base = extended->first;
  const std::uint64_t end = base + extended->sectors;
  std::set<std::uint64_t> visited;
  std::uint64_t ebr = base;
  for (int place = 0; place < kMaxLogicalDrives; ++place) {
    if (!visited.insert(ebr).second) break;  // a loop
    std::uint8_t sector[kSectorBytes];
    if (disk.Read(ebr * kSectorBytes, sector, sizeof sector) != NO_ERROR || !HasSignature(sector)) break;
    Entry logical = EntryAt(sector, 0);
    Entry link = EntryAt(sector, 1);
    if (logical.type != 0 && logical.sectors != 0 && logical.first != 0 &&
        !IsExtendedPartitionType(logical.type)) {
      std::uint64_t first = ebr + logical.first;
      if (first + logical.sectors <= end && first + logical.sectors <= diskSectors) {
        partitions.push_back({logical.type, first, logical.sectors, true, place});
      }
    }
    if (!IsExtendedPartitionType(link.type) || link.sectors == 0) break;
    std::uint64_t next = base + link.first;
    if (next >= end || next >= diskSectors || link.first == 0) break;
    ebr = next;
  }
  return partitions;
}

}  // namespace os2::media
