// The columns of a dump row and the one mapping from a cell of the dump to a
// byte of the buffer. The renderer, the sector editor, the mouse placement,
// the status line and the directory-entry marker all go through it.
//
//   columns 0-47    the hex area: byte k at 3k (high nibble) and 3k+1 (low
//                   nibble), 3k+2 the blank between bytes; 46 is the low
//                   nibble of byte 15, 47 the blank after it
//   columns 47-48   the gap before the character area (for the mouse)
//   column 48       the marker column, which belongs to no byte
//   columns 49-64   the character area: byte k at 49+k
//   column 65       the separator before the offset
//   columns 66-68   the row's offset, three hex digits
//   columns 69-75   never written by the renderer
//
// Byte numbers count from the first byte drawn: row r holds 16 r to 16 r + 15.
#pragma once

#include "os2.h"

namespace kelvor {

inline constexpr int kDumpLineLength = 69;
inline constexpr int kDumpBytesPerRow = 16;

inline constexpr int kHexAreaFirstColumn = 0;
inline constexpr int kHexAreaLastDigitColumn = 46;
inline constexpr int kHexAreaLastColumn = 47;
inline constexpr int kGapFirstColumn = 47;
inline constexpr int kGapLastColumn = 48;
inline constexpr int kMarkerColumn = 48;
inline constexpr int kCharacterAreaFirstColumn = 49;
inline constexpr int kCharacterAreaLastColumn = 64;
inline constexpr int kSeparatorColumn = 65;
inline constexpr int kOffsetColumn = 66;

// The cells of the presentation space the dump is drawn into.
inline constexpr int kDumpCellRows = 32;
inline constexpr int kDumpCellColumns = 76;

enum class DumpArea {
  Hex,        // 0-47
  Marker,     // 48
  Character,  // 49-64
  Separator,  // 65
  Offset,     // 66-68
  Outside,    // a negative column, or 69 and beyond
};

DumpArea AreaOfColumn(LONG column);

// True for a cell of the 32 x 76 presentation space.
bool IsDumpCell(LONG row, LONG column);

// The byte under cell (row, column): 16 row + column / 3 in the hex area,
// 16 row + column - 49 in the character area. False for a negative row and
// for the marker, separator, offset and outside columns, which hold no byte.
bool ByteOfCell(LONG row, LONG column, ULONG& byte);

// In the hex area: whether the column shows the high nibble (column mod 3 =
// 0). The low nibble and the blank between bytes both count as low.
bool IsHighNibbleColumn(LONG column);

// The byte the status line gives for the cursor on (row, column): the byte of
// the cell, or for a cell between the areas the nearest byte cell of its row
// (the marker column counts as column 49, the separator and beyond as 64, a
// negative column as 0). A negative row counts as row 0.
ULONG NearestByteOfCell(LONG row, LONG column);

// The columns of byte k (0-15) of a row.
inline constexpr LONG HexColumnOfByte(int k) { return 3 * k; }
inline constexpr LONG CharacterColumnOfByte(int k) { return kCharacterAreaFirstColumn + k; }

// Directory entries are 32 bytes, two rows each: entry e starts on row 2 e.
inline constexpr LONG RowOfEntry(unsigned entry) { return 2 * static_cast<LONG>(entry); }
inline constexpr unsigned EntryOfRow(LONG row) { return row < 0 ? 0 : static_cast<unsigned>(row / 2); }

}  // namespace kelvor
