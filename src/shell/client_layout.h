// The layout of the client window: how many text rows and columns are
// visible, the scroll ranges, the origin, and where the buttons, the status
// bar and the return bar stand.
#pragma once

#include "os2.h"

namespace kelvor {

struct WindowBox {
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
};

struct ClientLayout {
  SHORT visibleRows;     // whole text rows above the status bar, less one
  SHORT visibleColumns;  // whole columns left of the buttons, plus the 6 under them
  SHORT originRow;       // r: the origin row kept in range
  SHORT originColumn;    // c: the origin column kept in range (the space's origin itself goes to column 0)
  SHORT verticalLast;    // the vertical scroll range is 0 ... verticalLast
  SHORT horizontalLast;  // the horizontal scroll range is 0 ... horizontalLast
  WindowBox status;
  WindowBox buttons[11];  // by position from the bottom
  WindowBox returnBar;
};

// The layout for a client of cx x cy pixels with the current cell sizes and
// the given origin.
ClientLayout ComputeClientLayout(LONG cx, LONG cy, SHORT originRow, SHORT originColumn);

// Applies the layout for a new client size: status bar, visible area, origin,
// scroll bars, cursor, buttons and return bar.
void LayoutClient(HWND client, LONG cx, LONG cy);

}  // namespace kelvor
