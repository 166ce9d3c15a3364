// How a presentation space looks in its window: each cell's CP437 glyph from a
// PC bitmap face, pel for pel and magnified by a whole factor, on the
// 16-colour PC palette, with the block cursor. Row 0 of the view is at the top
// of the window and shows the origin row.
//
// The cells are drawn into a picture of the whole space, and only cells that
// differ from what the picture holds are drawn again; a paint copies the
// picture to the window and draws the cursor over it.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

#include "os2/vio/cell_space.h"

class QPainter;

namespace os2::vio {

struct CellFace;

struct CellPicture {
  int rows = 0;
  int columns = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  int factor = 0;  // device pels per pel of the face
  QImage image;    // rows x columns cells, in device pels
  std::vector<std::uint32_t> drawn;   // per cell: character | attribute << 8 as drawn
  std::vector<std::uint8_t> glyphs;   // 256 glyph masks at the factor
  // Each (character, attribute) pair drawn once, in device pels, made at its
  // first use; index character | attribute << 8.
  std::vector<std::unique_ptr<QRgb[]>> cellImages;
  int cellImageCount = 0;
  // What the window showed at its last paint.
  bool painted = false;
  int originRow = 0;
  int originColumn = 0;
  QRect cursorBox;  // window pels, empty when no cursor was shown
};

CellRange WholeSpace(const CellSpace& space);

// Notes that the cells of the range may have changed. Requires the lock.
void MarkChanged(CellSpace& space, const CellRange& range);

// Brings the picture up to date for the factor, drawing only cells that differ
// from what it holds. Returns the part of the window (its pels) that no longer
// matches what its last paint showed, cursor and origin included. Requires the
// lock.
QRect UpdatePicture(CellSpace& space, int factor);

// The whole factor of the device's pels per window pel (at least 1).
int DeviceFactor(double devicePixelRatio);

// Paints the cells of the range that the view shows, and the cursor, into the
// painter's device. Requires the cell-space lock.
void PaintCells(CellSpace& space, QPainter& painter, const CellRange& range);

}  // namespace os2::vio
