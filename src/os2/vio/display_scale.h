// The whole factor by which the windows are magnified: --scale N, else
// KELVOR_SCALE, else the largest factor at which the program's start-up window
// takes at most three quarters of the screen's width and height. It becomes
// Qt's scale factor, so the desktop's own device pixel ratio multiplies it; the
// text cells are then drawn pel for pel at the whole device factor.
#pragma once

#include <string>

namespace os2::vio {

// The factor for a screen of this size (window pels): at least 1.
int ScaleForScreen(int screenWidth, int screenHeight);

// Decides the factor and hands it to Qt. Call before the application object
// exists. A bad KELVOR_SCALE is ignored with a warning in `warning`.
void ChooseDisplayScale(std::string& warning);

}  // namespace os2::vio
