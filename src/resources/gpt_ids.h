// Resource numbers of the GPT view, opened from "Master Boot Sector
// Informations" by its "~GPT" button when the master boot record holds a
// protective entry.
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_GPT_VIEW = 6100;
// The "~GPT" button of the master-boot-record dialog.
inline constexpr unsigned short ID_PARTITION_GPT = 6101;

// The header: a label and a value per field (14 fields, top to bottom).
inline constexpr unsigned kGptHeaderRows = 14;
inline constexpr unsigned short ID_GPT_HEADER_LABEL = 6110;  // + field
inline constexpr unsigned short ID_GPT_HEADER_VALUE = 6130;  // + field
// Which entries are shown ("Entries 1 to 4 of 6 in use").
inline constexpr unsigned short ID_GPT_PAGE = 6149;
// Four entries a page, nine lines each: line 0 the entry's number (no
// label), lines 1-8 type, type GUID, unique GUID, first LBA, last LBA, size,
// attributes and name, each with its label.
inline constexpr unsigned kGptEntriesShown = 4;
inline constexpr unsigned kGptEntryLines = 9;
inline constexpr unsigned short ID_GPT_ENTRY_LABEL = 6150;  // + 10 x slot + line
inline constexpr unsigned short ID_GPT_ENTRY_VALUE = 6190;  // + 10 x slot + line
constexpr unsigned short GptEntryLabelId(unsigned slot, unsigned line) {
  return static_cast<unsigned short>(ID_GPT_ENTRY_LABEL + 10 * slot + line);
}
constexpr unsigned short GptEntryValueId(unsigned slot, unsigned line) {
  return static_cast<unsigned short>(ID_GPT_ENTRY_VALUE + 10 * slot + line);
}
// The list of faults found, and the buttons; "~Cancel" is DID_CANCEL.
inline constexpr unsigned short ID_GPT_FINDINGS = 6230;
inline constexpr unsigned short ID_GPT_NEXT = 6231;
inline constexpr unsigned short ID_GPT_PREVIOUS = 6232;

}  // namespace kelvor
