// The font presentation spaces draw text in ("System Monospaced"): DejaVu Sans
// Mono, else the desktop's monospace font, scaled so that each character takes
// exactly one default VIO cell (8 x 16 pels: 13 above the baseline, 3 below).
// Every character has the same box, so text boxes are exact whatever the glyphs.
#pragma once

#include <QFont>

namespace os2::gpi {

inline constexpr int kTextCharacterWidth = 8;
inline constexpr int kTextHeight = 16;
inline constexpr int kTextAscent = 13;
inline constexpr int kTextDescent = kTextHeight - kTextAscent;

struct TextFont {
  QFont font;         // at a large pixel size; drawn through a scale
  double scaleX = 1;  // from the font's size to the cell
  double scaleY = 1;
};

// Needs the application object (the font system); callers check first.
const TextFont& PresentationTextFont();

}  // namespace os2::gpi
