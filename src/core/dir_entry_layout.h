// The layout of a 32-byte FAT directory entry: where each field lies, the
// attribute bits, and readers of the single fields. The whole entry as the
// assistant's form shows it is dir_entry.h's.
#pragma once

#include "core/little_endian.h"
#include "os2.h"

namespace kelvor {

inline constexpr unsigned kDirEntrySize = 32;
inline constexpr unsigned kDirEntriesPerSector = 16;

// Offsets of the fields (the name is bytes 0-7, the extension 8-10).
inline constexpr unsigned kDirEntryExtensionOffset = 8;
inline constexpr unsigned kDirEntryAttributesOffset = 11;
inline constexpr unsigned kDirEntryEaHandleOffset = 20;
inline constexpr unsigned kDirEntryTimeOffset = 22;
inline constexpr unsigned kDirEntryDateOffset = 24;
inline constexpr unsigned kDirEntryStartClusterOffset = 26;
inline constexpr unsigned kDirEntryFileSizeOffset = 28;

// Attribute bits, in the order of the assistant's six buttons.
inline constexpr BYTE kAttributeArchive = 0x20;
inline constexpr BYTE kAttributeDirectory = 0x10;
inline constexpr BYTE kAttributeVolumeLabel = 0x08;
inline constexpr BYTE kAttributeSystem = 0x04;
inline constexpr BYTE kAttributeHidden = 0x02;
inline constexpr BYTE kAttributeReadOnly = 0x01;

inline BYTE DirEntryAttributes(const unsigned char* entry) { return entry[kDirEntryAttributesOffset]; }
inline USHORT DirEntryStartCluster(const unsigned char* entry) { return Le16(entry + kDirEntryStartClusterOffset); }
inline ULONG DirEntryFileSize(const unsigned char* entry) { return Le32(entry + kDirEntryFileSizeOffset); }

}  // namespace kelvor
