// Text on a presentation space: GpiCharStringAt and its text box. Each
// character takes one fixed box, so the text box of n characters is n boxes
// wide. Texts drawn during a window's paint are recorded for the automation.
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <string>

#include "os2/gpi/colours.h"
#include "os2/gpi/paint_record.h"
#include "os2/gpi/surface.h"
#include "os2/gpi/text_font.h"
#include "os2/internal/seams.h"

namespace os2::gpi {
namespace {

constexpr LONG kLongestText = 512 * 1024;

void PaintText(const Drawing& drawing, const POINTL& at, const std::string& bytes) {
  QPainter& painter = *drawing.painter;
  const PresentationSpace& space = drawing.space;
  const int baseline = drawing.ToQtY(at.y);
  const int width = static_cast<int>(bytes.size()) * kTextCharacterWidth;
  if (space.backMix == BM_OVERPAINT) {
    painter.fillRect(QRect(at.x, baseline - kTextAscent, width, kTextHeight),
                     BackgroundColour(space.backColour));
  }
  if (space.mix == FM_LEAVEALONE || QGuiApplication::instance() == nullptr) {
    return;
  }
  if (space.mix == FM_XOR) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  }
  const TextFont& font = PresentationTextFont();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font.font);
  painter.setPen(ForegroundColour(space.colour));
  // One character at a time, each in its own box, so that nothing a glyph
  // lacks (control characters) moves the ones after it.
  const QString text = QString::fromStdString(os2::text::Cp850ToUtf8(bytes));
  const std::u32string characters = text.toStdU32String();
  for (std::size_t i = 0; i < characters.size() && i < bytes.size(); ++i) {
    const char32_t character = characters[i];
    if (character <= U' ' || character == 0x00A0) {
      continue;
    }
    painter.save();
    painter.translate(at.x + static_cast<int>(i) * kTextCharacterWidth, baseline);
    painter.scale(font.scaleX, font.scaleY);
    painter.drawText(QPointF(0, 0), QString::fromUcs4(&character, 1));
    painter.restore();
  }
}

LONG DrawString(HPS hps, const POINTL* at, LONG count, PCCH text) {
  if (count < 0 || count > kLongestText || (count > 0 && text == nullptr)) {
    os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  const std::string bytes(text == nullptr ? "" : text, static_cast<std::size_t>(count));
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
  const LONG width = lCount1 * os2::gpi::kTextCharacterWidth;
  const POINTL box[TXTBOX_COUNT] = {
      {0, os2::gpi::kTextAscent},       // TXTBOX_TOPLEFT
      {0, -os2::gpi::kTextDescent},     // TXTBOX_BOTTOMLEFT
      {width, os2::gpi::kTextAscent},   // TXTBOX_TOPRIGHT
      {width, -os2::gpi::kTextDescent}, // TXTBOX_BOTTOMRIGHT
      {width, 0},                       // TXTBOX_CONCAT
  };
  for (LONG i = 0; i < lCount2; ++i) {
    aptlPoints[i] = box[i];
  }
  return TRUE;
}
