// Partition records of a PC master or extended boot record, decoded from
// their bytes. Everything here works on bytes only, so that it can be tested
// and fuzzed without a disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvor {

inline constexpr unsigned kBootRecordSize = 512;
inline constexpr unsigned kPartitionTableOffset = 446;
inline constexpr unsigned kPartitionRecordSize = 16;
inline constexpr unsigned kPartitionRecordCount = 4;
inline constexpr unsigned char kExtendedIndicator = 5;

// One 16-byte partition record.
struct PartitionEntry {
  std::uint8_t bootIndicator;
  std::uint8_t startHead;
  std::uint8_t startSector;     // bits 0-5 of byte 2
  std::uint16_t startCylinder;  // byte 3 + 256 x (bits 6-7 of byte 2)
  std::uint8_t systemIndicator;
  std::uint8_t stopHead;
  std::uint8_t stopSector;
  std::uint16_t stopCylinder;
  std::uint32_t firstSector;  // little-endian
  std::uint32_t sizeInSectors;
};

// Decodes the 16 bytes at `record`.
PartitionEntry DecodePartitionEntry(const unsigned char* record);

// Entry i (0-3) of a boot record of `length` bytes; an entry that does not
// lie wholly inside the bytes decodes as all zeros.
PartitionEntry BootRecordEntry(const unsigned char* record, std::size_t length, unsigned i);

// True when the 16-bit little-endian word at offset 510 is 0xAA55.
bool HasBootSignature(const unsigned char* record, std::size_t length);

// The index (0-3) of the first entry whose system indicator is 5, or -1.
int FindExtendedLink(const unsigned char* record, std::size_t length);

// The name the master-boot-record dialog shows for a system indicator;
// eleven blanks for an indicator without a name.
const char* SystemIndicatorName(std::uint8_t indicator);

// The texts of the ten fields of an entry, top to bottom: boot indicator,
// start head, start sector, start cylinder, system indicator, stop head,
// stop sector, stop cylinder, first sector, size.
inline constexpr unsigned kEntryFieldCount = 10;
inline constexpr unsigned kEntryFieldRoom = 16;
void FormatEntryFields(const PartitionEntry& entry, char fields[kEntryFieldCount][kEntryFieldRoom]);

// Where the next extended boot record lies. Read from the master boot record
// (`fromMaster`), the link's first sector is the start of the primary
// extended partition: it becomes the extended base and the next sector. Read
// from an extended boot record, the link is relative to that base. False
// when the sum does not fit in 32 bits (no such sector on any disk).
bool NextExtendedSector(bool fromMaster, std::uint32_t linkFirstSector, std::uint32_t& extendedBase,
                        std::uint32_t& nextSector);

}  // namespace kelvor
