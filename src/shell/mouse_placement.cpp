/*
 * Turns a mouse click into a cursor position in the dump. PlaceClick works out the cell from
 * pixels and the scroll origin, and PlaceCursorByMouse acts on the flags it returns: it beeps,
 * picks or opens a directory entry, then moves the cursor and refreshes the status bar.
 */
#include "shell/mouse_placement.h"

#include "fat/volume_navigation.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "view/status_bar.h"
#include "view/dump_cells.h"
#include "view/sector_display.h"
#include "view/sector_editor.h"

namespace kelvor {
namespace {

// Division rounding down, so that a pixel just above or left of the first
// cell lands on row or column -1 instead of 0.
LONG FloorDivide(LONG value, LONG divisor) {
  const LONG quotient = value / divisor;
  // C++ division rounds toward zero: -1 / 8 gives 0 with remainder -1, so one is subtracted to
  // give -1.
  return value % divisor != 0 && (value < 0) != (divisor < 0) ? quotient - 1 : quotient;
}

}  // namespace

CellPlacement PlaceClick(LONG x, LONG y, SHORT originRow, SHORT originColumn) {
  CellPlacement placement = {};
  if (editor.cellWidth <= 0 || editor.cellHeight <= 0) {
    placement.outside = true;
    return placement;
  }
  const LONG above = y - editor.defaultCellHeight;
  const LONG column = FloorDivide(x, editor.cellWidth) + originColumn;
  // Window y grows upward and rows grow downward, so the distance is taken from the top. With 25
  // visible rows, both cell heights 16 and origin 0, y 417 to 432 is row 0, 416 is row 1 and 433
  // is row -1, which is outside.
  const LONG row = FloorDivide((editor.visibleRows + 1) * editor.cellHeight - above, editor.cellHeight) + originRow;
  placement.outside = !IsDumpCell(row, column);
  if (placement.outside) return placement;
  placement.row = static_cast<SHORT>(row);
  placement.column = static_cast<SHORT>(column);
  placement.clickedColumn = placement.column;
  if (column <= kHexAreaLastDigitColumn) {
    // A byte takes two digit columns and a blank, so column 5 is the blank after byte 1 and the
    // cursor moves to column 6, the high digit of byte 2.
    if (column % 3 == 2) {
      ++placement.column;
      placement.betweenBytes = true;
    }
  } else if (column >= kGapFirstColumn && column <= kGapLastColumn) {
    placement.markerGap = true;
    placement.column = kCharacterAreaFirstColumn;
  } else if (column > kCharacterAreaLastColumn) {
    placement.column = kCharacterAreaLastColumn;
    placement.pastCharacters = true;
  }
  return placement;
}

MRESULT PlaceCursorByMouse(HWND client, ULONG message, MPARAM mp1, MPARAM mp2, bool doubleClick) {
  if (WinQueryActiveWindow(HWND_DESKTOP) != editor.frameWindow || !editor.blockShown) {
    DosBeep(50, 50);
    return WinDefWindowProc(client, message, mp1, mp2);
  }
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  const LONG x = SHORT1FROMMP(mp1);
  const LONG y = SHORT2FROMMP(mp1);
  const CellPlacement placement = PlaceClick(x, y, originRow, originColumn);
  // A click beside the 32 x 76 cells (a window larger than the text area)
  // names no cell: it changes neither the cursor nor the entry.
  if (placement.outside) return (MRESULT)TRUE;
  if (placement.betweenBytes) DosBeep(50, 10);
  if (placement.markerGap) {
    const bool entriesOn = IsButtonEnabled(NextEntryButton);
    if (!doubleClick) {
      if (entriesOn) {
        editor.entryIndex = static_cast<unsigned char>(EntryOfRow(placement.row));
        RenderSector('V');
      } else {
        DosBeep(50, 10);
      }
    } else if (entriesOn) {
      // The entry must be chosen before OpenSelectedEntry is called, as that call is given no row.
      editor.entryIndex = static_cast<unsigned char>(EntryOfRow(placement.row));
      if (IsButtonEnabled(SelectButton)) {
        OpenSelectedEntry();
      } else {
        DosBeep(300, 100);
      }
    }
  }
  if (placement.pastCharacters) DosBeep(50, 10);
  VioSetCurPos(static_cast<USHORT>(placement.row), static_cast<USHORT>(placement.column), editor.presentationSpace);
  // Taken from the adjusted cell, not the clicked one, so the offset agrees with the cursor just
  // placed.
  editor.cursorOffset = CursorOffsetOfCell(placement.row, placement.column);
  InvalidateStatus();
  return (MRESULT)TRUE;
}

}  // namespace kelvor
