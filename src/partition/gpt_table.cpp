/*
 * Builds the table record from the sectors already read, in one pass of decoding and checking. The
 * header is decoded first, because the later steps take the entry size, the usable range and the
 * expected backup from it. The steps share the table and a Findings object that appends to the
 * table's own list, so faults are listed in the order of the checks. A fault is recorded and the
 * remaining steps still run.
 */
#include "partition/gpt_table.h"

#include <algorithm>

#include "partition/crc32.h"

namespace kelvor {
namespace {

// Appends to a list owned by the table and caps it. With a limit of 100, the 101st fault replaces
// the 100th by More, leaving 99 faults and the marker; later ones are dropped.
class Findings {
 public:
  explicit Findings(std::vector<GptFinding>& list) : list_(list) {}
  void Add(GptFindingKind kind, unsigned first = 0, unsigned second = 0) {
    if (list_.size() < kGptFindingLimit) {
      list_.push_back({kind, first, second});
    } else if (list_.back().kind != GptFindingKind::More) {
      list_.back() = {GptFindingKind::More, 0, 0};
    }
  }

 private:
  std::vector<GptFinding>& list_;
};

bool EntrySizeValid(std::uint32_t size) {
  if (size < kGptMinimumEntrySize || size % kGptMinimumEntrySize != 0) return false;
  const std::uint32_t multiple = size / kGptMinimumEntrySize;
  // A power of two has a single bit set, so clearing its lowest bit gives 0: size 512 gives 4 & 3
  // = 0 and passes, 384 gives 3 & 2 = 2 and fails.
  return (multiple & (multiple - 1)) == 0;
}

// Without a known end, the checks against it are skipped. Excluding 0 also keeps `diskSectors - 1`
// in CheckBackup from wrapping.
bool DiskEndKnown(std::uint64_t diskSectors) { return diskSectors != 0 && diskSectors <= kLastReachableSector; }

void CheckHeader(const GptTable& table, const GptSectors& sectors, Findings& findings) {
  const GptHeader& header = table.header;
  // An unread header is all zeros, and checking it further would only list faults that follow from
  // that.
  if (sectors.headerLength == 0) {
    findings.Add(GptFindingKind::HeaderUnread);
    return;
  }
  if (!header.signatureValid) findings.Add(GptFindingKind::NoSignature);
  if (!header.headerSizeValid) {
    findings.Add(GptFindingKind::HeaderSize);
  } else if (!HeaderCrcMatches(header)) {
    findings.Add(GptFindingKind::HeaderCrc);
  }
  if (header.currentLba != kGptPrimaryHeaderSector) findings.Add(GptFindingKind::OwnSector);
  // Sectors count from 0, so on a disk of 1000 sectors a last usable sector of 999 passes and 1000
  // does not.
  if (header.firstUsableLba > header.lastUsableLba ||
      (DiskEndKnown(sectors.diskSectors) && header.lastUsableLba >= sectors.diskSectors)) {
    findings.Add(GptFindingKind::UsableRange);
  }
  if (!EntrySizeValid(header.entrySize)) findings.Add(GptFindingKind::EntrySize);
}

void DecodeEntries(GptTable& table, const GptSectors& sectors, Findings& findings) {
  const GptHeader& header = table.header;
  // This also keeps the division by the entry size below from dividing by zero.
  if (header.entrySize < kGptMinimumEntrySize) return;
  const std::size_t wanted = GptEntryArrayBytes(header);
  const std::uint64_t whole = std::uint64_t{header.entryCount} * header.entrySize;
  if (whole > wanted) findings.Add(GptFindingKind::EntriesCut);
  if (wanted == 0) return;
  const std::size_t present = std::min(wanted, sectors.entries != nullptr ? sectors.entriesLength : 0);
  if (present < wanted) findings.Add(GptFindingKind::EntriesUnread);
  // The stored CRC covers the whole array, so a cut or partly read one cannot be compared with it.
  if (whole == present) {
    table.entriesCrcChecked = true;
    table.computedEntriesCrc = Crc32(sectors.entries, present);
    if (table.computedEntriesCrc != header.entriesCrc) findings.Add(GptFindingKind::EntriesCrc);
  }
  // An entry that was read only in part is dropped: 1000 bytes of 128-byte entries give 7.
  const std::size_t count = present / header.entrySize;
  for (std::size_t slot = 0; slot < count; ++slot) {
    const GptEntry entry = DecodeGptEntry(sectors.entries + slot * header.entrySize, static_cast<unsigned>(slot));
    if (IsEntryInUse(entry)) table.entries.push_back(entry);
  }
}

void CheckEntries(const GptTable& table, Findings& findings) {
  const GptHeader& header = table.header;
  std::vector<const GptEntry*> ordered;
  for (const GptEntry& entry : table.entries) {
    if (entry.lastLba < entry.firstLba) {
      findings.Add(GptFindingKind::EntryReversed, entry.slot + 1);
      // A reversed entry covers no range and is kept out of the overlap check; one outside the
      // usable range still takes part.
      continue;
    }
    if (entry.firstLba < header.firstUsableLba || entry.lastLba > header.lastUsableLba) {
      findings.Add(GptFindingKind::EntryOutside, entry.slot + 1);
    }
    ordered.push_back(&entry);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const GptEntry* a, const GptEntry* b) { return a->firstLba < b->firstLba; });
  // Each entry is compared with the one reaching furthest among those that
  // start before it.
  const GptEntry* furthest = nullptr;
  for (const GptEntry* entry : ordered) {
    // Both ends belong to an entry, so 100-199 overlaps 199-300 but not 200-300. Comparing with
    // the furthest end rather than the neighbour matters for 100-900, 200-300 and 400-500: the
    // third overlaps the first, not the second.
    if (furthest != nullptr && entry->firstLba <= furthest->lastLba) {
      const unsigned a = std::min(furthest->slot, entry->slot) + 1;
      const unsigned b = std::max(furthest->slot, entry->slot) + 1;
      findings.Add(GptFindingKind::EntriesOverlap, a, b);
    }
    if (furthest == nullptr || entry->lastLba > furthest->lastLba) furthest = entry;
  }
}

// The two headers name each other's sectors, so those fields are compared crosswise. The entries'
// sector is left out, as each header has an array of its own.
bool BackupMatches(const GptHeader& primary, const GptHeader& backup) {
  return primary.revision == backup.revision && primary.headerSize == backup.headerSize &&
         primary.firstUsableLba == backup.firstUsableLba && primary.lastUsableLba == backup.lastUsableLba &&
         SameGuid(primary.diskGuid, backup.diskGuid) && primary.entryCount == backup.entryCount &&
         primary.entrySize == backup.entrySize && primary.entriesCrc == backup.entriesCrc &&
         backup.currentLba == primary.backupLba && backup.backupLba == primary.currentLba;
}

void CheckBackup(GptTable& table, const GptSectors& sectors, Findings& findings) {
  if (sectors.backupSector > kLastReachableSector) {
    table.backup = GptBackupState::OutOfReach;
    findings.Add(GptFindingKind::BackupOutOfReach);
    return;
  }
  const GptHeader backup =
      DecodeGptHeader(sectors.backupLength != 0 ? sectors.backup : nullptr, sectors.backupLength);
  // The tests run from signature to CRC to contents, so a damaged backup is not reported as merely
  // different.
  if (!backup.signatureValid) {
    table.backup = GptBackupState::Missing;
    findings.Add(GptFindingKind::BackupMissing);
  } else if (!HeaderCrcMatches(backup)) {
    table.backup = GptBackupState::BadCrc;
    findings.Add(GptFindingKind::BackupCrc);
  } else if (!BackupMatches(table.header, backup)) {
    table.backup = GptBackupState::Differs;
    findings.Add(GptFindingKind::BackupDiffers);
  } else {
    table.backup = GptBackupState::Same;
  }
  if (DiskEndKnown(sectors.diskSectors) && sectors.backupSector != sectors.diskSectors - 1) {
    findings.Add(GptFindingKind::BackupNotAtEnd);
  }
}

}  // namespace

std::size_t GptEntryArrayBytes(const GptHeader& header) {
  if (header.entrySize < kGptMinimumEntrySize) return 0;
  // The product is taken in 64 bits, since 2^25 entries of 128 bytes would wrap to 0 in 32.
  const std::uint64_t whole = std::uint64_t{header.entryCount} * header.entrySize;
  if (whole <= kGptEntryArrayLimit) return static_cast<std::size_t>(whole);
  // Whole entries only; an entry larger than the limit gives none.
  return kGptEntryArrayLimit - kGptEntryArrayLimit % header.entrySize;
}

std::uint64_t GptBackupSector(const GptHeader& primary, std::uint64_t diskSectors) {
  if (primary.signatureValid) return primary.backupLba;
  return diskSectors == 0 ? 0 : diskSectors - 1;
}

GptTable DecodeGptTable(const GptSectors& sectors) {
  GptTable table = {};
  table.header = DecodeGptHeader(sectors.headerLength != 0 ? sectors.header : nullptr, sectors.headerLength);
  Findings findings(table.findings);
  CheckHeader(table, sectors, findings);
  DecodeEntries(table, sectors, findings);
  CheckEntries(table, findings);
  CheckBackup(table, sectors, findings);
  return table;
}

}  // namespace kelvor
