// The entries of a GUID partition table, decoded from their bytes: type and
// unique GUID, first and last sector (64-bit), attribute bits and the
// UTF-16 name. Pure: bytes in, records and texts out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "partition/gpt_guid.h"

namespace kelvor {

inline constexpr unsigned kGptMinimumEntrySize = 128;
inline constexpr unsigned kGptNameBytes = 72;  // 36 UTF-16 code units
inline constexpr unsigned kGptNameTextRoom = kGptNameBytes / 2 + 1;

struct GptEntry {
  unsigned slot;  // its place in the entry array, from 0
  GptGuid typeGuid;
  GptGuid uniqueGuid;
  std::uint64_t firstLba;
  std::uint64_t lastLba;
  std::uint64_t attributes;
  unsigned char name[kGptNameBytes];
};

// The 128 bytes at `bytes`, the entry of array place `slot`.
GptEntry DecodeGptEntry(const unsigned char* bytes, unsigned slot);

// An entry whose type GUID is all zeros is not in use.
bool IsEntryInUse(const GptEntry& entry);

// The sectors of the entry (last - first + 1), 0 when it ends before it starts.
std::uint64_t EntrySectors(const GptEntry& entry);

// True when the entry starts or ends beyond the sectors that 32-bit sector
// numbers reach.
bool EntryOutOfReach(const GptEntry& entry);

// The name of a well-known type, or nullptr.
const char* GptTypeName(const GptGuid& type);

// The code page 850 byte of a Unicode character, '?' for one it lacks (and
// for the control characters).
unsigned char CodePageCharacter(std::uint32_t code);

// The entry's name in code page 850, up to its first NUL; '?' for each
// character the code page lacks (a surrogate pair is one character).
void FormatGptName(const GptEntry& entry, char text[kGptNameTextRoom]);

// The names of the attribute bits that are set, joined by ", "; "none" when
// no bit is set. Bits 0-2 have names for every type, bits 60-63 for
// Microsoft basic data; other set bits are summed up as "other bits".
void FormatGptAttributes(const GptEntry& entry, char* text, std::size_t room);

}  // namespace kelvor
