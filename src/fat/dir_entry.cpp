/*
 * Converts a 32-byte directory entry to numbers and form texts, and back. DecodeDirEntry unpacks
 * the bytes and FormatEntryFields turns the result into texts; PackDirEntry reverses both, taking
 * its limits from RangeOfField and its numbers from ReadFieldNumber. It checks the numbers before
 * it changes a byte, so a refused form leaves the entry as it was. The fat32 flag selects a 28-bit
 * start cluster and leaves the EA handle unwritten. No state is kept between calls.
 */
#include "fat/dir_entry.h"

#include <cstdio>
#include <cstring>

#include "core/little_endian.h"

namespace kelvor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A digit of the base, or -1.
int DigitValue(char c, int base) {
  // Letters count as 10 to 15 in either base and the final comparison rejects them for decimal:
  // 'a' is 10 in base 16 but -1 in base 10.
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  return digit < base ? digit : -1;
}

// Copies up to `length` characters of a text into a field, padding with blanks.
void PutPadded(unsigned char* field, unsigned length, const char* text) {
  // Longer text is cut and no terminating zero is written: "AB" in a 3-byte field becomes 'A',
  // 'B', 0x20.
  unsigned i = 0;
  for (; i < length && text[i] != 0; ++i) field[i] = static_cast<unsigned char>(text[i]);
  for (; i < length; ++i) field[i] = 0x20;
}

}  // namespace

const char* AttributeLabel(BYTE attributes, BYTE bit) {
  // A set bit without an entry in kAttributeNames gives the same underscore as a clear one.
  if ((attributes & bit) == 0) return "_";
  for (const AttributeName& name : kAttributeNames) {
    if (name.bit == bit) return name.name;
  }
  return "_";
}

DirEntryFields DecodeDirEntry(const unsigned char* entry, bool fat32) {
  DirEntryFields fields = {};
  // The bytes are copied unchanged with a zero added after them, so a name whose first byte is
  // 0x00 reads as an empty string.
  std::memcpy(fields.name, entry, 8);
  fields.name[8] = 0;
  std::memcpy(fields.extension, entry + kDirEntryExtensionOffset, 3);
  fields.extension[3] = 0;
  fields.attributes = DirEntryAttributes(entry);
  fields.eaHandle = Le16(entry + kDirEntryEaHandleOffset);
  const USHORT time = Le16(entry + kDirEntryTimeOffset);
  const USHORT date = Le16(entry + kDirEntryDateOffset);
  // Seconds are stored in units of two, below 6 bits of minutes and 5 of hours: 0x6D2F gives
  // 13:41:30.
  fields.seconds = (time & 0x1Fu) * 2;
  fields.minutes = (time >> 5) & 0x3Fu;
  fields.hours = time >> 11;
  fields.day = date & 0x1Fu;
  fields.month = (date >> 5) & 0x0Fu;
  // The stored 7 bits count from 1980, while this field counts from 1900: a stored 44 becomes 124,
  // the year 2024.
  fields.year = (date >> 9) + 80u;
  fields.cluster = fat32 ? DirEntryStartCluster28(entry) : DirEntryStartCluster(entry);
  fields.size = DirEntryFileSize(entry);
  return fields;
}

EntryTexts FormatEntryFields(const DirEntryFields& fields) {
  EntryTexts texts = {};
  std::snprintf(texts.text[FieldName], kFieldTextRoom, "%s", fields.name);
  std::snprintf(texts.text[FieldExtension], kFieldTextRoom, "%s", fields.extension);
  std::snprintf(texts.text[FieldYear], kFieldTextRoom, "%d", static_cast<int>(fields.year));
  std::snprintf(texts.text[FieldMonth], kFieldTextRoom, "%d", static_cast<int>(fields.month));
  std::snprintf(texts.text[FieldDay], kFieldTextRoom, "%d", static_cast<int>(fields.day));
  std::snprintf(texts.text[FieldHours], kFieldTextRoom, "%d", static_cast<int>(fields.hours));
  std::snprintf(texts.text[FieldMinutes], kFieldTextRoom, "%d", static_cast<int>(fields.minutes));
  std::snprintf(texts.text[FieldSeconds], kFieldTextRoom, "%d", static_cast<int>(fields.seconds));
  std::snprintf(texts.text[FieldCluster], kFieldTextRoom, "%lu", static_cast<unsigned long>(fields.cluster));
  std::snprintf(texts.text[FieldSize], kFieldTextRoom, "%lu", static_cast<unsigned long>(fields.size));
  std::snprintf(texts.text[FieldEaHandle], kFieldTextRoom, "%u", static_cast<unsigned>(fields.eaHandle));
  return texts;
}

FieldRange RangeOfField(EntryField field, bool fat32) {
  // Handled ahead of the switch, whose cluster case allows just 16 bits.
  if (fat32 && field == FieldCluster) return {0, 0x0FFFFFFF};
  switch (field) {
    // The limits follow the width of the packed bits, not the clock or calendar, so hour 31 or
    // month 15 from an unusual entry can be stored back. Seconds may be 63 because they are halved
    // to fit 5 bits.
    case FieldSeconds:
    case FieldMinutes:
      return {0, 63};
    case FieldHours:
    case FieldDay:
      return {0, 31};
    case FieldMonth:
      return {0, 15};
    case FieldYear:
      return {80, 207};
    case FieldCluster:
    case FieldEaHandle:
      return {0, 65535};
    case FieldSize:
      return {0, 4294967295LL};
    default:
      return {0, 0};
  }
}

bool ReadFieldNumber(const char* text, std::int64_t& value) {
  // At most 13 characters, as the field holds.
  char work[kFieldTextRoom] = {};
  // The bound leaves the last byte of work zero, so the scans below end inside the array.
  for (unsigned i = 0; i + 1 < kFieldTextRoom && text[i] != 0; ++i) work[i] = text[i];
  // Leading zeros go, so that 0031 is 31 and not an octal number; "0" and
  // "0x..." stay.
  const char* p = work;
  while (p[0] == '0' && p[1] != 0 && p[1] != 'x' && p[1] != 'X') ++p;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  // At least one digit is required, so an empty text, a lone sign or a bare "0x" is refused.
  if (DigitValue(*p, base) < 0) return false;
  std::uint64_t number = 0;
  for (; DigitValue(*p, base) >= 0; ++p) {
    const auto digit = static_cast<std::uint64_t>(DigitValue(*p, base));
    // Tests by division before multiplying, so the check itself cannot overflow. The number stays
    // within INT64_MAX, and its negation below fits too.
    if (number > (static_cast<std::uint64_t>(INT64_MAX) - digit) / static_cast<std::uint64_t>(base)) return false;
    number = number * static_cast<std::uint64_t>(base) + digit;
  }
  while (IsBlank(*p)) ++p;
  // Blanks may follow the digits but nothing else: "12 " is 12, "12a" is refused.
  if (*p != 0) return false;
  value = negative ? -static_cast<std::int64_t>(number) : static_cast<std::int64_t>(number);
  return true;
}

PackResult PackDirEntry(const EntryTexts& texts, BYTE attributes, unsigned char* entry, bool fat32) {
  // The order decides which field is reported when several are wrong.
  static constexpr EntryField numeric[] = {FieldSize,    FieldEaHandle, FieldSeconds, FieldMinutes, FieldHours,
                                           FieldDay,     FieldMonth,    FieldYear,    FieldCluster};
  std::int64_t value[kEntryFieldCount] = {};
  for (EntryField field : numeric) {
    // On FAT32 these bytes hold the high half of the start cluster, so the EA text is neither
    // checked nor stored.
    if (fat32 && field == FieldEaHandle) continue;
    const FieldRange range = RangeOfField(field, fat32);
    // The number is read first, so the comparisons see a value that was set. Negative input parses
    // but falls below each lower limit.
    if (!ReadFieldNumber(texts.text[field], value[field]) || value[field] < range.low || value[field] > range.high) {
      return {false, field, range};
    }
  }
  // A name or extension left as it was shown keeps its bytes, whatever they
  // are (the 0x00 of a free slot among them); a changed one is padded.
  const DirEntryFields stored = DecodeDirEntry(entry);
  // Both strings end at their first zero byte, so an untouched empty text matches a name starting
  // with 0x00. "README" typed over "README" and two blanks differs at the seventh character and is
  // padded back to the same bytes.
  if (std::strncmp(texts.text[FieldName], stored.name, 8) != 0 || std::strlen(texts.text[FieldName]) > 8) {
    PutPadded(entry, 8, texts.text[FieldName]);
  }
  if (std::strncmp(texts.text[FieldExtension], stored.extension, 3) != 0 ||
      std::strlen(texts.text[FieldExtension]) > 3) {
    PutPadded(entry + kDirEntryExtensionOffset, 3, texts.text[FieldExtension]);
  }
  entry[kDirEntryAttributesOffset] = attributes;
  PutLe32(entry + kDirEntryFileSizeOffset, static_cast<ULONG>(value[FieldSize]));
  if (!fat32) PutLe16(entry + kDirEntryEaHandleOffset, static_cast<USHORT>(value[FieldEaHandle]));
  // Within their ranges these sums carry no bit into a neighbouring field.
  const auto seconds = static_cast<unsigned>(value[FieldSeconds]);
  const auto minutes = static_cast<unsigned>(value[FieldMinutes]);
  const auto hours = static_cast<unsigned>(value[FieldHours]);
  // An odd second is lost in the halving: 13:41:31 packs as 15 + 1312 + 26624 = 0x6D2F and reads
  // back as 13:41:30.
  PutLe16(entry + kDirEntryTimeOffset, static_cast<USHORT>(seconds / 2 + minutes * 32 + hours * 2048));
  const auto day = static_cast<unsigned>(value[FieldDay]);
  const auto month = static_cast<unsigned>(value[FieldMonth]);
  const auto year = static_cast<unsigned>(value[FieldYear]);
  // The 9th of March in year 124 gives 9 + 96 + 44 * 512 = 0x5869.
  PutLe16(entry + kDirEntryDateOffset, static_cast<USHORT>(day + month * 32 + (year - 80) * 512));
  if (fat32) {
    SetDirEntryStartCluster28(entry, static_cast<ULONG>(value[FieldCluster]));
  } else {
    PutLe16(entry + kDirEntryStartClusterOffset, static_cast<USHORT>(value[FieldCluster]));
  }
  // kEntryFieldCount stands for no faulty field.
  return {true, kEntryFieldCount, {0, 0}};
}

// Reads the first two entries, "." and "..", so the buffer must hold at least 64 bytes.
bool IsSubdirectoryStart(const unsigned char* sector) {
  const unsigned char* parent = sector + kDirEntrySize;
  return sector[0] == '.' && parent[0] == '.' && parent[1] == '.' &&
         (DirEntryAttributes(sector) & kAttributeDirectory) != 0 && (DirEntryAttributes(parent) & kAttributeDirectory) != 0;
}

// Meaningful when IsSubdirectoryStart holds, since it takes the second entry to be "..".
USHORT ParentClusterOf(const unsigned char* sector) { return DirEntryStartCluster(sector + kDirEntrySize); }
ULONG Fat32ParentClusterOf(const unsigned char* sector) { return DirEntryStartCluster28(sector + kDirEntrySize); }

// Blanks are kept and a zero byte ends either part early. The longest result, 8 + 1 + 3 characters
// and the zero, takes 13 of the 14 bytes.
void EntryDisplayName(const char* name, const char* extension, char (&out)[14]) {
  unsigned n = 0;
  for (unsigned i = 0; i < 8 && name[i] != 0; ++i) out[n++] = name[i];
  out[n++] = '.';
  for (unsigned i = 0; i < 3 && extension[i] != 0; ++i) out[n++] = extension[i];
  out[n] = 0;
}

}  // namespace kelvor
