/*
 * Maps cells of the drawn dump to byte numbers by arithmetic on the column constants, keeping no
 * state. A column is first sorted into its area; the strict lookup then refuses cells without a
 * byte, while the nearest lookup moves the cell onto a byte before asking the strict one.
 */
#include "view/dump_cells.h"

namespace kelvor {

DumpArea AreaOfColumn(LONG column) {
  if (column < kHexAreaFirstColumn) return DumpArea::Outside;
  if (column <= kHexAreaLastColumn) return DumpArea::Hex;
  if (column == kMarkerColumn) return DumpArea::Marker;
  if (column <= kCharacterAreaLastColumn) return DumpArea::Character;
  if (column == kSeparatorColumn) return DumpArea::Separator;
  if (column < kDumpLineLength) return DumpArea::Offset;
  return DumpArea::Outside;
}

bool IsDumpCell(LONG row, LONG column) {
  return row >= 0 && row < kDumpCellRows && column >= 0 && column < kDumpCellColumns;
}

bool ByteOfCell(LONG row, LONG column, ULONG& byte) {
  if (row < 0) return false;
  // Row 2 starts at byte 32, so hex column 7 gives 32 + 7 / 3 = 34, and character column 51 gives
  // 32 + 2 = 34 too.
  const ULONG first = static_cast<ULONG>(row) * kDumpBytesPerRow;
  switch (AreaOfColumn(column)) {
    case DumpArea::Hex:
      byte = first + static_cast<ULONG>(column / 3);
      return true;
    case DumpArea::Character:
      byte = first + static_cast<ULONG>(column - kCharacterAreaFirstColumn);
      return true;
    default:
      return false;
  }
}

bool IsHighNibbleColumn(LONG column) { return column >= 0 && column % 3 == 0; }

ULONG NearestByteOfCell(LONG row, LONG column) {
  if (row < 0) row = 0;
  if (column < kHexAreaFirstColumn) column = kHexAreaFirstColumn;
  if (column == kMarkerColumn) column = kCharacterAreaFirstColumn;
  if (column > kCharacterAreaLastColumn) column = kCharacterAreaLastColumn;
  ULONG byte = 0;
  ByteOfCell(row, column, byte);
  return byte;
}

}  // namespace kelvor
