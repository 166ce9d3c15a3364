// The texts of the GPT view: the header's fields, an entry's fields and the
// faults found, from the decoded table. Pure: records in, texts out.
#pragma once

#include <cstddef>

#include "partition/gpt_table.h"

namespace kelvor {

inline constexpr unsigned kGptFieldRoom = 64;

// The header's fields, top to bottom: signature, revision, header size,
// header CRC32, current LBA, backup LBA, first usable LBA, last usable LBA,
// disk GUID, entries LBA, number of entries, size of an entry, entries'
// CRC32, backup header.
inline constexpr unsigned kGptHeaderFieldCount = 14;
void FormatGptHeaderFields(const GptTable& table, char fields[kGptHeaderFieldCount][kGptFieldRoom]);

// An entry's fields, top to bottom: its number (marked when it lies beyond
// what 32-bit sector numbers reach), type, type GUID, unique GUID, first
// LBA, last LBA, size in sectors, attributes, name.
inline constexpr unsigned kGptEntryFieldCount = 9;
void FormatGptEntryFields(const GptEntry& entry, char fields[kGptEntryFieldCount][kGptFieldRoom]);

// One line of the list of faults.
void FormatGptFinding(const GptFinding& finding, char* text, std::size_t room);

// The note above the entries: which of them are shown ("Entries 1 to 4 of 6
// in use") or that none is in use.
void FormatGptPage(std::size_t firstShown, std::size_t shown, std::size_t inUse, char* text, std::size_t room);

}  // namespace kelvor
