// The screen image that Print to Printer sends: the used rows of the text
// presentation space as plain text, each row the character bytes of its cells
// (attributes dropped, trailing blanks kept) followed by carriage return and
// line feed.
#pragma once

#include <cstddef>

#include "os2.h"

namespace kelvor {

inline constexpr USHORT kPrintLineEnd = 2;  // carriage return, line feed

// The rows to print: usedRows (the last non-blank row plus one), at least 1
// and never more than the rows the cell buffer holds (0 when it holds none).
USHORT PrintedRows(USHORT usedRows, std::size_t cellBufferLength, USHORT columns);

// Bytes of an image of `rows` rows: rows x (columns + 2).
std::size_t ScreenImageLength(USHORT rows, USHORT columns);

// Copies `rows` rows of `columns` 4-byte cells into image, which holds
// ScreenImageLength(rows, columns) bytes.
void CopyScreenImage(const unsigned char* cells, USHORT rows, USHORT columns, unsigned char* image);

}  // namespace kelvor
