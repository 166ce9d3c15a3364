// Drawing on a presentation space: finds the painter for its surface and turns
// PM's coordinates (bottom-left origin) into Qt's (top-left origin).
#pragma once

#include <QRect>

#include "os2/internal/function_ref.h"

#include "os2/gpi/gpi_objects.h"

class QPainter;

namespace os2::gpi {

struct Drawing;
// The drawing of one call, by reference: DrawOn runs it before it returns.
using DrawRef = os2::FunctionRef<void(Drawing&)>;

struct Drawing {
  PresentationSpace& space;
  QPainter* painter;      // nullptr: the surface keeps no picture (attributes only)
  int height;             // of the surface, for flipping y
  HWND paintingWindow;    // the window whose paint this drawing is part of, or 0

  // PM rectangle (right and top exclusive) -> Qt rectangle.
  QRect ToQt(const RECTL& rectangle) const {
    return QRect(rectangle.xLeft, height - rectangle.yTop, rectangle.xRight - rectangle.xLeft,
                 rectangle.yTop - rectangle.yBottom);
  }
  // The Qt y of a PM baseline or row.
  int ToQtY(LONG y) const { return height - y; }
};

// Runs `draw` with the space's surface; false for an unknown handle. The
// painter's state is saved before and restored after. Takes the table lock
// itself (draw runs with it held).
bool DrawOn(HPS hps, DrawRef draw);

}  // namespace os2::gpi
