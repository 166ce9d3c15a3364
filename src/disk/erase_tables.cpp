/*
 * Judges a diskette by its parameter block and clears FAT and root directory bytes held in memory.
 * The two checks only read the block; the two clearing functions work in place, so the caller
 * reads the sectors before them and writes the same buffer back after.
 */
#include "disk/erase_tables.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "core/dir_entry_layout.h"
#include "core/fat_entry.h"
#include "core/fat_volume.h"

#include "messages/message_numbers.h"

namespace kelvor {
namespace {

constexpr std::size_t kEntrySize = kDirEntrySize;
constexpr unsigned long kLargestDiskette = 9999999;

bool IsNotADiskette(BYTE deviceType) { return deviceType == 5 || deviceType == 6 || deviceType == 8; }

}  // namespace

USHORT EraseRefusal(const BIOSPARAMETERBLOCK& bpb) {
  if (IsNotADiskette(bpb.bDeviceType)) return kEraseNotDisketteWarning;
  const unsigned long bytes = static_cast<unsigned long>(bpb.usBytesPerSector) * bpb.cSectors;
  if (bpb.usSectorsPerTrack == 25 || bpb.usSectorsPerTrack > 36 || bpb.usSectorsPerTrack == 0 || bpb.cHeads == 0 ||
      bpb.cSectors == 0 || bytes > kLargestDiskette) {
    return kEraseNotDisketteSizeWarning;
  }
  if (bpb.usBytesPerSector > 512 || bpb.usBytesPerSector == 0) return kEraseLargeSectorsWarning;
  return 0;
}

bool EraseUses16BitEntries(const BIOSPARAMETERBLOCK& bpb) {
  if (bpb.bSectorsPerCluster == 0 || bpb.usBytesPerSector == 0) return false;
  const unsigned long total = bpb.cSectors != 0 ? bpb.cSectors : bpb.cLargeSectors;
  const unsigned long rootSectors =
      (static_cast<unsigned long>(bpb.cRootEntries) * kEntrySize + bpb.usBytesPerSector - 1) / bpb.usBytesPerSector;
  // With 1 reserved sector, 2 FATs of 9 sectors and 224 root entries in 512-byte sectors, this
  // gives 1 + 18 + 14 = 33. Of 2880 sectors, 2847 one-sector clusters remain, which means 12-bit
  // entries.
  const unsigned long system =
      bpb.usReservedSectors + static_cast<unsigned long>(bpb.cFATs) * bpb.usSectorsPerFAT + rootSectors;
  // The difference is unsigned and would wrap to a huge cluster count.
  if (total <= system) return false;
  return HasFat16Entries((total - system) / bpb.bSectorsPerCluster);
}

void ClearFat(unsigned char* buffer, std::size_t length, bool sixteenBit) {
  const FatEntryWidth width = FatEntryWidthOf(sixteenBit);
  const std::uint32_t bad = sixteenBit ? 0xFFF7 : 0x0FF7;
  for (std::uint32_t entry = 2;; ++entry) {
    const std::optional<std::uint32_t> value = ReadFatEntryBytes(buffer, length, width, entry);
    // The buffer's length is what ends the loop: 4608 bytes of 12-bit entries stop it after entry
    // 3071.
    if (!value) break;
    if (*value != bad) WriteFatEntryBytes(buffer, length, width, entry, 0);
  }
}

void KeepOnlyVolumeLabel(unsigned char* buffer, std::size_t length) {
  for (std::size_t offset = 0; offset + kEntrySize <= length; offset += kEntrySize) {
    unsigned char* entry = buffer + offset;
    // Skips the entry instead of stopping, so entries behind an empty one are still cleared.
    if (entry[0] == 0) continue;
    if (DirEntryAttributes(entry) == kAttributeVolumeLabel) {
      // A label at offset 64 is copied to offset 0 and its old place zeroed. One already at offset
      // 0 must be left alone, or the memset would wipe it.
      if (offset != 0) {
        std::memcpy(buffer, entry, kEntrySize);
        std::memset(entry, 0, kEntrySize);
      }
      continue;
    }
    std::memset(entry, 0, kEntrySize);
  }
}

}  // namespace kelvor
