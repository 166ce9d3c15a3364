// Sizes the warning, notice and question boxes to their texts: the texts are
// measured in the presentation space of their fields, broken into lines at
// blanks, and the fields, the icons, the buttons and the frame are placed
// around them; the box is centred on its owner and kept within the screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "os2.h"

namespace kelvor {

// The lines of a text no wider than maxWidth, broken at blanks and at line
// feeds. A word wider than maxWidth stands alone on its line; it is never cut.
// Blanks at the ends of a broken line are dropped. An empty text has no line.
std::vector<std::string> BreakAtBlanks(std::string_view text, LONG maxWidth,
                                       const std::function<LONG(std::string_view)>& widthOf);

// Lays out a box whose texts have been set. A question box has the Yes and No
// buttons at its foot; the others a push button covering the whole box, with
// its label in the middle, and the key line at the foot.
void FitBoxToTexts(HWND box, HWND owner, bool question);

}  // namespace kelvor
