// Where a window lies on the screen, in desktop coordinates, and its measures.
#pragma once

#include "os2.h"

namespace harness {

// The window's rectangle on the desktop.
inline RECTL ScreenRect(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  POINTL origin{0, 0};
  WinMapWindowPoints(WinQueryWindow(hwnd, QW_PARENT), HWND_DESKTOP, &origin, 1);
  return {origin.x + swp.x, origin.y + swp.y, origin.x + swp.x + swp.cx, origin.y + swp.y + swp.cy};
}
inline LONG Width(const RECTL& rect) { return rect.xRight - rect.xLeft; }
inline LONG Height(const RECTL& rect) { return rect.yTop - rect.yBottom; }

}  // namespace harness
