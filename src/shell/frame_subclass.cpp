/*
 * Adjusts the frame's tracking limits: SubframeProcedure sits in front of the original frame
 * procedure and rewrites what that procedure answers to WM_QUERYTRACKINFO, while other messages
 * pass straight through. A move gets a grid from TrackMove; a size change gets a grid and an outer
 * boundary from TrackSize. Both read the cell sizes in the shared editor state.
 */
#include "core/editor_state.h"
#include "shell/main_window.h"
#include "core/presentation_space.h"

namespace kelvor {
namespace {

constexpr LONG kDumpColumns = 70;
constexpr LONG kButtonColumnCells = 7;

// Moving: horizontally in whole cells, vertically by pixel with the keyboard
// stepping a cell.
void TrackMove(TRACKINFO& track) {
  track.cxGrid = editor.cellWidth;
  track.cxKeyboard = editor.cellWidth;
  track.cyGrid = 1;
  track.cyKeyboard = editor.cellHeight;
  track.fs |= TF_GRID;
}

// Sizing: in whole cells, and never beyond the 32 x 70 text area plus the
// button column.
void TrackSize(HWND frame, TRACKINFO& track) {
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  RECTL area = {};
  WinQueryWindowRect(client, &area);
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  // The boundary below counts 70 columns from the client's left edge, so the view is first
  // scrolled back to column 0; the row origin stays.
  VioSetOrg(originRow, 0, editor.presentationSpace);

  const LONG cellWidth = editor.cellWidth;
  const LONG cellHeight = editor.cellHeight;
  const LONG defaultWidth = editor.defaultCellWidth;
  const LONG defaultHeight = editor.defaultCellHeight;
  RECTL boundary = {};
  // Only the rows from the origin down can still appear below the top edge: with originRow 4 and
  // 32 rows, that is 28 cells plus one default cell height.
  boundary.yBottom = area.yTop - cellHeight * (kScreenRows - originRow) - defaultHeight;
  boundary.xRight = area.xLeft + kDumpColumns * cellWidth + kButtonColumnCells * defaultWidth;
  boundary.yTop = area.yTop + defaultHeight + cellHeight * (kScreenRows - editor.visibleRows + 1);
  boundary.xLeft = area.xLeft - cellWidth * (kDumpColumns - editor.visibleColumns) - kButtonColumnCells * defaultWidth;
  WinMapWindowPoints(client, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&boundary), 2);
  WinCalcFrameRect(frame, &boundary, FALSE);
  track.rclBoundary = boundary;
  track.fs |= TF_ALLINBOUNDARY | TF_GRID;
  track.cxGrid = cellWidth;
  track.cyGrid = cellHeight;
  track.cxKeyboard = cellWidth;
  track.cyKeyboard = cellHeight;
}

}  // namespace

MRESULT EXPENTRY SubframeProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message != WM_QUERYTRACKINFO || editor.oldFrameProcedure == nullptr) {
    return editor.oldFrameProcedure != nullptr ? editor.oldFrameProcedure(window, message, mp1, mp2)
                                               : WinDefWindowProc(window, message, mp1, mp2);
  }
  // The original procedure fills the TRACKINFO first; called later, it could overwrite the values
  // set here.
  editor.oldFrameProcedure(window, message, mp1, mp2);
  auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
  if (track == nullptr) return (MRESULT)TRUE;
  const ULONG flags = LONGFROMMP(mp1);
  // TF_MOVE is all four edge bits together, so the whole mask must match: TF_LEFT alone is a
  // sizing drag and goes on to TrackSize.
  if ((flags & TF_MOVE) == TF_MOVE) {
    TrackMove(*track);
  } else if ((flags & (TF_MOVE | TF_SETPOINTERPOS)) != 0) {
    TrackSize(window, *track);
  }
  return (MRESULT)TRUE;
}

}  // namespace kelvor
