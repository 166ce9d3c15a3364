// The font presentation spaces draw text in ("System Monospaced"): the 8 x 16
// bitmap face of the text cells, so that each character takes exactly one
// default VIO cell (13 pels above the baseline, 3 below). Every character has
// the same box, so text boxes are exact whatever the glyphs.
#pragma once

namespace os2::gpi {

inline constexpr int kTextCharacterWidth = 8;
inline constexpr int kTextHeight = 16;
inline constexpr int kTextAscent = 13;
inline constexpr int kTextDescent = kTextHeight - kTextAscent;

}  // namespace os2::gpi
