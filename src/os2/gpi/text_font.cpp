/*
 * Builds the large monospace font once, with the factors that fit its metrics to the fixed text
 * cell.
 */
#include "os2/gpi/text_font.h"

#include <QFontMetricsF>

#include <algorithm>

#include "os2/internal/monospace_font.h"

namespace os2::gpi {

const TextFont& PresentationTextFont() {
  static const TextFont textFont = [] {
    TextFont result;
    result.font = os2::text::LargeMonospaceFont();
    const QFontMetricsF metrics(result.font);
    // An advance of 10 gives 0.8; the floor of 1.0 prevents division by zero.
    result.scaleX = kTextCharacterWidth / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    result.scaleY = kTextAscent / std::max(1.0, metrics.ascent());
    return result;
  }();
  return textFont;
}

}  // namespace os2::gpi
