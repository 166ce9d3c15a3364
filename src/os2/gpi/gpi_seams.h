// What gpi offers the other areas of the layer: the presentation spaces and
// device contexts of windows, and the texts painted into them.
#pragma once

#include <string>

#include "os2.h"

class QPainter;

namespace os2::gpi {
// The presentation space that WinBeginPaint / WinGetPS hand out for a window.
HPS CreateWindowPS(HWND window, QPainter* painter);
void DestroyWindowPS(HPS ps);
// WinOpenWindowDC: the device context of a window, and its window.
HDC OpenWindowDC(HWND window);
HWND WindowOfDC(HDC dc);
// The texts drawn with GpiCharStringAt into the window in its last paint, in
// drawing order, as CP850 bytes (the automation dumps the status bar from it).
// Several texts are joined with a line feed; while a paint runs, the texts it
// has drawn so far.
std::string TextPaintedInto(HWND window);
// What was drawn into the window outside its paints (WinGetPS) stays on top of
// it until this is called; WinInvalidateRect of the window calls it.
void DiscardDrawingOutsidePaint(HWND window);
}  // namespace os2::gpi
