// One 32-byte FAT directory entry: its fields decoded for the assistant's
// form, and the form's texts packed back into the entry.
//
// Everything here works on bytes and texts only, so that it can be tested
// and fuzzed alone. The dialog that shows and reads the texts is the
// assistant (assistant.h).
#pragma once

#include <cstdint>

#include "core/dir_entry_layout.h"
#include "os2.h"

namespace kelvor {

struct AttributeName {
  BYTE bit;
  const char* name;  // the state label when the bit is set; "_" when clear
};
inline constexpr AttributeName kAttributeNames[6] = {
    {kAttributeArchive, "Arc"}, {kAttributeDirectory, "Dir"}, {kAttributeVolumeLabel, "Vol"},
    {kAttributeSystem, "Sys"},  {kAttributeHidden, "Hid"},    {kAttributeReadOnly, "R/O"},
};
// The state label of a bit in an attribute byte.
const char* AttributeLabel(BYTE attributes, BYTE bit);

// The fields of an entry as the form shows them.
struct DirEntryFields {
  char name[9];       // the 8 bytes as stored (a 0x00 byte ends the text)
  char extension[4];  // the 3 bytes as stored
  BYTE attributes;
  USHORT eaHandle;    // offset 20
  unsigned seconds;   // (time bits 0-4) x 2
  unsigned minutes;   // time bits 5-10
  unsigned hours;     // time bits 11-15
  unsigned day;       // date bits 0-4
  unsigned month;     // date bits 5-8
  unsigned year;      // date bits 9-15 + 80: years since 1900
  ULONG cluster;      // offset 26; on FAT32 with the high word's 12 bits
  ULONG size;         // offset 28
};
// Decodes an entry; `fat32` reads the start cluster as its 28 bits (bytes
// 20-21 high, 26-27 low).
DirEntryFields DecodeDirEntry(const unsigned char* entry, bool fat32 = false);

// The text fields of the form, in the order of the template's entry fields.
enum EntryField : unsigned {
  FieldName = 0,
  FieldExtension,
  FieldYear,
  FieldMonth,
  FieldDay,
  FieldHours,
  FieldMinutes,
  FieldSeconds,
  FieldCluster,
  FieldSize,
  FieldEaHandle,
  kEntryFieldCount
};

// The texts of the form as DecodeDirEntry's fields make them ("%d", "%u",
// "%lu"), each at most 13 characters.
inline constexpr unsigned kFieldTextRoom = 14;
struct EntryTexts {
  char text[kEntryFieldCount][kFieldTextRoom];
};
EntryTexts FormatEntryFields(const DirEntryFields& fields);

// The range a numeric field must fit: what its bits can hold.
struct FieldRange {
  std::int64_t low;
  std::int64_t high;
};
// On FAT32 the cluster holds 28 bits.
FieldRange RangeOfField(EntryField field, bool fat32 = false);

// The number a field holds. Leading zeros are dropped (a text "0" stays,
// and "0x" still starts a hexadecimal number); then an optional sign and a
// decimal number, or a hexadecimal one after 0x or 0X. Blanks before and
// after are allowed; anything else, an empty text or a number beyond 64
// bits, is not a number (false).
bool ReadFieldNumber(const char* text, std::int64_t& value);

// The outcome of packing: ok, or the first field that holds no number or one
// out of its range (with that range).
struct PackResult {
  bool ok;
  EntryField field;
  FieldRange range;
};

// Packs the texts and the attribute byte into the 32 bytes of an entry: the
// name and extension padded with blanks (0x20) when they differ from the
// stored ones (an unchanged one keeps its bytes), the size, the EA handle, the
// time (seconds / 2), the date (year typed as years since 1900) and the
// starting cluster. Bytes 12-19 stay. When a field is refused, the entry is
// left exactly as it was. On FAT32 (`fat32`) the cluster is stored in both
// words with the top four bits of the high word kept, and the EA handle's
// text is not read: those bytes are the high word.
PackResult PackDirEntry(const EntryTexts& texts, BYTE attributes, unsigned char* entry, bool fat32 = false);

// The sector begins with a "." entry and a ".." entry, both directories:
// the first sector of a subdirectory.
bool IsSubdirectoryStart(const unsigned char* sector);

// The starting cluster of the ".." entry of such a sector.
USHORT ParentClusterOf(const unsigned char* sector);
// Its 28 bits on FAT32.
ULONG Fat32ParentClusterOf(const unsigned char* sector);

// "NAME.EXT" from the form's texts: up to 8 characters of the name, ".",
// up to 3 of the extension, each stopping at its first empty position.
void EntryDisplayName(const char* name, const char* extension, char (&out)[14]);

}  // namespace kelvor
