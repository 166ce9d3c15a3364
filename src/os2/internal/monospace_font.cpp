/*
 * Builds the font and checks with QFontInfo what was really matched, since Qt quietly substitutes
 * another for a missing family.
 */
#include "os2/internal/monospace_font.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace os2::text {

QFont LargeMonospaceFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  // Set after the fallback, which replaces the whole QFont and its settings.
  font.setPixelSize(64);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace os2::text
