// How a presentation space looks in its window: each cell's CP437 glyph in a
// monospace font scaled into the cell, on the 16-colour PC palette, with the
// block cursor. Row 0 of the view is at the top of the window and shows the
// origin row.
#pragma once

#include "os2/vio/cell_space.h"

class QPainter;

namespace os2::vio {

// A rectangle of cells of the presentation space, inclusive bounds.
struct CellRange {
  int firstRow;
  int lastRow;
  int firstColumn;
  int lastColumn;
};

CellRange WholeSpace(const CellSpace& space);

// Paints the cells of the range that the view shows into the painter's
// device. Requires the cell-space lock.
void PaintCells(const CellSpace& space, QPainter& painter, const CellRange& range);

}  // namespace os2::vio
