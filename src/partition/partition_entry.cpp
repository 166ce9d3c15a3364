/*
 * Turns the raw bytes of a boot record into partition entries and those entries into display text.
 * The functions that take a length check the record's bounds before any byte is read, then pass
 * the 16 bytes of one entry to a decoder that checks nothing itself. Following a chain of extended
 * records takes two steps: find the link entry, then compute the sector it points to from a base
 * that the caller keeps between calls. Nothing here holds state.
 */
#include "partition/partition_entry.h"

#include <cstdio>

#include "core/little_endian.h"

namespace kelvor {
namespace {

// Builds a 10-bit cylinder, 0 to 1023: sector byte 0xC1 and cylinder byte 0x05 give 5 + 256 x 3 =
// 773.
std::uint16_t CylinderOf(unsigned char sectorByte, unsigned char cylinderByte) {
  return static_cast<std::uint16_t>(cylinderByte + 256u * (sectorByte >> 6));
}

constexpr char kNoName[] = "           ";  // eleven blanks

}  // namespace

// The caller must guarantee 16 readable bytes, since there is no null or length check here.
PartitionEntry DecodePartitionEntry(const unsigned char* record) {
  PartitionEntry entry = {};
  entry.bootIndicator = record[0];
  entry.startHead = record[1];
  // The top two bits belong to the cylinder, so 0xC1 is sector 1.
  entry.startSector = static_cast<std::uint8_t>(record[2] & 0x3F);
  entry.startCylinder = CylinderOf(record[2], record[3]);
  entry.systemIndicator = record[4];
  entry.stopHead = record[5];
  entry.stopSector = static_cast<std::uint8_t>(record[6] & 0x3F);
  entry.stopCylinder = CylinderOf(record[6], record[7]);
  entry.firstSector = Le32(record + 8);
  entry.sizeInSectors = Le32(record + 12);
  return entry;
}

PartitionEntry BootRecordEntry(const unsigned char* record, std::size_t length, unsigned i) {
  const std::size_t offset = kPartitionTableOffset + static_cast<std::size_t>(kPartitionRecordSize) * i;
  // Entry 3 ends at 446 + 48 + 16 = 510, so a record without its signature bytes still decodes in
  // full.
  if (record == nullptr || i >= kPartitionRecordCount || offset + kPartitionRecordSize > length) {
    return PartitionEntry{};
  }
  return DecodePartitionEntry(record + offset);
}

bool HasBootSignature(const unsigned char* record, std::size_t length) {
  return record != nullptr && length >= kBootRecordSize && record[510] == 0x55 && record[511] == 0xAA;
}

int FindExtendedLink(const unsigned char* record, std::size_t length) {
  for (unsigned i = 0; i < kPartitionRecordCount; ++i) {
    const std::size_t offset = kPartitionTableOffset + static_cast<std::size_t>(kPartitionRecordSize) * i;
    // Offsets only grow, so once one entry does not fit, no later one can.
    if (record == nullptr || offset + kPartitionRecordSize > length) return -1;
    if (DecodePartitionEntry(record + offset).systemIndicator == kExtendedIndicator) return static_cast<int>(i);
  }
  return -1;
}

const char* SystemIndicatorName(std::uint8_t indicator) {
  switch (indicator) {
    case 0x01: return "<= 16 meg";
    case 0x02: return "XENIX";
    case 0x04: return "16-32 Meg";
    case 0x05: return "Extended";
    case 0x06: return ">32M primary";
    case 0x07: return "HPFS";
    case 0x08: return "AIX BOOT";
    case 0x09: return "AIX";
    case 0x0A: return "BootMgr";
    case 0x0B: return "FAT32";
    case 0x11:
    case 0x12:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19: return "Hidden";
    case 0x82: return "Linux swap";
    case 0x83: return "Linux native";
    case 0xFE: return "Diag part";
    default: return kNoName;
  }
}

void FormatEntryFields(const PartitionEntry& entry, char fields[kEntryFieldCount][kEntryFieldRoom]) {
  std::snprintf(fields[0], kEntryFieldRoom, "%02X", static_cast<unsigned>(entry.bootIndicator));
  std::snprintf(fields[1], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.startHead));
  std::snprintf(fields[2], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.startSector));
  std::snprintf(fields[3], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.startCylinder));
  // Decimal, unlike the boot indicator: 0x83 shows as "0131".
  std::snprintf(fields[4], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.systemIndicator));
  std::snprintf(fields[5], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.stopHead));
  std::snprintf(fields[6], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.stopSector));
  std::snprintf(fields[7], kEntryFieldRoom, "%04u", static_cast<unsigned>(entry.stopCylinder));
  // The width is a minimum; the largest 32-bit value takes ten digits and still fits the room.
  std::snprintf(fields[8], kEntryFieldRoom, "%8lu", static_cast<unsigned long>(entry.firstSector));
  std::snprintf(fields[9], kEntryFieldRoom, "%8lu", static_cast<unsigned long>(entry.sizeInSectors));
}

bool NextExtendedSector(bool fromMaster, std::uint32_t linkFirstSector, std::uint32_t& extendedBase,
                        std::uint32_t& nextSector) {
  if (fromMaster) {
    extendedBase = linkFirstSector;
    nextSector = linkFirstSector;
    return true;
  }
  // Added in 64 bits so that overflow shows. With base 1000, a link of 500 gives 1500 and the base
  // stays 1000; on failure both outputs keep their values.
  const std::uint64_t sum = static_cast<std::uint64_t>(linkFirstSector) + extendedBase;
  if (sum > 0xFFFFFFFFu) return false;
  nextSector = static_cast<std::uint32_t>(sum);
  return true;
}

}  // namespace kelvor
