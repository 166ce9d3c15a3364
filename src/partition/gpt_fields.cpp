/*
 * Turns decoded GPT records into display text, with no decoding or checking of its own. The header
 * and entry formatters fill arrays of fixed-size strings in which a field is known only by its
 * index, so the numbering here has to stay in step with whatever shows the strings. The finding
 * and page formatters write one line into a buffer whose size the caller passes. Text that does
 * not fit is cut by snprintf, which still ends it with a NUL.
 */
#include "partition/gpt_fields.h"

#include <cstdio>

namespace kelvor {
namespace {

using Number = unsigned long long;

// The stored CRC is shown in all three cases; the computed one appears only when it disagrees.
// `checked` has to be tested first, because without a check `computed` holds no result and
// comparing it would give a false verdict. The longest text, the mismatch, takes 33 characters and
// so fits kGptFieldRoom.
void FormatCrc(char* text, std::uint32_t stored, bool checked, std::uint32_t computed) {
  if (!checked) {
    std::snprintf(text, kGptFieldRoom, "%08lX not checked", static_cast<unsigned long>(stored));
  } else if (stored == computed) {
    std::snprintf(text, kGptFieldRoom, "%08lX correct", static_cast<unsigned long>(stored));
  } else {
    std::snprintf(text, kGptFieldRoom, "%08lX wrong, computed %08lX", static_cast<unsigned long>(stored),
                  static_cast<unsigned long>(computed));
  }
}

const char* BackupText(GptBackupState state) {
  switch (state) {
    case GptBackupState::Same: return "the same as the primary";
    case GptBackupState::OutOfReach: return "not read: beyond 2^32 sectors";
    case GptBackupState::Missing: return "not found";
    case GptBackupState::BadCrc: return "its CRC32 is wrong";
    case GptBackupState::Differs: return "differs from the primary";
  }
  // Reached only with a value outside the enumeration. The switch has no default, so that a
  // compiler can warn when a new state lacks its text.
  return "";
}

}  // namespace

void FormatGptHeaderFields(const GptTable& table, char fields[kGptHeaderFieldCount][kGptFieldRoom]) {
  const GptHeader& header = table.header;
  char signature[kGptSignatureSize + 1];
  for (unsigned i = 0; i < kGptSignatureSize; ++i) {
    const unsigned char byte = header.signature[i];
    // Bytes outside printable ASCII become dots, so a damaged signature keeps its eight places and
    // a zero byte cannot end the string early: 45 46 49 00 shows as "EFI." and an all-zero
    // signature as eight dots.
    signature[i] = byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
  }
  signature[kGptSignatureSize] = 0;
  std::snprintf(fields[0], kGptFieldRoom, "%s", signature);
  // The major number is in the upper 16 bits and the minor in the lower: 0x00010000 shows as
  // "1.0".
  std::snprintf(fields[1], kGptFieldRoom, "%u.%u", static_cast<unsigned>(header.revision >> 16),
                static_cast<unsigned>(header.revision & 0xFFFF));
  std::snprintf(fields[2], kGptFieldRoom, "%lu", static_cast<unsigned long>(header.headerSize));
  // DecodeGptHeader computes the CRC only for a valid header size, so that flag doubles as the
  // "checked" flag.
  FormatCrc(fields[3], header.headerCrc, header.headerSizeValid, header.computedHeaderCrc);
  std::snprintf(fields[4], kGptFieldRoom, "%llu", static_cast<Number>(header.currentLba));
  std::snprintf(fields[5], kGptFieldRoom, "%llu", static_cast<Number>(header.backupLba));
  std::snprintf(fields[6], kGptFieldRoom, "%llu", static_cast<Number>(header.firstUsableLba));
  std::snprintf(fields[7], kGptFieldRoom, "%llu", static_cast<Number>(header.lastUsableLba));
  FormatGuid(header.diskGuid, fields[8]);
  std::snprintf(fields[9], kGptFieldRoom, "%llu", static_cast<Number>(header.entriesLba));
  std::snprintf(fields[10], kGptFieldRoom, "%lu", static_cast<unsigned long>(header.entryCount));
  std::snprintf(fields[11], kGptFieldRoom, "%lu", static_cast<unsigned long>(header.entrySize));
  // The stored CRC comes from the header, but the computed one from the table, since it needs the
  // bytes of the entry array.
  FormatCrc(fields[12], header.entriesCrc, table.entriesCrcChecked, table.computedEntriesCrc);
  std::snprintf(fields[13], kGptFieldRoom, "%s", BackupText(table.backup));
}

void FormatGptEntryFields(const GptEntry& entry, char fields[kGptEntryFieldCount][kGptFieldRoom]) {
  // The number is the slot in the array on disk, counted from 1, not the place among the entries
  // in use. It therefore matches the numbers in the findings and may skip values where slots are
  // unused. Both formats take the same single argument.
  std::snprintf(fields[0], kGptFieldRoom, EntryOutOfReach(entry) ? "Entry %u, out of reach" : "Entry %u",
                entry.slot + 1);
  char guid[kGuidTextRoom];
  FormatGuid(entry.typeGuid, guid);
  const char* name = GptTypeName(entry.typeGuid);
  // A type without a known name shows its GUID here as well, so this field and the next are then
  // equal.
  std::snprintf(fields[1], kGptFieldRoom, "%s", name != nullptr ? name : guid);
  std::snprintf(fields[2], kGptFieldRoom, "%s", guid);
  FormatGuid(entry.uniqueGuid, fields[3]);
  std::snprintf(fields[4], kGptFieldRoom, "%llu", static_cast<Number>(entry.firstLba));
  std::snprintf(fields[5], kGptFieldRoom, "%llu", static_cast<Number>(entry.lastLba));
  std::snprintf(fields[6], kGptFieldRoom, "%llu", static_cast<Number>(EntrySectors(entry)));
  FormatGptAttributes(entry, fields[7], kGptFieldRoom);
  // The name is first formatted into a buffer with the room FormatGptName works with, then copied
  // under the field's own limit, which keeps at most 63 characters.
  char text[kGptNameTextRoom];
  FormatGptName(entry, text);
  std::snprintf(fields[8], kGptFieldRoom, "%s", text);
}

// The entry numbers in a finding already count from 1 and are printed as they are; kinds that
// concern the header or the backup ignore them. Each case returns, so the line after the switch
// runs only for a kind outside the enumeration. It then leaves an empty string, unless there is no
// room for even the NUL.
void FormatGptFinding(const GptFinding& finding, char* text, std::size_t room) {
  const unsigned a = finding.first;
  const unsigned b = finding.second;
  switch (finding.kind) {
    case GptFindingKind::HeaderUnread: std::snprintf(text, room, "The header at sector 1 could not be read."); return;
    case GptFindingKind::NoSignature: std::snprintf(text, room, "The header does not begin with EFI PART."); return;
    case GptFindingKind::HeaderSize: std::snprintf(text, room, "The header size is not 92 to 512 bytes."); return;
    case GptFindingKind::HeaderCrc: std::snprintf(text, room, "The header's CRC32 is wrong."); return;
    case GptFindingKind::OwnSector: std::snprintf(text, room, "The header does not name sector 1 as its own."); return;
    case GptFindingKind::UsableRange:
      std::snprintf(text, room, "The usable range is empty or goes beyond the disk.");
      return;
    case GptFindingKind::EntrySize: std::snprintf(text, room, "The entry size is not 128 bytes x 2^n."); return;
    case GptFindingKind::EntriesCut:
      std::snprintf(text, room, "The entries take more than 1 MiB: only that much is read.");
      return;
    case GptFindingKind::EntriesUnread: std::snprintf(text, room, "Not every sector of the entries could be read."); return;
    case GptFindingKind::EntriesCrc: std::snprintf(text, room, "The entries' CRC32 is wrong."); return;
    case GptFindingKind::BackupOutOfReach:
      std::snprintf(text, room, "The backup header lies beyond 2^32 sectors: not compared.");
      return;
    case GptFindingKind::BackupMissing: std::snprintf(text, room, "There is no backup header at its sector."); return;
    case GptFindingKind::BackupCrc: std::snprintf(text, room, "The backup header's CRC32 is wrong."); return;
    case GptFindingKind::BackupDiffers: std::snprintf(text, room, "The backup header differs from the primary."); return;
    case GptFindingKind::BackupNotAtEnd:
      std::snprintf(text, room, "The backup header is not at the disk's last sector.");
      return;
    case GptFindingKind::EntryReversed: std::snprintf(text, room, "Entry %u ends before it starts.", a); return;
    case GptFindingKind::EntryOutside: std::snprintf(text, room, "Entry %u lies outside the usable range.", a); return;
    case GptFindingKind::EntriesOverlap: std::snprintf(text, room, "Entries %u and %u overlap.", a, b); return;
    case GptFindingKind::More: std::snprintf(text, room, "More faults were found than are listed."); return;
  }
  if (room != 0) text[0] = 0;
}

// `firstShown` is an index from 0, while the text counts from 1 and includes both ends: 4, 2 and 6
// give "Entries 5 to 6 of 6 in use". An empty table needs its own text, as the formula would give
// "Entries 1 to 0 of 0".
void FormatGptPage(std::size_t firstShown, std::size_t shown, std::size_t inUse, char* text, std::size_t room) {
  if (inUse == 0) {
    std::snprintf(text, room, "No entry is in use.");
  } else {
    std::snprintf(text, room, "Entries %zu to %zu of %zu in use", firstShown + 1, firstShown + shown, inUse);
  }
}

}  // namespace kelvor
