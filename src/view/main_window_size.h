// The main window's size in whole character cells.
#pragma once

#include "os2.h"

namespace kelvor {

struct FrameBox {
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
};

// Applies the requested cell size (fontCellWidth x fontCellHeight), then
// sizes the frame to the 70 dump columns, the 7-cell button column, 32 text
// rows and the status bar, and centres it on the screen.
void SizeMainWindow();

// Reads the screen and frame metrics into the editor state.
void QueryScreenMetrics();

// The maximized frame for the current metrics: the full text area, centred,
// its height cut to whole text rows when the screen is too low.
FrameBox MaximizedFrame();

}  // namespace kelvor
