// The status bar: one line in white on brown along the bottom of the client
// with the position of what is shown.
#pragma once

#include "os2.h"

namespace kelvor {

inline constexpr char kStatusClass[] = "STATUS";

struct StatusLine {
  bool shown;     // false in Busy and Map: nothing is drawn
  bool idle;      // a mode without a position: the position commands are switched off
  char text[128];
  LONG x;         // start of the text in pixels
};

// The line for the current mode, printing flag and position.
StatusLine ComposeStatusLine();

// The sector number the line shows in a disk or volume mode: the disk's
// absolute sector, or a volume's sector counted from the volume's start.
ULONG ShownSectorNumber();

// Window procedure of the "STATUS" class.
MRESULT EXPENTRY StatusWindowProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Tells a running --script driver the editor mode for its dump.
void ReportModeToAutomation();

// Requests a repaint of the status bar; ignored while the volume map is shown.
void InvalidateStatus();

}  // namespace kelvor
