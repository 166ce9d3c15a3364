/*
 * Turns a buffer of character cells into plain text lines for the printer. The three functions
 * must be given the same row and column counts, because the copy checks no bounds and relies on
 * the row limit and the computed length.
 */
#include "print/screen_image.h"

namespace kelvor {

namespace {
constexpr std::size_t kCellBytes = 4;
}  // namespace

USHORT PrintedRows(USHORT usedRows, std::size_t cellBufferLength, USHORT columns) {
  if (columns == 0) return 0;
  // A buffer of 8000 bytes at 80 columns holds 8000 / 320 = 25 rows; a partly filled last row is
  // not counted.
  const std::size_t heldRows = cellBufferLength / (kCellBytes * columns);
  if (heldRows == 0) return 0;
  std::size_t rows = usedRows == 0 ? 1 : usedRows;
  if (rows > heldRows) rows = heldRows;
  return static_cast<USHORT>(rows);
}

std::size_t ScreenImageLength(USHORT rows, USHORT columns) {
  return static_cast<std::size_t>(rows) * (static_cast<std::size_t>(columns) + kPrintLineEnd);
}

void CopyScreenImage(const unsigned char* cells, USHORT rows, USHORT columns, unsigned char* image) {
  for (USHORT row = 0; row < rows; ++row) {
    const unsigned char* cell = cells + static_cast<std::size_t>(row) * columns * kCellBytes;
    for (USHORT column = 0; column < columns; ++column) {
      *image++ = cell[column * kCellBytes];
    }
    *image++ = '\r';
    *image++ = '\n';
  }
}

}  // namespace kelvor
