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

// FAT32 keeps the high word of the start cluster where FAT12 and FAT16 keep
// the EA handle (bytes 20-21); the low word is bytes 26-27. The cluster has
// 28 bits: the top four of the high word are not part of it.
inline constexpr unsigned kDirEntryHighClusterOffset = kDirEntryEaHandleOffset;
inline ULONG DirEntryStartCluster28(const unsigned char* entry) {
  return (ULONG{Le16(entry + kDirEntryHighClusterOffset)} << 16 | Le16(entry + kDirEntryStartClusterOffset)) &
         0x0FFFFFFF;
}
// Stores a 28-bit start cluster in both words; the top four bits of the high
// word stay as they were.
inline void SetDirEntryStartCluster28(unsigned char* entry, ULONG cluster) {
  const USHORT high = static_cast<USHORT>((Le16(entry + kDirEntryHighClusterOffset) & 0xF000) | ((cluster >> 16) & 0x0FFF));
  PutLe16(entry + kDirEntryHighClusterOffset, high);
  PutLe16(entry + kDirEntryStartClusterOffset, static_cast<USHORT>(cluster));
}

}  // namespace kelvor
