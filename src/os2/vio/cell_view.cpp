#include "os2/vio/cell_view.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "os2/internal/monospace_font.h"
#include "os2/internal/seams.h"

namespace os2::vio {
namespace {

constexpr QRgb kPcPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The cell font, measured at its large size; each glyph is scaled from it into
// the cell.
struct CellFont {
  QFont font;
  qreal ascent = 0;
  qreal height = 1;   // ascent + descent
  qreal advance = 1;  // width of one character
};

const CellFont& TheCellFont() {
  static const CellFont cellFont = [] {
    CellFont result;
    result.font = os2::text::LargeMonospaceFont();
    const QFontMetricsF metrics(result.font);
    result.ascent = metrics.ascent();
    result.height = std::max<qreal>(1, metrics.ascent() + metrics.descent());
    result.advance = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
    return result;
  }();
  return cellFont;
}

// One glyph drawn in one colour into a transparent cell-sized image.
QImage RenderGlyph(int width, int height, char32_t glyph, QRgb colour) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const CellFont& cellFont = TheCellFont();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(width / cellFont.advance, height / cellFont.height);
  painter.setFont(cellFont.font);
  painter.setPen(QColor::fromRgb(colour));
  painter.drawText(QPointF(0, cellFont.ascent), QString::fromUcs4(&glyph, 1));
  return image;
}

struct GlyphKey {
  int width;
  int height;
  char32_t glyph;
  QRgb colour;
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& key) const {
    std::uint64_t value = key.glyph;
    value = value * 1000003u + static_cast<std::uint64_t>(key.width);
    value = value * 1000003u + static_cast<std::uint64_t>(key.height);
    value = value * 1000003u + key.colour;
    return static_cast<std::size_t>(value ^ (value >> 29));
  }
};

// Glyph images are made on the painting thread (the main thread) only.
const QImage& GlyphImage(int width, int height, char32_t glyph, QRgb colour) {
  static std::unordered_map<GlyphKey, QImage, GlyphKeyHash> cache;
  constexpr std::size_t kMostImages = 16384;
  const GlyphKey key{width, height, glyph, colour};
  auto found = cache.find(key);
  if (found != cache.end()) {
    return found->second;
  }
  if (cache.size() >= kMostImages) {
    cache.clear();
  }
  return cache.emplace(key, RenderGlyph(width, height, glyph, colour)).first->second;
}

bool IsBlank(char32_t glyph) { return glyph == U' ' || glyph == 0x00A0; }

void PaintCell(QPainter& painter, const QRect& box, unsigned char character,
               unsigned char attribute, bool canDrawText, bool inverse) {
  QRgb foreground = kPcPalette[attribute & 0x0F];
  QRgb background = kPcPalette[(attribute >> 4) & 0x0F];
  if (inverse) {
    std::swap(foreground, background);
  }
  painter.fillRect(box, QColor::fromRgb(background));
  const char32_t glyph = os2::text::Cp437Glyph(character);
  if (canDrawText && !IsBlank(glyph) && foreground != background) {
    painter.drawImage(box.topLeft(), GlyphImage(box.width(), box.height(), glyph, foreground));
  }
}

// A scan line of the cursor: positive values count from the top of the cell,
// negative ones are percentages of the cell height.
int ScanLine(USHORT value, int cellHeight, bool isEnd) {
  const int signedValue = static_cast<SHORT>(value);
  if (signedValue >= 0) {
    return std::min(signedValue, cellHeight - 1);
  }
  const int percent = std::min(-signedValue, 100);
  const int line = (percent * cellHeight + 99) / 100 - (isEnd ? 1 : 0);
  return std::clamp(line, 0, cellHeight - 1);
}

void PaintCursor(const CellSpace& space, QPainter& painter, const CellRange& range, bool canDrawText) {
  if (space.cursorType.attr == 0xFFFF) {
    return;
  }
  const int row = space.cursorRow;
  if (row < range.firstRow || row > range.lastRow || row < space.originRow) {
    return;
  }
  const int width = std::max<int>(1, space.cursorType.cx);
  const int first = ScanLine(space.cursorType.yStart, space.cellHeight, false);
  const int last = ScanLine(space.cursorType.cEnd, space.cellHeight, true);
  for (int column = space.cursorColumn;
       column < space.cursorColumn + width && column < space.columns; ++column) {
    if (column < range.firstColumn || column > range.lastColumn || column < space.originColumn) {
      continue;
    }
    const QRect box((column - space.originColumn) * space.cellWidth,
                    (row - space.originRow) * space.cellHeight, space.cellWidth, space.cellHeight);
    const unsigned char* cell = space.Cell(row, column);
    auto paintLines = [&](int from, int to) {
      painter.save();
      painter.setClipRect(QRect(box.left(), box.top() + from, box.width(), to - from + 1),
                          Qt::IntersectClip);
      PaintCell(painter, box, cell[0], cell[1], canDrawText, true);
      painter.restore();
    };
    if (first <= last) {
      paintLines(first, last);
    } else {  // a start below the end splits the cursor in two
      paintLines(0, last);
      paintLines(first, space.cellHeight - 1);
    }
  }
}

}  // namespace

CellRange WholeSpace(const CellSpace& space) {
  return CellRange{0, space.rows - 1, 0, space.columns - 1};
}

void PaintCells(const CellSpace& space, QPainter& painter, const CellRange& range) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr || space.memory.data == nullptr) {
    return;
  }
  const int visibleRows = (device->height() + space.cellHeight - 1) / space.cellHeight;
  const int visibleColumns = (device->width() + space.cellWidth - 1) / space.cellWidth;
  const int firstRow = std::max(range.firstRow, space.originRow);
  const int lastRow = std::min({range.lastRow, space.rows - 1, space.originRow + visibleRows - 1});
  const int firstColumn = std::max(range.firstColumn, space.originColumn);
  const int lastColumn =
      std::min({range.lastColumn, space.columns - 1, space.originColumn + visibleColumns - 1});
  // Text needs the application's font system.
  const bool canDrawText = QGuiApplication::instance() != nullptr;

  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const QRect box((column - space.originColumn) * space.cellWidth,
                      (row - space.originRow) * space.cellHeight, space.cellWidth,
                      space.cellHeight);
      const unsigned char* cell = space.Cell(row, column);
      PaintCell(painter, box, cell[0], cell[1], canDrawText, false);
    }
  }
  PaintCursor(space, painter, CellRange{firstRow, lastRow, firstColumn, lastColumn}, canDrawText);
  painter.restore();
}

}  // namespace os2::vio
