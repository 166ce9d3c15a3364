#include "os2/gpi/text_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>

namespace os2::gpi {

const TextFont& PresentationTextFont() {
  static const TextFont textFont = [] {
    TextFont result;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) {
      font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setPixelSize(64);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    result.font = font;
    result.scaleX = kTextCharacterWidth / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    result.scaleY = kTextAscent / std::max(1.0, metrics.ascent());
    return result;
  }();
  return textFont;
}

}  // namespace os2::gpi
