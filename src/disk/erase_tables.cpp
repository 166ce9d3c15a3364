#include "disk/erase_tables.h"

#include <cstring>

#include "messages/message_numbers.h"

namespace kelvor {
namespace {

constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kAttributeOffset = 11;
constexpr unsigned char kVolumeLabel = 0x08;
constexpr unsigned long kLargestFat12Clusters = 4084;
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
  const unsigned long system =
      bpb.usReservedSectors + static_cast<unsigned long>(bpb.cFATs) * bpb.usSectorsPerFAT + rootSectors;
  if (total <= system) return false;
  return (total - system) / bpb.bSectorsPerCluster > kLargestFat12Clusters;
}

void ClearFat(unsigned char* buffer, std::size_t length, bool sixteenBit) {
  if (sixteenBit) {
    for (std::size_t offset = 4; offset + 1 < length; offset += 2) {
      const unsigned value = buffer[offset] | (buffer[offset + 1] << 8);
      if (value == 0xFFF7) continue;
      buffer[offset] = 0;
      buffer[offset + 1] = 0;
    }
    return;
  }
  // Entry n starts at byte n * 3 / 2: an even entry takes the low nibble of
  // the next byte, an odd one the high nibble of its first byte.
  for (std::size_t entry = 2;; ++entry) {
    const std::size_t offset = entry * 3 / 2;
    if (offset + 1 >= length) break;
    const bool odd = (entry & 1) != 0;
    const unsigned pair = buffer[offset] | (buffer[offset + 1] << 8);
    const unsigned value = odd ? pair >> 4 : pair & 0xFFF;
    if (value == 0xFF7) continue;
    if (odd) {
      buffer[offset] &= 0x0F;
      buffer[offset + 1] = 0;
    } else {
      buffer[offset] = 0;
      buffer[offset + 1] &= 0xF0;
    }
  }
}

void KeepOnlyVolumeLabel(unsigned char* buffer, std::size_t length) {
  for (std::size_t offset = 0; offset + kEntrySize <= length; offset += kEntrySize) {
    unsigned char* entry = buffer + offset;
    if (entry[0] == 0) continue;
    if (entry[kAttributeOffset] == kVolumeLabel) {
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
