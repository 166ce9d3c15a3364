#include "shell/client_layout.h"

#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/presentation_space.h"

namespace kelvor {
namespace {

constexpr int kButtonColumnCells = 7;
constexpr int kCtrlTPosition = 10;

// HWND_TOP takes effect only when extra contains SWP_ZORDER; otherwise the stacking order stays.
void Place(HWND window, const WindowBox& box, ULONG extra) {
  WinSetWindowPos(window, HWND_TOP, box.x, box.y, box.cx, box.cy, SWP_MOVE | SWP_SIZE | extra);
}

void SetScrollBar(HWND bar, SHORT position, SHORT last, SHORT visible, SHORT total) {
  WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(position), MPFROM2SHORT(0, last));
  WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(visible, total), MPVOID);
}

}  // namespace

// Cell sizes must be nonzero, as they are divisors.
ClientLayout ComputeClientLayout(LONG cx, LONG cy, SHORT originRow, SHORT originColumn) {
  ClientLayout layout = {};
  const LONG cellWidth = editor.cellWidth;
  const LONG cellHeight = editor.cellHeight;
  const LONG defaultWidth = editor.defaultCellWidth;
  const LONG defaultHeight = editor.defaultCellHeight;

  layout.status = {0, 0, cx, defaultHeight};
  // With 16-pixel cells and cy 400, (400 - 16) / 16 - 1 = 23.
  layout.visibleRows = static_cast<SHORT>((cy - defaultHeight) / cellHeight - 1);
  // With 8-pixel cells and cx 640, (640 - 56) / 8 + 6 = 79.
  layout.visibleColumns = static_cast<SHORT>((cx - kButtonColumnCells * defaultWidth) / cellWidth + 6);

  SHORT column = originColumn;
  const SHORT lastColumn = static_cast<SHORT>(kScreenColumns - layout.visibleColumns);
  if (column > lastColumn) column = lastColumn;
  SHORT row = originRow;
  if (row + layout.visibleRows >= kScreenRows) row = static_cast<SHORT>(kScreenRows - layout.visibleRows - 1);
  layout.originRow = row;
  layout.originColumn = column;
  // visibleRows leaves out one row that does fit, hence the further 1 here and the thumb size of
  // visibleRows + 1.
  layout.verticalLast = static_cast<SHORT>(kScreenRows - layout.visibleRows - 1);
  layout.horizontalLast = lastColumn;

  const LONG buttonWidth = kButtonColumnCells * defaultWidth;
  const LONG buttonHeight = (cy - defaultHeight) / kNavigationButtonCount;
  for (int position = 0; position < kNavigationButtonCount; ++position) {
    WindowBox& box = layout.buttons[position];
    box = {cx - buttonWidth, defaultHeight + position * buttonHeight, buttonWidth, buttonHeight};
  }
  // The top button takes up the division remainder: cy 400 gives height 384 / 11 = 34, and 34 * 13
  // / 10 = 44 reaches from 356 to exactly 400. Multiplying first matters, since 13 / 10 alone is
  // 1.
  layout.buttons[kCtrlTPosition].cy = cy > 200 ? buttonHeight * 13 / 10 : 2 * buttonHeight;
  layout.returnBar = {0, 0, cx, cellHeight + defaultHeight};
  return layout;
}

void LayoutClient(HWND client, LONG cx, LONG cy) {
  const HVPS ps = editor.presentationSpace;
  VioGetDeviceCellSize(&editor.cellHeight, &editor.cellWidth, ps);
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, ps);
  const ClientLayout layout = ComputeClientLayout(cx, cy, originRow, originColumn);

  Place(editor.statusWindow, layout.status, 0);
  editor.visibleRows = layout.visibleRows;
  editor.visibleColumns = layout.visibleColumns;
  const SHORT r = layout.originRow;
  const SHORT c = layout.originColumn;
  VioSetOrg(r, 0, ps);
  VioSetCurPos(static_cast<USHORT>(r), 0, ps);

  // During WM_CREATE the call creating the frame has not returned yet, so its handle may still be
  // unset.
  if (editor.frameWindow == NULLHANDLE) editor.frameWindow = WinQueryWindow(client, QW_PARENT);
  SetScrollBar(WinWindowFromID(editor.frameWindow, FID_VERTSCROLL), r, layout.verticalLast,
               static_cast<SHORT>(layout.visibleRows + 1), kScreenRows);
  SetScrollBar(WinWindowFromID(editor.frameWindow, FID_HORZSCROLL), c, layout.horizontalLast,
               layout.visibleColumns, kScreenColumns);

  // Reads back the position just set, column 0, so a c above 0 moves the cursor to c.
  USHORT cursorRow = 0;
  USHORT cursorColumn = 0;
  VioGetCurPos(&cursorRow, &cursorColumn, ps);
  LONG row = cursorRow;
  LONG column = cursorColumn;
  if (column < c) column = c;
  if (column > c + layout.visibleColumns - 1) column = c + layout.visibleColumns - 1;
  if (row < r) row = r;
  if (row > r + layout.visibleRows - 1) row = r + layout.visibleRows - 1;
  VioSetCurPos(static_cast<USHORT>(row), static_cast<USHORT>(column), ps);

  for (int position = 0; position < kNavigationButtonCount; ++position) {
    Place(editor.buttons[position], layout.buttons[position], 0);
  }
  // Hidden again at each layout, but placed on top so that it covers the status bar once shown.
  Place(editor.returnBar, layout.returnBar, SWP_ZORDER | SWP_HIDE);
}

}  // namespace kelvor
