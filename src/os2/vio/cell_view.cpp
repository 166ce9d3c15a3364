#include "os2/vio/cell_view.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "os2/internal/little_endian.h"
#include "os2/vio/cell_fonts.h"

namespace os2::vio {
namespace {

// Indexed by the two halves of the attribute byte. Every entry is opaque, so its value is the same
// in premultiplied and plain ARGB and can be copied unchanged into each of the formats
// FindDirectTarget accepts.
constexpr QRgb kPcPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// Cannot equal a real cell, because CellValue yields at most 0xFFFF. A cell holding this mark
// therefore counts as different at its first comparison.
constexpr std::uint32_t kNeverDrawn = 0xFFFFFFFFu;

// The size of one magnified glyph, and so the step from one glyph to the next in `glyphs`. A cell
// of 8 x 16 at factor 2 has 16 * 32 = 512 pels.
std::size_t GlyphPels(const CellPicture& picture) {
  return static_cast<std::size_t>(picture.cellWidth) * picture.factor * picture.cellHeight *
         picture.factor;
}

// The face's glyphs magnified by the picture's factor, one byte a device pel.
void MagnifyGlyphs(CellPicture& picture) {
  const CellFace& face = FaceForCell(picture.cellWidth, picture.cellHeight);
  const int f = picture.factor;
  const int width = picture.cellWidth * f;
  const int height = picture.cellHeight * f;
  picture.glyphs.assign(256 * GlyphPels(picture), 0);
  for (int byte = 0; byte < 256; ++byte) {
    const std::uint8_t* source = face.Glyph(static_cast<unsigned char>(byte));
    std::uint8_t* target = picture.glyphs.data() + byte * GlyphPels(picture);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Dividing by the factor repeats each face pel f times both ways: at factor 2, device
        // columns 4 and 5 both read face column 2.
        target[y * width + x] = source[(y / f) * picture.cellWidth + x / f];
      }
    }
  }
}

// Compares all that sizes the picture's buffers. Origin and cursor are left out because they only
// move the view, which UpdatePicture checks separately.
bool PictureFits(const CellPicture* picture, const CellSpace& space, int factor) {
  return picture != nullptr && picture->rows == space.rows && picture->columns == space.columns &&
         picture->cellWidth == space.cellWidth && picture->cellHeight == space.cellHeight &&
         picture->factor == factor;
}

// One cell in its colours (swapped for the cursor) into `pels`, a row of
// `stride` QRgb values per device pel row.
void DrawGlyphPels(const CellPicture& picture, QRgb* pels, qsizetype stride, unsigned char character,
                   unsigned char attribute, bool inverse) {
  // The low four bits choose the foreground and the high four the background, so attribute 0x1F
  // takes entry 15 on entry 1. The top bit belongs to the background index, which gives 16
  // backgrounds.
  QRgb foreground = kPcPalette[attribute & 0x0F];
  QRgb background = kPcPalette[(attribute >> 4) & 0x0F];
  if (inverse) std::swap(foreground, background);
  const int width = picture.cellWidth * picture.factor;
  const int height = picture.cellHeight * picture.factor;
  const std::uint8_t* ink = picture.glyphs.data() + character * GlyphPels(picture);
  for (int row = 0; row < height; ++row) {
    QRgb* line = pels + row * stride;
    const std::uint8_t* mask = ink + row * width;
    for (int column = 0; column < width; ++column) {
      line[column] = mask[column] != 0 ? foreground : background;
    }
  }
}

constexpr int kMostCellImages = 4096;

// Empties the cache of cell images unless `count` more fit in it.
void RoomForCellImages(CellPicture& picture, int count) {
  if (picture.cellImageCount + count <= kMostCellImages) return;
  for (auto& images : picture.cellImages) images.reset();
  picture.cellImageCount = 0;
}

// A cell's pels in its colours, from the cache (made at first use; the cache
// starts again when it holds very many pairs).
const QRgb* CellImage(CellPicture& picture, unsigned char character, unsigned char attribute) {
  if (const auto& images = picture.cellImages[attribute]; images && images[character]) {
    return images[character].get();
  }
  RoomForCellImages(picture, 1);
  std::unique_ptr<std::unique_ptr<QRgb[]>[]>& images = picture.cellImages[attribute];
  if (!images) images = std::make_unique<std::unique_ptr<QRgb[]>[]>(256);
  std::unique_ptr<QRgb[]>& slot = images[character];
  slot = std::make_unique<QRgb[]>(GlyphPels(picture));
  DrawGlyphPels(picture, slot.get(), picture.cellWidth * picture.factor, character, attribute, false);
  ++picture.cellImageCount;
  return slot.get();
}

// One cell copied into the picture's pels at (x, y), in device pels.
void DrawCell(CellPicture& picture, uchar* bits, qsizetype stride, int x, int y,
              unsigned char character, unsigned char attribute) {
  const QRgb* source = CellImage(picture, character, attribute);
  const int width = picture.cellWidth * picture.factor;
  const int height = picture.cellHeight * picture.factor;
  uchar* target = bits + y * stride + x * static_cast<qsizetype>(sizeof(QRgb));
  for (int row = 0; row < height; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(target + row * stride);
    const QRgb* from = source + row * width;
    for (int column = 0; column < width; ++column) line[column] = from[column];
  }
}

std::uint32_t CellValue(const CellSpace& space, int row, int column) {
  const unsigned char* cell = space.Cell(row, column);
  return Le16(cell);
}

// Brings the picture's image up to date with the cells of the range, drawing
// only those that differ from what it holds.
void RefreshImage(CellPicture& picture, const CellSpace& space, const CellRange& range) {
  const int width = space.cellWidth * picture.factor;
  const int height = space.cellHeight * picture.factor;
  // Made only when a painter needs it, since the direct route does without. A new QImage has
  // undefined pels, so every cell is marked as not drawn. Cells outside the range stay undefined,
  // and a caller must copy out only cells it has refreshed.
  if (picture.image.isNull()) {
    picture.image = QImage(space.columns * width, space.rows * height, QImage::Format_ARGB32_Premultiplied);
    picture.imageCells.assign(static_cast<std::size_t>(space.CellCount()), kNeverDrawn);
  }
  // bits() once: it checks for sharing on every call.
  uchar* const bits = picture.image.bits();
  const qsizetype stride = picture.image.bytesPerLine();
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
      const std::uint32_t value = CellValue(space, row, column);
      std::uint32_t& held = picture.imageCells[static_cast<std::size_t>(row) * space.columns + column];
      if (held == value) continue;
      // `imageCells` is separate from `drawn` because a direct paint leaves this image untouched.
      // The image may lag behind the window, and catches up here when it is next used.
      held = value;
      DrawCell(picture, bits, stride, column * width, row * height, static_cast<unsigned char>(value),
               static_cast<unsigned char>(value >> 8));
    }
  }
}

// The 32-bit raster picture a painter draws into, when the cells can be
// copied into it straight: no clip of the painter's own, and a transform of
// the whole factor with a whole offset.
struct DirectTarget {
  uchar* bits = nullptr;
  qsizetype stride = 0;
  QRect bounds;       // the picture's pels
  QPoint offset;      // device pel of window pel (0, 0)
  QRegion clip;       // the paint's own area in device pels; empty: the whole picture
};

// Fills `target` only when it returns true. On false, PaintCells takes the slower route through
// the painter, which handles clips, other formats and uneven scales.
bool FindDirectTarget(QPainter& painter, int factor, DirectTarget& target) {
  QPaintEngine* engine = painter.paintEngine();
  // The direct copy writes to memory past the painter, so a clip set on the painter would have no
  // effect on it.
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return false;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  // A shared image would be copied by bits(), away from the pels the painter draws into.
  if (!image->isDetached()) return false;
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
      format != QImage::Format_ARGB32) {
    return false;
  }
  const QTransform& transform = painter.deviceTransform();
  // Each cell pel must land on exactly one device pel. Rotation and shear have a type above
  // TxScale, and a ratio of 1.5 fails too, because DeviceFactor gives 1 while m11 is 1.5.
  if (transform.type() > QTransform::TxScale || transform.m11() != factor || transform.m22() != factor ||
      transform.dx() != std::floor(transform.dx()) || transform.dy() != std::floor(transform.dy())) {
    return false;
  }
  target.bits = image->bits();
  target.stride = image->bytesPerLine();
  target.bounds = image->rect();
  target.offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
  // Unlike the painter's own clip, this one can be honoured here: PaintCells copies each of its
  // rectangles separately.
  target.clip = engine->systemClip();
  return true;
}

// Copies the device rows from `top` to `bottom` of one cell row (whose first
// device row is `cellTop`) from the pieces' cell images. `Pels` is the width
// of every piece when it is known here (whole cells at the usual factors),
// which the compiler turns into a few vector moves instead of a call; 0 for
// pieces of any width.
template <int Pels>
void CopyPieceRows(const DirectTarget& target, const std::vector<CopyPiece>& pieces, int width, int cellTop,
                   int top, int bottom) {
  const qsizetype stride = target.stride / static_cast<qsizetype>(sizeof(QRgb));
  QRgb* const firstLine = reinterpret_cast<QRgb*>(target.bits + top * target.stride);
  for (const CopyPiece& piece : pieces) {
    const std::size_t bytes = static_cast<std::size_t>(Pels != 0 ? Pels : piece.pels) * sizeof(QRgb);
    QRgb* to = firstLine + piece.left;
    const QRgb* from = piece.source + (top - cellTop) * width + piece.skip;
    for (int y = top; y <= bottom; ++y, to += stride, from += width) std::memcpy(to, from, bytes);
  }
}

// Copies the cells of the visible range that fall in `area` (device pels of
// the target) from their cell images, a row of cells at a time.
void CopyCellsInto(CellPicture& picture, const CellSpace& space, const DirectTarget& target,
                   const CellRange& visible, const QRect& area) {
  const int width = space.cellWidth * picture.factor;
  const int height = space.cellHeight * picture.factor;
  // Device pel of the space's cell (0, 0).
  const int originX = target.offset.x() - space.originColumn * width;
  const int originY = target.offset.y() - space.originRow * height;
  const int firstRow = std::max(visible.firstRow, (area.top() - originY) / height);
  const int lastRow = std::min(visible.lastRow, (area.bottom() - originY) / height);
  const int firstColumn = std::max(visible.firstColumn, (area.left() - originX) / width);
  const int lastColumn = std::min(visible.lastColumn, (area.right() - originX) / width);
  if (firstColumn > lastColumn) return;
  std::vector<CopyPiece>& pieces = picture.copyPieces;
  for (int row = firstRow; row <= lastRow; ++row) {
    const int cellTop = originY + row * height;
    const int top = std::max(cellTop, area.top());
    const int bottom = std::min(cellTop + height - 1, area.bottom());
    if (top > bottom) continue;
    pieces.clear();
    // The images of one row stay while it is copied.
    RoomForCellImages(picture, lastColumn - firstColumn + 1);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int cellLeft = originX + column * width;
      const int left = std::max(cellLeft, area.left());
      const int right = std::min(cellLeft + width - 1, area.right());
      if (left > right) continue;
      const std::uint32_t value = CellValue(space, row, column);
      const QRgb* source = CellImage(picture, static_cast<unsigned char>(value),
                                     static_cast<unsigned char>(value >> 8));
      pieces.push_back(CopyPiece{source, left, left - cellLeft, right - left + 1});
    }
    const bool whole = std::all_of(pieces.begin(), pieces.end(),
                                   [&](const CopyPiece& piece) { return piece.pels == width; });
    switch (whole ? width : 0) {
      case 8: CopyPieceRows<8>(target, pieces, width, cellTop, top, bottom); break;
      case 16: CopyPieceRows<16>(target, pieces, width, cellTop, top, bottom); break;
      case 24: CopyPieceRows<24>(target, pieces, width, cellTop, top, bottom); break;
      case 32: CopyPieceRows<32>(target, pieces, width, cellTop, top, bottom); break;
      default: CopyPieceRows<0>(target, pieces, width, cellTop, top, bottom); break;
    }
  }
}

// Copies part of the picture to the painter in bands of few rows: Qt hands a
// copy of more rows to its thread pool, whose hand-over costs more than the
// copy itself.
void Blit(QPainter& painter, const QRect& target, const QImage& image, const QRect& source, int factor) {
  constexpr int kBandDeviceRows = 64;
  // The band is measured in window rows: factor 2 gives 32, so a target 352 rows high is copied in
  // 11 bands. Source rows are scaled back by the factor to stay in step with the target.
  const int bandRows = std::max(1, kBandDeviceRows / factor);  // window rows
  for (int top = 0; top < target.height(); top += bandRows) {
    const int rows = std::min(bandRows, target.height() - top);
    painter.drawImage(QRect(target.left(), target.top() + top, target.width(), rows), image,
                      QRect(source.left(), source.top() + top * factor, source.width(), rows * factor));
  }
}

// The window pels of cells (rows and columns of the space) as the origin places them.
QRect WindowBox(const CellSpace& space, int firstRow, int lastRow, int firstColumn, int lastColumn) {
  // Cells above or left of the origin get negative coordinates. With origin row 5 and cells 16
  // high, row 7 starts at window pel 32.
  return QRect((firstColumn - space.originColumn) * space.cellWidth,
               (firstRow - space.originRow) * space.cellHeight,
               (lastColumn - firstColumn + 1) * space.cellWidth,
               (lastRow - firstRow + 1) * space.cellHeight);
}

// Starts at the origin, since cells before it have no place in the window. It may reach past the
// window's lower and right edges.
QRect AllCells(const CellSpace& space) {
  return WindowBox(space, space.originRow, space.rows - 1, space.originColumn, space.columns - 1);
}

// A scan line of the cursor: positive values count from the top of the cell,
// negative ones are percentages of the cell height.
int ScanLine(USHORT value, int cellHeight, bool isEnd) {
  // The cast makes the upper half of the unsigned range negative, so 0xFFCE is read as -50,
  // meaning 50 percent.
  const int signedValue = static_cast<SHORT>(value);
  if (signedValue >= 0) {
    return std::min(signedValue, cellHeight - 1);
  }
  const int percent = std::min(-signedValue, 100);
  const int line = (percent * cellHeight + 99) / 100 - (isEnd ? 1 : 0);
  return std::clamp(line, 0, cellHeight - 1);
}

// The columns of the cursor that the view shows, or an empty range.
struct CursorPlace {
  bool shown = false;
  int row = 0;
  int firstColumn = 0;
  int lastColumn = -1;
};

CursorPlace PlaceOfCursor(const CellSpace& space) {
  CursorPlace place;
  // Attribute 0xFFFF hides the cursor. The lower edge of the window is not known here, so
  // PaintCursor checks the row against the visible range as well.
  if (space.cursorType.attr == 0xFFFF || space.cursorRow < space.originRow ||
      space.cursorRow >= space.rows) {
    return place;
  }
  // A width of 0 counts as one column. Wider cursors are cut at the origin and at the last column:
  // one of width 4 at column 78 of 80 covers 78 and 79.
  const int width = std::max<int>(1, space.cursorType.cx);
  place.row = space.cursorRow;
  place.firstColumn = std::max(space.cursorColumn, space.originColumn);
  place.lastColumn = std::min(space.cursorColumn + width - 1, space.columns - 1);
  place.shown = place.firstColumn <= place.lastColumn;
  return place;
}

QRect CursorBox(const CellSpace& space) {
  const CursorPlace place = PlaceOfCursor(space);
  if (!place.shown) return QRect();
  return WindowBox(space, place.row, place.row, place.firstColumn, place.lastColumn);
}

// The size of the device in window pels.
QSize WindowSize(const QPaintDevice& device) {
  const double ratio = std::max(1.0, device.devicePixelRatio());
  // An image reports its size in device pels, while a widget reports window pels already. An image
  // 1280 wide at ratio 2 is thus 640 wide here, and rounding up keeps a partly covered last pel.
  if (device.devType() == QInternal::Image) {
    return QSize(static_cast<int>(std::ceil(device.width() / ratio)),
                 static_cast<int>(std::ceil(device.height() / ratio)));
  }
  return QSize(device.width(), device.height());
}

void PaintCursor(const CellSpace& space, const CellPicture& picture, QPainter& painter,
                 const CellRange& visible) {
  const CursorPlace place = PlaceOfCursor(space);
  if (!place.shown || place.row < visible.firstRow || place.row > visible.lastRow) return;
  const int f = picture.factor;
  const int first = ScanLine(space.cursorType.yStart, space.cellHeight, false);
  const int last = ScanLine(space.cursorType.cEnd, space.cellHeight, true);
  // Shared by all spaces and resized when the cell size or factor differs. The cell-space lock
  // that PaintCells requires keeps two paints from using it at once.
  static QImage scratch;  // one inverse cell
  if (scratch.width() != space.cellWidth * f || scratch.height() != space.cellHeight * f) {
    scratch = QImage(space.cellWidth * f, space.cellHeight * f, QImage::Format_ARGB32_Premultiplied);
  }
  for (int column = std::max(place.firstColumn, visible.firstColumn);
       column <= std::min(place.lastColumn, visible.lastColumn); ++column) {
    const unsigned char* cell = space.Cell(place.row, column);
    // Drawn afresh for each column and not taken from the cache, which holds only normal colours.
    // The stride is passed in QRgb values, hence bytes divided by 4.
    DrawGlyphPels(picture, reinterpret_cast<QRgb*>(scratch.bits()), scratch.bytesPerLine() / 4, cell[0],
                  cell[1], true);
    const QRect box = WindowBox(space, place.row, place.row, column, column);
    auto paintLines = [&](int from, int to) {
      painter.drawImage(QRect(box.left(), box.top() + from, box.width(), to - from + 1), scratch,
                        QRect(0, from * f, box.width() * f, (to - from + 1) * f));
    };
    if (first <= last) {
      paintLines(first, last);
    } else {  // a start below the end splits the cursor in two
      paintLines(0, last);
      paintLines(first, space.cellHeight - 1);
    }
  }
}

// A picture for the space at the factor; a new one has told the window
// nothing yet.
void FitPicture(CellSpace& space, int factor) {
  if (PictureFits(space.picture.get(), space, factor)) return;
  auto picture = std::make_shared<CellPicture>();
  picture->rows = space.rows;
  picture->columns = space.columns;
  picture->cellWidth = space.cellWidth;
  picture->cellHeight = space.cellHeight;
  picture->factor = factor;
  picture->drawn.assign(static_cast<std::size_t>(space.CellCount()), kNeverDrawn);
  MagnifyGlyphs(*picture);
  space.picture = std::move(picture);
  MarkChanged(space, WholeSpace(space));
}

}  // namespace

CellRange WholeSpace(const CellSpace& space) {
  return CellRange{0, space.rows - 1, 0, space.columns - 1};
}

// The small addition absorbs rounding error in the ratio: 1.995 gives 2, while 1.5 still gives 1.
int DeviceFactor(double devicePixelRatio) {
  return std::clamp(static_cast<int>(std::floor(devicePixelRatio + 0.01)), 1, 16);
}

void MarkChanged(CellSpace& space, const CellRange& range) {
  // Clipping here lets UpdatePicture index the cells and `drawn` without bounds checks. A range
  // wholly outside the space is dropped.
  const CellRange clipped{std::max(range.firstRow, 0), std::min(range.lastRow, space.rows - 1),
                          std::max(range.firstColumn, 0),
                          std::min(range.lastColumn, space.columns - 1)};
  if (clipped.firstRow > clipped.lastRow || clipped.firstColumn > clipped.lastColumn) return;
  if (!space.hasChanges) {
    space.changes = clipped;
    space.hasChanges = true;
    return;
  }
  // Only one rectangle is kept, so marking row 0 and then row 24 covers all rows between. That
  // costs comparisons but no extra drawing, since UpdatePicture tests each cell.
  space.changes.firstRow = std::min(space.changes.firstRow, clipped.firstRow);
  space.changes.lastRow = std::max(space.changes.lastRow, clipped.lastRow);
  space.changes.firstColumn = std::min(space.changes.firstColumn, clipped.firstColumn);
  space.changes.lastColumn = std::max(space.changes.lastColumn, clipped.lastColumn);
}

QRect UpdatePicture(CellSpace& space, int factor) {
  if (space.memory.data == nullptr || space.rows <= 0 || space.columns <= 0) return QRect();
  QRect stale;
  FitPicture(space, factor);
  CellPicture& picture = *space.picture;
  if (space.hasChanges) {
    const CellRange range = space.changes;
    space.hasChanges = false;
    int top = range.lastRow + 1, bottom = range.firstRow - 1;
    int left = range.lastColumn + 1, right = range.firstColumn - 1;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
      for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
        const std::uint32_t value = CellValue(space, row, column);
        std::uint32_t& drawn = picture.drawn[static_cast<std::size_t>(row) * space.columns + column];
        if (drawn == value) continue;
        drawn = value;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, column);
        right = std::max(right, column);
      }
    }
    if (top <= bottom) {
      stale |= WindowBox(space, std::max(top, space.originRow), bottom,
                         std::max(left, space.originColumn), right);
    }
  }
  const QRect cursor = CursorBox(space);
  if (!picture.toldWhole || picture.originRow != space.originRow ||
      picture.originColumn != space.originColumn) {
    stale = AllCells(space);
  } else if (cursor != picture.cursorBox) {
    stale |= cursor;
    stale |= picture.cursorBox;
  }
  picture.toldWhole = true;
  picture.originRow = space.originRow;
  picture.originColumn = space.originColumn;
  picture.cursorBox = cursor;
  return stale.isValid() ? stale : QRect();
}

void PaintCells(CellSpace& space, QPainter& painter, const CellRange& range) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr || space.memory.data == nullptr) {
    return;
  }
  FitPicture(space, DeviceFactor(device->devicePixelRatio()));
  CellPicture& picture = *space.picture;
  const QSize size = WindowSize(*device);
  const int visibleRows = (size.height() + space.cellHeight - 1) / space.cellHeight;
  const int visibleColumns = (size.width() + space.cellWidth - 1) / space.cellWidth;
  const CellRange visible{
      std::max(range.firstRow, space.originRow),
      std::min({range.lastRow, space.rows - 1, space.originRow + visibleRows - 1}),
      std::max(range.firstColumn, space.originColumn),
      std::min({range.lastColumn, space.columns - 1, space.originColumn + visibleColumns - 1})};
  if (visible.firstRow > visible.lastRow || visible.firstColumn > visible.lastColumn) return;
  const int f = picture.factor;
  const QRect target = WindowBox(space, visible.firstRow, visible.lastRow, visible.firstColumn,
                                 visible.lastColumn);
  const QRect source(visible.firstColumn * space.cellWidth * f, visible.firstRow * space.cellHeight * f,
                     target.width() * f, target.height() * f);
  // The two settings are put back by hand: save() and restore() would make a
  // painter state on the heap at every paint.
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  const QPainter::CompositionMode mode = painter.compositionMode();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  DirectTarget direct;
  if (FindDirectTarget(painter, f, direct)) {
    const QRect cells = QRect(direct.offset + target.topLeft() * f, target.size() * f) & direct.bounds;
    if (direct.clip.isEmpty()) {
      CopyCellsInto(picture, space, direct, visible, cells);
    } else {
      for (const QRect& part : direct.clip) {
        const QRect area = part & cells;
        if (!area.isEmpty()) CopyCellsInto(picture, space, direct, visible, area);
      }
    }
  } else {
    RefreshImage(picture, space, visible);
    Blit(painter, target, picture.image, source, f);
  }
  PaintCursor(space, picture, painter, visible);
  painter.setCompositionMode(mode);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace os2::vio
