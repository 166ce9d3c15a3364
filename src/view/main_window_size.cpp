/*
 * Turns a character cell size and the system's frame metrics into a size and position for the main
 * window. SizeMainWindow applies the requested cell size, reads back the one in force, refreshes
 * the metrics in the editor state and then moves the frame. MaximizedFrame works from that state
 * alone, so the metrics and cell sizes must be filled in before it is called. Two cell sizes are
 * mixed throughout: the dump is measured in cellWidth and cellHeight, the button column and status
 * line in the default cell.
 */
#include "view/main_window_size.h"

#include "core/text_window.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/status_bar.h"

namespace kelvor {
namespace {

constexpr LONG kDumpColumns = 70;
constexpr LONG kButtonColumnCells = 7;

// Sets the text height in both frame height sums; the client rectangle in SizeMainWindow uses
// kScreenRows whatever the mark says.
LONG TextLines() { return IsChecked(IDM_FULL_SECTOR) ? 32 : 16; }

}  // namespace

void QueryScreenMetrics() {
  editor.screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  editor.screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  editor.vScrollWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  editor.hScrollHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  editor.sizeBorderWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  editor.sizeBorderHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
  editor.titleBarHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  editor.menuHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
}

void SizeMainWindow() {
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  const APIRET16 rc = VioSetDeviceCellSize(static_cast<SHORT>(editor.fontCellHeight),
                                           static_cast<SHORT>(editor.fontCellWidth), editor.presentationSpace);
  ReportSystemError(rc, kLocationCellSize, editor.frameWindow);
  // The device may settle on a cell near the requested one, so all sizes below use the values read
  // back, not fontCellWidth and fontCellHeight.
  VioGetDeviceCellSize(&editor.cellHeight, &editor.cellWidth, editor.presentationSpace);

  RECTL frame = {0, 0, kButtonColumnCells * editor.defaultCellWidth + kDumpColumns * editor.cellWidth,
                 kScreenRows * editor.cellHeight + editor.defaultCellHeight};
  // FALSE converts from client to frame: the rectangle goes in as the client area and comes back
  // enlarged by the frame's controls.
  WinCalcFrameRect(editor.frameWindow, &frame, FALSE);

  QueryScreenMetrics();
  const LONG border = editor.sizeBorderHeight;
  // h and w serve only to centre the window; the size that is set comes from the frame rectangle.
  USHORT h = static_cast<USHORT>(2 * border + editor.titleBarHeight + editor.hScrollHeight +
                                 TextLines() * editor.cellHeight + editor.defaultCellHeight + editor.menuHeight - 1);
  USHORT w = static_cast<USHORT>(kDumpColumns * editor.cellWidth + 2 * editor.sizeBorderWidth + editor.vScrollWidth +
                                 kButtonColumnCells * editor.defaultCellWidth);
  if (h > screenHeight + 2 * border) h = static_cast<USHORT>(screenHeight + 2 * border);
  if (w > screenWidth + 2 * editor.sizeBorderWidth) w = static_cast<USHORT>(screenWidth + 2 * editor.sizeBorderWidth);

  const SHORT x = static_cast<SHORT>(static_cast<SHORT>(screenWidth - w) / 2);
  const SHORT y = h == screenHeight ? 0 : static_cast<SHORT>(static_cast<SHORT>(screenHeight - h) / 2);
  LONG cx = frame.xRight - frame.xLeft;
  LONG cy = frame.yTop - frame.yBottom;
  if (cx > screenWidth) cx = screenWidth;
  if (cy > screenHeight) cy = screenHeight;
  // SWP_RESTORE brings a minimized or maximized window back to its normal state, so that the new
  // size takes hold there too.
  WinSetWindowPos(editor.frameWindow, HWND_TOP, x, y, cx, cy, SWP_RESTORE | SWP_MOVE | SWP_SIZE | SWP_ZORDER);

  ReportSystemError(ShowPresentationSpace(), kLocationShowPresentationSpace, editor.frameWindow);
  SetCursorShape();
  InvalidateStatus();
}

// Moves no window, it only returns the box.
FrameBox MaximizedFrame() {
  const LONG border = editor.sizeBorderHeight;
  const LONG screenWidth = editor.screenWidth;
  const LONG screenHeight = editor.screenHeight;
  const SHORT w = static_cast<SHORT>(kButtonColumnCells * editor.defaultCellWidth + kDumpColumns * editor.cellWidth +
                                     editor.vScrollWidth + 2 * editor.sizeBorderWidth - 1);
  SHORT h = static_cast<SHORT>(TextLines() * editor.cellHeight + editor.defaultCellHeight + editor.menuHeight +
                               2 * border + editor.titleBarHeight + editor.hScrollHeight - 1);
  // Lets the two borders hang off the screen: with a height of 768 and a border of 4, h is at most
  // 776 and y becomes -4.
  if (h > screenHeight + 2 * border) h = static_cast<SHORT>(screenHeight + 2 * border);

  FrameBox box = {};
  box.cx = w;
  box.x = static_cast<SHORT>(screenWidth - w) / 2;
  // A frame lower than the screen keeps its full height; from here on the others are cut to whole
  // rows.
  if (screenHeight > h) {
    box.cy = h;
    box.y = static_cast<SHORT>(screenHeight - h) / 2;
    return box;
  }
  LONG height = h - 2 * border <= screenHeight ? h : screenHeight + 2 * border;
  box.y = static_cast<SHORT>(screenHeight - h) / 2;
  const LONG fixed = 2 * border + editor.titleBarHeight + editor.menuHeight + editor.defaultCellHeight +
                     editor.hScrollHeight;
  // Only the text part is rounded down. With a height of 776, fixed parts of 80 and 25-pixel
  // cells, 696 / 25 gives 27 rows and a height of 755. The test keeps an unset cell height from
  // dividing by zero.
  if (editor.cellHeight > 0) height = (height - fixed) / editor.cellHeight * editor.cellHeight + fixed;
  box.cy = height;
  return box;
}

}  // namespace kelvor
