// A disk's GUID partition table from the sectors read for it: the primary
// header, its entry array and the backup header, decoded and checked. The
// faults found (a wrong CRC32, a missing or different backup, entries outside
// the usable range or overlapping each other) are listed; none stops the
// decoding, so that the view shows whatever was read. Pure: bytes in, a
// record out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "partition/gpt_entries.h"
#include "partition/gpt_header.h"

namespace kelvor {

// The entry array is read up to this size (8192 entries of 128 bytes).
inline constexpr std::size_t kGptEntryArrayLimit = 1024 * 1024;
// At most this many faults are listed; a last one says that more were found.
inline constexpr std::size_t kGptFindingLimit = 100;

enum class GptFindingKind {
  HeaderUnread,      // sector 1 could not be read
  NoSignature,       // the header does not start with "EFI PART"
  HeaderSize,        // the header size is not 92 to 512
  HeaderCrc,         // the header's CRC32 is wrong
  OwnSector,         // the header does not name sector 1 as its own
  UsableRange,       // first usable after last usable, or beyond the disk
  EntrySize,         // the entry size is not 128 x 2^n
  EntriesCut,        // the array is larger than the limit: its start is shown
  EntriesUnread,     // not every sector of the array could be read
  EntriesCrc,        // the entries' CRC32 is wrong
  BackupOutOfReach,  // the backup header lies beyond 2^32 sectors
  BackupMissing,     // no header at the backup's sector
  BackupCrc,         // the backup header's CRC32 is wrong
  BackupDiffers,     // the backup header does not match the primary
  BackupNotAtEnd,    // the backup header is not the disk's last sector
  EntryReversed,     // entry `first` ends before it starts
  EntryOutside,      // entry `first` lies outside the usable range
  EntriesOverlap,    // entries `first` and `second` overlap
  More,              // more faults than the list holds
};

struct GptFinding {
  GptFindingKind kind;
  unsigned first;   // entry numbers, from 1 (the slot + 1)
  unsigned second;
};

// How the backup header compares with the primary.
enum class GptBackupState { Same, OutOfReach, Missing, BadCrc, Differs };

// What was read. A length of 0 is a sector that was not read; the entry
// bytes may be fewer than the header asks for (a read failed).
struct GptSectors {
  const unsigned char* header;
  std::size_t headerLength;
  const unsigned char* entries;
  std::size_t entriesLength;
  const unsigned char* backup;
  std::size_t backupLength;
  std::uint64_t backupSector;  // where the backup was looked for
  // The disk's sectors; kLastReachableSector + 1 or more when its end lies
  // beyond what 32-bit sector numbers reach (its end is then not checked).
  std::uint64_t diskSectors;
};

struct GptTable {
  GptHeader header;
  std::vector<GptEntry> entries;  // the entries in use, in array order
  std::uint32_t computedEntriesCrc;
  bool entriesCrcChecked;  // the whole array was read
  GptBackupState backup;
  std::vector<GptFinding> findings;
};

// The bytes of the entry array that are read for the header: its entry count
// x entry size, cut to kGptEntryArrayLimit; 0 when the entry size is below
// 128.
std::size_t GptEntryArrayBytes(const GptHeader& header);

// Where the backup header is looked for: the sector the primary names, or,
// when the primary has no signature, the disk's last sector.
std::uint64_t GptBackupSector(const GptHeader& primary, std::uint64_t diskSectors);

GptTable DecodeGptTable(const GptSectors& sectors);

}  // namespace kelvor
