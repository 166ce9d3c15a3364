// Text on a presentation space: GpiCharStringAt and its text box. Each
// character takes one fixed box (an 8 x 16 text cell, drawn from the cells'
// bitmap face), so the text box of n characters is n boxes wide; the space of
// a static text or a button measures in the font its control shows. Texts
// drawn during a window's paint are recorded for the automation.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "os2/gpi/colours.h"
#include "os2/gpi/paint_record.h"
#include "os2/gpi/surface.h"
#include "os2/gpi/text_font.h"
#include "os2/pm/pm_seams.h"
#include "os2/vio/cell_fonts.h"
#include "os2/vio/cell_view.h"

namespace os2::gpi {
namespace {

constexpr LONG kLongestText = 512 * 1024;

// A text character's glyph in one colour on a transparent ground, magnified by
// the factor: made once and kept (main thread only).
const QRgb* GlyphPels(unsigned char byte, QRgb colour, int factor) {
  static std::unordered_map<std::uint64_t, std::vector<QRgb>> glyphs;
  constexpr std::size_t kMostGlyphs = 4096;
  const std::uint64_t key = byte | static_cast<std::uint64_t>(colour) << 8 |
                            static_cast<std::uint64_t>(factor) << 40;
  if (auto found = glyphs.find(key); found != glyphs.end()) return found->second.data();
  if (glyphs.size() >= kMostGlyphs) glyphs.clear();
  const os2::vio::CellFace& face =
      os2::vio::FaceForCell(kTextCharacterWidth, kTextHeight, os2::vio::CodeTable::Cp850);
  const int width = kTextCharacterWidth * factor;
  std::vector<QRgb> pels(static_cast<std::size_t>(width) * kTextHeight * factor, 0);
  const std::uint8_t* ink = face.Glyph(byte);
  for (int y = 0; y < kTextHeight * factor; ++y) {
    for (int x = 0; x < width; ++x) {
      if (ink[(y / factor) * kTextCharacterWidth + x / factor] != 0) pels[y * width + x] = colour;
    }
  }
  return glyphs.emplace(key, std::move(pels)).first->second.data();
}

// The text's glyphs from the 8 x 16 cell face, in the foreground colour on a
// transparent ground: one image for the whole text, made in a buffer that is
// kept from one text to the next.
const QImage& TextImage(std::string_view bytes, QRgb colour, int factor) {
  static QImage image;
  const int glyphWidth = kTextCharacterWidth * factor;
  const int width = static_cast<int>(bytes.size()) * glyphWidth;
  const int height = kTextHeight * factor;
  if (image.width() < width || image.height() != height) {
    image = QImage(std::max(width, image.width()), height, QImage::Format_ARGB32_Premultiplied);
  }
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const QRgb* glyph = GlyphPels(static_cast<unsigned char>(bytes[i]), colour, factor);
    uchar* target = bits + static_cast<qsizetype>(i) * glyphWidth * static_cast<qsizetype>(sizeof(QRgb));
    for (int y = 0; y < height; ++y) {
      std::memcpy(target + y * stride, glyph + y * glyphWidth, glyphWidth * sizeof(QRgb));
    }
  }
  return image;
}

void PaintText(const Drawing& drawing, const POINTL& at, std::string_view bytes) {
  QPainter& painter = *drawing.painter;
  const PresentationSpace& space = drawing.space;
  const int baseline = drawing.ToQtY(at.y);
  const int width = static_cast<int>(bytes.size()) * kTextCharacterWidth;
  if (space.backMix == BM_OVERPAINT) {
    painter.fillRect(QRect(at.x, baseline - kTextAscent, width, kTextHeight),
                     BackgroundColour(space.backColour));
  }
  if (space.mix == FM_LEAVEALONE) {
    return;
  }
  const os2::vio::CellFace& face =
      os2::vio::FaceForCell(kTextCharacterWidth, kTextHeight, os2::vio::CodeTable::Cp850);
  if (!face.fromBitmapFont && QGuiApplication::instance() == nullptr) {
    return;  // the outline fallback needs the font system
  }
  if (space.mix == FM_XOR) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  }
  const QPaintDevice* device = painter.device();
  const int factor = os2::vio::DeviceFactor(device != nullptr ? device->devicePixelRatio() : 1.0);
  const QColor colour = ForegroundColour(space.colour);
  const QImage& image = TextImage(bytes, qPremultiply(colour.rgba()), factor);
  painter.drawImage(QRect(at.x, baseline - kTextAscent, width, kTextHeight), image,
                    QRect(0, 0, width * factor, kTextHeight * factor));
}

LONG DrawString(HPS hps, const POINTL* at, LONG count, PCCH text) {
  if (count < 0 || count > kLongestText || (count > 0 && text == nullptr)) {
    os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  const std::string_view bytes(text == nullptr ? "" : text, static_cast<std::size_t>(count));
  const bool drawn = DrawOn(hps, [&](Drawing& drawing) {
    PresentationSpace& space = drawing.space;
    const POINTL start = at != nullptr ? *at : space.position;
    space.position = POINTL{start.x + count * kTextCharacterWidth, start.y};
    if (drawing.painter != nullptr && space.drawingMode != DM_RETAIN && count > 0) {
      PaintText(drawing, start, bytes);
    }
    if (drawing.paintingWindow != NULLHANDLE) {
      RecordPaintedText(drawing.paintingWindow, bytes);
    }
  });
  return drawn ? GPI_OK : GPI_ERROR;
}

}  // namespace
}  // namespace os2::gpi

LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCCH pchString) {
  if (pptlPoint == nullptr) {
    os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return GPI_ERROR;
  }
  return os2::gpi::DrawString(hps, pptlPoint, lCount, pchString);
}

LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCCH pchString) {
  return os2::gpi::DrawString(hps, nullptr, lCount, pchString);
}

BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2,
                              PPOINTL aptlPoints) {
  if (lCount1 < 0 || (lCount1 > 0 && pchString == nullptr) || lCount2 < 0 ||
      lCount2 > TXTBOX_COUNT || (lCount2 > 0 && aptlPoints == nullptr)) {
    os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
    return FALSE;
  }
  if (!os2::gpi::IsPresentationSpace(hps)) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return FALSE;
  }
  LONG width = lCount1 * os2::gpi::kTextCharacterWidth;
  LONG above = os2::gpi::kTextAscent;
  LONG below = os2::gpi::kTextDescent;
  // The space of a static text or a button measures in the font the control
  // shows its text in, so that a text can be fitted to the control.
  HWND window = NULLHANDLE;
  {
    std::lock_guard lock(os2::gpi::GpiLock());
    auto found = os2::gpi::Gpi().spaces.find(hps);
    if (found != os2::gpi::Gpi().spaces.end() && found->second.surface != os2::gpi::Surface::Memory &&
        found->second.surface != os2::gpi::Surface::Nowhere)
      window = found->second.window;
  }
  if (window != NULLHANDLE) {
    os2::pm::MeasureControlText(window, std::string(pchString == nullptr ? "" : pchString,
                                                    static_cast<std::size_t>(lCount1)),
                                width, above, below);
  }
  const POINTL box[TXTBOX_COUNT] = {
      {0, above},       // TXTBOX_TOPLEFT
      {0, -below},      // TXTBOX_BOTTOMLEFT
      {width, above},   // TXTBOX_TOPRIGHT
      {width, -below},  // TXTBOX_BOTTOMRIGHT
      {width, 0},       // TXTBOX_CONCAT
  };
  for (LONG i = 0; i < lCount2; ++i) {
    aptlPoints[i] = box[i];
  }
  return TRUE;
}
