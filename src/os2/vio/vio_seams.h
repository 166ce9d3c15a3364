// What vio offers the other areas of the layer: the AVIO presentation space
// of a window and its painting.
#pragma once

#include "os2.h"

class QPainter;

namespace os2::vio {
// The AVIO presentation space associated with a window, or 0.
HVPS PresentationSpaceOf(HWND window);
// Paints the associated presentation space into the window (used by VioShowPS
// while the window's paint runs).
void PaintPresentationSpace(HWND window, QPainter& painter);
// Where VioAssociate finds the window of a device context: gpi tells it
// when it opens the first window device context. Until then, no device
// context is a window's (PMERR_INV_HDC).
using WindowOfDCSource = HWND (*)(HDC dc);
void SetWindowOfDC(WindowOfDCSource source);
// The part of the window (its pels, top-left origin) that the associated
// presentation space's cells cover; empty when none. Its paint draws every
// pel there, so the window's background need not be filled under it (pm
// asks it, once cells are shown in a window).
void CellAreaOf(HWND window, int& x, int& y, int& width, int& height);
}  // namespace os2::vio
