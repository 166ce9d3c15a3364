#include "os2/media/partition_table.h"

#include <set>

#include "os2/media/file_system_probe.h"
#include "os2/media/geometry.h"
#include "os2/media/medium.h"

namespace os2::media {

namespace {

constexpr int kMaxLogicalDrives = 256;

std::uint32_t Le32(const std::uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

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
