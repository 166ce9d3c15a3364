// How a presentation space looks in its window: each cell's CP437 glyph from a
// PC bitmap face, pel for pel and magnified by a whole factor, on the
// 16-colour PC palette, with the block cursor. Row 0 of the view is at the top
// of the window and shows the origin row.
//
// Each (character, attribute) pair is drawn once into a cell image. A paint
// into a 32-bit raster picture (the window's backing store) copies the cell
// images of the cells it covers straight into it; any other painter gets a
// copy of a picture of the whole space, in which only cells that differ from
// what it holds are drawn again. The cursor is drawn over the cells.
//
// A paint always draws the cells as they are now, but only where it paints:
// part of the window (an exposure), or another device (the window rendered
// into a picture). So what the window was told to repaint is kept apart from
// what any paint drew, and only the flush that tells the window advances it.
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

// Part of one cell's image row copied into a window's picture.
struct CopyPiece {
  const QRgb* source;  // the cell image
  int left;            // device pel of the target
  int skip;            // pels of the cell left of the part
  int pels;
};

struct CellPicture {
  int rows = 0;
  int columns = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  int factor = 0;  // device pels per pel of the face
  QImage image;    // rows x columns cells, in device pels; made at its first use
  std::vector<std::uint32_t> imageCells;  // per cell: character | attribute << 8 as the image holds it
  std::vector<std::uint32_t> drawn;   // per cell: character | attribute << 8 as the window was last told
  std::vector<std::uint8_t> glyphs;   // 256 glyph masks at the factor
  // Each (character, attribute) pair drawn once, in device pels, made at its
  // first use: per attribute, made with its first cell, the images of its 256
  // characters.
  std::unique_ptr<std::unique_ptr<QRgb[]>[]> cellImages[256];
  int cellImageCount = 0;
  // Scratch of the direct copy into a window's picture: the cells of one row.
  std::vector<CopyPiece> copyPieces;
  // What the window was last told to show, besides the cells: whether it was
  // told to repaint all of them yet, the origin and the cursor.
  bool toldWhole = false;
  int originRow = 0;
  int originColumn = 0;
  QRect cursorBox;  // window pels, empty when no cursor was shown
};

CellRange WholeSpace(const CellSpace& space);

// Notes that the cells of the range may have changed. Requires the lock.
void MarkChanged(CellSpace& space, const CellRange& range);

// Brings the picture up to date for the factor and takes the changes noted
// so far. Returns the part of the window (its pels) that no longer matches
// what it was last told to show, cells that differ, cursor and origin
// included; the caller must have the window repaint it. Requires the lock.
QRect UpdatePicture(CellSpace& space, int factor);

// The whole factor of the device's pels per window pel (at least 1).
int DeviceFactor(double devicePixelRatio);

// Paints the cells of the range that the view shows, and the cursor, into the
// painter's device, as they are now. The changes noted stay for the next
// UpdatePicture: the paint may cover only part of the window, or another
// device. Requires the cell-space lock.
void PaintCells(CellSpace& space, QPainter& painter, const CellRange& range);

}  // namespace os2::vio
