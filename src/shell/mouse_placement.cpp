#include "shell/mouse_placement.h"

#include "fat/volume_navigation.h"
#include "shell/editor_state.h"
#include "shell/navigation_buttons.h"
#include "shell/status_bar.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

constexpr SHORT kLastHexColumn = 46;
constexpr SHORT kFirstCharacterColumn = 49;
constexpr SHORT kLastCharacterColumn = 64;

}  // namespace

CellPlacement PlaceClick(LONG x, LONG y, SHORT originRow, SHORT originColumn) {
  CellPlacement placement = {};
  const LONG above = y - editor.defaultCellHeight;
  const LONG column = x / editor.cellWidth + originColumn;
  const LONG row = ((editor.visibleRows + 1) * editor.cellHeight - above) / editor.cellHeight + originRow;
  placement.row = static_cast<SHORT>(row);
  placement.column = static_cast<SHORT>(column);
  placement.clickedColumn = placement.column;
  if (placement.column >= 0 && placement.column <= kLastHexColumn) {
    if (placement.column % 3 == 2) {
      ++placement.column;
      placement.betweenBytes = true;
    }
  } else if (placement.column == kLastHexColumn + 1 || placement.column == kLastHexColumn + 2) {
    placement.markerGap = true;
    placement.column = kFirstCharacterColumn;
  } else if (placement.column > kLastCharacterColumn) {
    placement.column = kLastCharacterColumn;
    placement.pastCharacters = true;
  }
  return placement;
}

ULONG CursorOffsetOfCell(SHORT row, SHORT column) {
  if (column > kLastHexColumn + 1) return static_cast<ULONG>(row * 16 + (column - kFirstCharacterColumn));
  return static_cast<ULONG>(row * 16 + column / 3);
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
  if (placement.betweenBytes) DosBeep(50, 10);
  if (placement.markerGap) {
    const bool entriesOn = IsButtonEnabled(NextEntryButton);
    if (!doubleClick) {
      if (entriesOn) {
        editor.entryIndex = static_cast<unsigned char>(placement.row / 2);
        RenderSector('V');
      } else {
        DosBeep(50, 10);
      }
    } else if (entriesOn) {
      editor.entryIndex = static_cast<unsigned char>(placement.row / 2);
      if (IsButtonEnabled(SelectButton)) {
        OpenSelectedEntry();
      } else {
        DosBeep(300, 100);
      }
    }
  }
  if (placement.pastCharacters) DosBeep(50, 10);
  VioSetCurPos(static_cast<USHORT>(placement.row), static_cast<USHORT>(placement.column), editor.presentationSpace);
  editor.cursorOffset = CursorOffsetOfCell(placement.row, placement.column);
  InvalidateStatus();
  return (MRESULT)TRUE;
}

}  // namespace kelvor
