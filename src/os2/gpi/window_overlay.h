// What a program draws into a window outside the window's paint (through
// WinGetPS): kept in an image shown on top of the window's widget, as PM shows
// such drawing on the screen at once, until the window is invalidated or
// destroyed. Main thread only.
#pragma once

#include <QImage>

#include "os2.h"

class QWidget;

namespace os2::gpi {

// The image for drawing into the window (the widget's size, transparent where
// nothing was drawn), or nullptr when the window has no widget.
QImage* OverlayImage(HWND window, QWidget* widget);
// Shows what was drawn into the image.
void OverlayChanged(HWND window);
// DiscardDrawingOutsidePaint (a seam) forgets the image when the window is
// repainted.

}  // namespace os2::gpi
