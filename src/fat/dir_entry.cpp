/*
 * Converts a 32-byte FAT directory entry into editable texts and back. DecodeDirEntry splits the
 * bytes into numbers, FormatEntryFields prints them, and PackDirEntry parses the texts with
 * ReadFieldNumber, checks them against RangeOfField and writes them at the offsets they were
 * decoded from. Packing starts from the entry's existing bytes, because it decodes them again to
 * see whether the name or extension was changed. The last functions recognise a subdirectory's
 * first sector, find its parent cluster and build a display name. There is no shared state, and
 * callers supply buffers that are large enough.
 */
#include "fat/dir_entry.h"

#include <cstdio>
#include <cstring>

namespace kelvor {
namespace {

USHORT Word(const unsigned char* bytes) { return static_cast<USHORT>(bytes[0] | (bytes[1] << 8)); }

ULONG DoubleWord(const unsigned char* bytes) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more is not shifted into the
  // sign bit of an int.
  return static_cast<ULONG>(bytes[0]) | (static_cast<ULONG>(bytes[1]) << 8) | (static_cast<ULONG>(bytes[2]) << 16) |
         (static_cast<ULONG>(bytes[3]) << 24);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A digit of the base, or -1.
int DigitValue(char c, int base) {
  // Staying at -1 also covers the terminating zero, which is how the digit loop in ReadFieldNumber
  // stops at the end of the text.
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  // A letter found while reading base 10 has a value of 10 or more and is refused here.
  return digit < base ? digit : -1;
}

// Copies up to `length` characters of a text into a field, padding with blanks.
void PutPadded(unsigned char* field, unsigned length, const char* text) {
  unsigned i = 0;
  // A longer text is cut at the field's length, and no terminating zero is written, since the
  // field is raw entry bytes.
  for (; i < length && text[i] != 0; ++i) field[i] = static_cast<unsigned char>(text[i]);
  for (; i < length; ++i) field[i] = 0x20;
}

}  // namespace

const char* AttributeLabel(BYTE attributes, BYTE bit) {
  if ((attributes & bit) == 0) return "_";
  for (const AttributeName& name : kAttributeNames) {
    // The match is on the whole mask, so `bit` has to be exactly one of the table's bits; a
    // combination of bits gives "_".
    if (name.bit == bit) return name.name;
  }
  return "_";
}

DirEntryFields DecodeDirEntry(const unsigned char* entry) {
  DirEntryFields fields = {};
  std::memcpy(fields.name, entry, 8);
  fields.name[8] = 0;
  std::memcpy(fields.extension, entry + 8, 3);
  fields.extension[3] = 0;
  fields.attributes = entry[11];
  fields.eaHandle = Word(entry + 20);
  const USHORT time = Word(entry + 22);
  const USHORT date = Word(entry + 24);
  // Time 0x6B2F gives 15 x 2 = 30 seconds, 25 minutes and 13 hours. Only even seconds can be
  // stored.
  fields.seconds = (time & 0x1Fu) * 2;
  fields.minutes = (time >> 5) & 0x3Fu;
  fields.hours = time >> 11;
  fields.day = date & 0x1Fu;
  fields.month = (date >> 5) & 0x0Fu;
  // Date 0x1F34 gives day 20, month 9 and year 15 + 80 = 95.
  fields.year = (date >> 9) + 80u;
  fields.cluster = Word(entry + 26);
  fields.size = DoubleWord(entry + 28);
  return fields;
}

EntryTexts FormatEntryFields(const DirEntryFields& fields) {
  EntryTexts texts = {};
  // A 0x00 among the stored bytes ends the text here, so bytes behind it are not shown.
  // PackDirEntry relies on the same cut when it compares the text with the stored name.
  std::snprintf(texts.text[FieldName], kFieldTextRoom, "%s", fields.name);
  std::snprintf(texts.text[FieldExtension], kFieldTextRoom, "%s", fields.extension);
  std::snprintf(texts.text[FieldYear], kFieldTextRoom, "%d", static_cast<int>(fields.year));
  std::snprintf(texts.text[FieldMonth], kFieldTextRoom, "%d", static_cast<int>(fields.month));
  std::snprintf(texts.text[FieldDay], kFieldTextRoom, "%d", static_cast<int>(fields.day));
  std::snprintf(texts.text[FieldHours], kFieldTextRoom, "%d", static_cast<int>(fields.hours));
  std::snprintf(texts.text[FieldMinutes], kFieldTextRoom, "%d", static_cast<int>(fields.minutes));
  std::snprintf(texts.text[FieldSeconds], kFieldTextRoom, "%d", static_cast<int>(fields.seconds));
  std::snprintf(texts.text[FieldCluster], kFieldTextRoom, "%u", static_cast<unsigned>(fields.cluster));
  std::snprintf(texts.text[FieldSize], kFieldTextRoom, "%lu", static_cast<unsigned long>(fields.size));
  std::snprintf(texts.text[FieldEaHandle], kFieldTextRoom, "%u", static_cast<unsigned>(fields.eaHandle));
  return texts;
}

// These are limits of bit width, not of the calendar: month 0 or 15 passes. Seconds go to 63
// because packing halves them, and 63 / 2 = 31 still fits five bits.
FieldRange RangeOfField(EntryField field) {
  switch (field) {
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
  // Stopping one short of the room leaves the last zero of `work` in place as the terminator.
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
    // The limit is rearranged to test before multiplying, so the product cannot wrap. Keeping the
    // number within INT64_MAX also makes the negation below valid.
    if (number > (static_cast<std::uint64_t>(INT64_MAX) - digit) / static_cast<std::uint64_t>(base)) return false;
    number = number * static_cast<std::uint64_t>(base) + digit;
  }
  while (IsBlank(*p)) ++p;
  if (*p != 0) return false;
  // `value` is written only on success; a refused text leaves the caller's variable alone.
  value = negative ? -static_cast<std::int64_t>(number) : static_cast<std::int64_t>(number);
  return true;
}

PackResult PackDirEntry(const EntryTexts& texts, BYTE attributes, unsigned char* entry) {
  static constexpr EntryField numeric[] = {FieldSize,    FieldEaHandle, FieldSeconds, FieldMinutes, FieldHours,
                                           FieldDay,     FieldMonth,    FieldYear,    FieldCluster};
  std::int64_t value[kEntryFieldCount] = {};
  // Every number is parsed and checked before the first byte of the entry is written, which is
  // what keeps a refused entry unchanged. With several bad fields, the one reported is the first
  // in this array's order, not the form's.
  for (EntryField field : numeric) {
    const FieldRange range = RangeOfField(field);
    if (!ReadFieldNumber(texts.text[field], value[field]) || value[field] < range.low || value[field] > range.high) {
      return {false, field, range};
    }
  }
  // A name or extension left as it was shown keeps its bytes, whatever they
  // are (the 0x00 of a free slot among them); a changed one is padded.
  const DirEntryFields stored = DecodeDirEntry(entry);
  // The comparison stops at a stored 0x00 just as the shown text did, so an untouched name matches
  // even with other bytes behind the zero. `stored` is a separate copy, so rewriting the name does
  // not disturb the extension check.
  if (std::strncmp(texts.text[FieldName], stored.name, 8) != 0 || std::strlen(texts.text[FieldName]) > 8) {
    PutPadded(entry, 8, texts.text[FieldName]);
  }
  if (std::strncmp(texts.text[FieldExtension], stored.extension, 3) != 0 ||
      std::strlen(texts.text[FieldExtension]) > 3) {
    PutPadded(entry + 8, 3, texts.text[FieldExtension]);
  }
  entry[11] = attributes;
  // Multi-byte values are stored low byte first, matching Word and DoubleWord.
  const auto size = static_cast<ULONG>(value[FieldSize]);
  entry[28] = static_cast<unsigned char>(size);
  entry[29] = static_cast<unsigned char>(size >> 8);
  entry[30] = static_cast<unsigned char>(size >> 16);
  entry[31] = static_cast<unsigned char>(size >> 24);
  const auto ea = static_cast<unsigned>(value[FieldEaHandle]);
  entry[20] = static_cast<unsigned char>(ea);
  entry[21] = static_cast<unsigned char>(ea >> 8);
  // Within their ranges these sums carry no bit into a neighbouring field.
  const auto seconds = static_cast<unsigned>(value[FieldSeconds]);
  const auto minutes = static_cast<unsigned>(value[FieldMinutes]);
  const auto hours = static_cast<unsigned>(value[FieldHours]);
  // The minutes straddle both bytes: the low three bits go here, the high three into the next. For
  // 13:25:30 this gives 15 + 1 x 32 = 0x2F, then 3 + 13 x 8 = 0x6B.
  entry[22] = static_cast<unsigned char>(seconds / 2 + (minutes & 7) * 32);
  entry[23] = static_cast<unsigned char>(minutes / 8 + hours * 8);
  const auto day = static_cast<unsigned>(value[FieldDay]);
  const auto month = static_cast<unsigned>(value[FieldMonth]);
  const auto year = static_cast<unsigned>(value[FieldYear]);
  entry[24] = static_cast<unsigned char>(day + (month & 7) * 32);
  // The 160 is the 80-year base times 2. Year 95 with month 9 gives 1 + 190 - 160 = 0x1F; the
  // maximum, year 207 with month 15, gives exactly 255.
  entry[25] = static_cast<unsigned char>(month / 8 + year * 2 - 160);
  const auto cluster = static_cast<unsigned>(value[FieldCluster]);
  entry[26] = static_cast<unsigned char>(cluster);
  entry[27] = static_cast<unsigned char>(cluster >> 8);
  // On success kEntryFieldCount stands for "no field", and the range is meaningless.
  return {true, kEntryFieldCount, {0, 0}};
}

// The second entry starts at byte 32, so its attribute byte is 32 + 11 = 43. The sector must have
// at least 44 readable bytes.
bool IsSubdirectoryStart(const unsigned char* sector) {
  return sector[0] == '.' && sector[32] == '.' && sector[33] == '.' && (sector[11] & kAttributeDirectory) != 0 &&
         (sector[43] & kAttributeDirectory) != 0;
}

// Offset 58 is the second entry's start, 32, plus the cluster offset, 26. Nothing here checks that
// the sector is a subdirectory start; IsSubdirectoryStart does that.
USHORT ParentClusterOf(const unsigned char* sector) { return Word(sector + 58); }

// The longest result is 8 + 1 + 3 characters and a zero, 13 bytes, which fits `out`. Padding
// blanks are kept and the dot is written even without an extension.
void EntryDisplayName(const char* name, const char* extension, char (&out)[14]) {
  unsigned n = 0;
  for (unsigned i = 0; i < 8 && name[i] != 0; ++i) out[n++] = name[i];
  out[n++] = '.';
  for (unsigned i = 0; i < 3 && extension[i] != 0; ++i) out[n++] = extension[i];
  out[n] = 0;
}

}  // namespace kelvor
