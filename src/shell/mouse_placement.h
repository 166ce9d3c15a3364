// Placing the text cursor with the mouse.
#pragma once

#include "os2.h"

namespace kelvor {

// Where a click at (x, y) client pixels lands, for the given origin.
struct CellPlacement {
  SHORT row;           // presentation-space row (includes the origin row)
  SHORT column;        // after the moves below
  SHORT clickedColumn; // before them
  bool betweenBytes;   // the blank between two hex bytes: moved to the next byte, with a beep
  bool markerGap;      // columns 47-48: the entry commands act, the column becomes 49
  bool pastCharacters; // beyond column 64: moved back to 64, with a beep
  bool outside;        // not a cell of the 32 x 76 presentation space: ignored
};

CellPlacement PlaceClick(LONG x, LONG y, SHORT originRow, SHORT originColumn);

// Handles a button press (single click) or a button-1 double click on the
// client. Returns the message result.
MRESULT PlaceCursorByMouse(HWND client, ULONG message, MPARAM mp1, MPARAM mp2, bool doubleClick);

}  // namespace kelvor
