/*
 * Turns the bytes of a GUID partition table entry into a GptEntry, and its fields into sizes and
 * display texts. DecodeGptEntry splits the bytes; the other functions work on the record or on
 * values from it and keep no state. Types are recognised by their GUID's text form, and names are
 * mapped to code page 850 through a table. Composed texts go into buffers the caller provides.
 */
#include "partition/gpt_entries.h"

#include <cstdio>
#include <cstring>

#include "partition/gpt_header.h"
#include "core/little_endian.h"

namespace kelvor {
namespace {

struct TypeName {
  // Compared with strcmp, so it must be spelled just as FormatGuid writes it, case included.
  const char* guid;  // text form
  const char* name;
};

constexpr TypeName kTypeNames[] = {
    {"C12A7328-F81F-11D2-BA4B-00A0C93EC93B", "EFI System"},
    {"EBD0A0A2-B9E5-4433-87C0-68B6B72699C7", "Microsoft basic data"},
    {"E3C9E316-0B5C-4DB8-817D-F92DF00215AE", "Microsoft reserved"},
    {"DE94BBA4-06D1-4D40-A16A-BFD50179D6AC", "Windows recovery"},
    {"0FC63DAF-8483-4772-8E79-3D69D8477DE4", "Linux filesystem"},
    {"0657FD6D-A4AB-43C4-84E5-0933C84B4F4F", "Linux swap"},
    {"E6D6D379-F507-44C2-A23C-238F2A3DF928", "Linux LVM"},
    {"A19D880F-05FC-4D3B-A006-743F0F84911E", "Linux RAID"},
    {"933AC7E1-2EB4-4F13-B844-0E14E2AEF915", "Linux home"},
    {"21686148-6449-6E6F-744E-656564454649", "BIOS boot"},
};
// Index of the basic data type in kTypeNames; a row inserted above it moves this number.
constexpr unsigned kBasicDataType = 1;

// The Unicode characters of code page 850's bytes 0x80-0xFF.
constexpr std::uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

struct AttributeName {
  unsigned bit;
  // Set where the bit has this name for basic data alone; on another type it counts among the
  // other bits.
  bool basicDataOnly;
  const char* name;
};

constexpr AttributeName kAttributeNames[] = {
    {0, false, "Required"},   {1, false, "No block IO"}, {2, false, "Legacy BIOS bootable"},
    {60, true, "Read-only"},  {61, true, "Shadow copy"}, {62, true, "Hidden"},
    {63, true, "No drive letter"},
};

void Append(char* text, std::size_t room, const char* part) {
  const std::size_t used = std::strlen(text);
  // Needs room for at least one more character before the NUL; a part that does not fit whole is
  // cut.
  if (used + 1 < room) std::snprintf(text + used, room - used, "%s%s", used == 0 ? "" : ", ", part);
}

}  // namespace

// The fields fill 128 bytes: 16 + 16 + 8 + 8 + 8 + 72. The name stays as raw UTF-16 and may lack a
// NUL.
GptEntry DecodeGptEntry(const unsigned char* bytes, unsigned slot) {
  GptEntry entry = {};
  entry.slot = slot;
  entry.typeGuid = DecodeGuid(bytes);
  entry.uniqueGuid = DecodeGuid(bytes + 16);
  entry.firstLba = Le64(bytes + 32);
  entry.lastLba = Le64(bytes + 40);
  entry.attributes = Le64(bytes + 48);
  std::memcpy(entry.name, bytes + 56, kGptNameBytes);
  return entry;
}

bool IsEntryInUse(const GptEntry& entry) { return !IsZeroGuid(entry.typeGuid); }

std::uint64_t EntrySectors(const GptEntry& entry) {
  if (entry.lastLba < entry.firstLba) return 0;
  // The whole 64-bit range holds 2^64 sectors, one more than fits: it shows
  // as the largest number instead of wrapping to 0.
  const std::uint64_t span = entry.lastLba - entry.firstLba;
  // Sectors 2048 to 4095 give a span of 2047 and so 2048 sectors.
  return span == UINT64_MAX ? UINT64_MAX : span + 1;
}

bool EntryOutOfReach(const GptEntry& entry) {
  // Both ends are tested, as a faulty entry may end before it starts.
  return entry.firstLba > kLastReachableSector || entry.lastLba > kLastReachableSector;
}

const char* GptTypeName(const GptGuid& type) {
  char text[kGuidTextRoom];
  FormatGuid(type, text);
  for (const TypeName& known : kTypeNames) {
    if (std::strcmp(known.guid, text) == 0) return known.name;
  }
  return nullptr;
}

unsigned char CodePageCharacter(std::uint32_t code) {
  if (code >= 0x20 && code < 0x7F) return static_cast<unsigned char>(code);
  for (unsigned i = 0; i < 128; ++i) {
    // 0x00E9 stands at index 2 and so becomes 0x82.
    if (kUpperHalf[i] == code) return static_cast<unsigned char>(0x80 + i);
  }
  return '?';
}

void FormatGptName(const GptEntry& entry, char text[kGptNameTextRoom]) {
  unsigned length = 0;
  for (unsigned at = 0; at + 1 < kGptNameBytes; at += 2) {
    const std::uint32_t unit = Le16(entry.name + at);
    if (unit == 0) break;
    // A high surrogate followed by a low one is one character beyond the
    // code page; a lone surrogate is a character it lacks as well.
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < kGptNameBytes) {
      const std::uint32_t next = Le16(entry.name + at + 2);
      // Skips the low half; unit still holds the high one, which the code page lacks, so D83D DE00
      // gives a single '?'.
      if (next >= 0xDC00 && next < 0xE000) at += 2;
    }
    text[length++] = static_cast<char>(CodePageCharacter(unit));
  }
  // At most 36 characters were written, one for each two bytes of the name, so the NUL fits in the
  // 37 places.
  text[length] = 0;
}

void FormatGptAttributes(const GptEntry& entry, char* text, std::size_t room) {
  if (room == 0) return;
  text[0] = 0;
  // Comparing pointers is enough, for GptTypeName returns the table's own string; an unknown type
  // gives nullptr and is not equal.
  const bool basicData = GptTypeName(entry.typeGuid) == kTypeNames[kBasicDataType].name;
  // Bits leave this mask as they are named. With bits 0 and 63 set, basic data gives "Required, No
  // drive letter" and any other type "Required, other bits".
  std::uint64_t unnamed = entry.attributes;
  for (const AttributeName& named : kAttributeNames) {
    const std::uint64_t bit = std::uint64_t{1} << named.bit;
    if ((entry.attributes & bit) == 0 || (named.basicDataOnly && !basicData)) continue;
    Append(text, room, named.name);
    unnamed &= ~bit;
  }
  if (unnamed != 0) Append(text, room, "other bits");
  if (text[0] == 0) std::snprintf(text, room, "none");
}

}  // namespace kelvor
