// The fixed layout of one dump row: 16 bytes of the buffer as 69 characters.
//
//   columns 3k, 3k+1   the two hex digits of byte k (k = 0-15), 3k+2 a blank
//   column 48          the marker column
//   columns 49-64      the character cells of the 16 bytes
//   column 65          the separator before the offset
//   columns 66-68      the row's offset, three hex digits
//
// The sector editor, the mouse placement and the entry marker rely on it.
#pragma once

namespace kelvor {

inline constexpr int kDumpLineLength = 69;
inline constexpr int kDumpBytesPerRow = 16;
inline constexpr int kLastHexColumn = 47;
inline constexpr int kMarkerColumn = 48;
inline constexpr int kCharacterColumn = 49;
inline constexpr int kSeparatorColumn = 65;
inline constexpr int kOffsetColumn = 66;

// How the character column shows a byte: through the EBCDIC table when ebcdic
// is set; then, when printable is set, "." for every value outside 0x20-0x7E,
// else "." for 0x00 only.
unsigned char CharacterCell(unsigned char byte, bool ebcdic, bool printable);

// Writes one 69-character row (no terminator) into line: the bytes
// bytes[0 .. dataBytes-1] (dataBytes at most 16; the rest of the row is drawn
// blank), the marker, the separator and the offset.
void FormatDumpRow(char* line, const unsigned char* bytes, unsigned dataBytes, unsigned offset,
                   char marker, char separator, bool ebcdic, bool printable);

// The byte under the cell at (row, column) of the dump, counted from the first
// byte drawn: 16 row + column / 3 in the hex area (column <= 47), 16 row +
// column - 49 in the character area (column >= 49). The marker column 48 holds
// no byte; it gives 16 row + 16.
unsigned ByteUnderCell(unsigned row, unsigned column);

}  // namespace kelvor
