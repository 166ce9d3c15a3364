// The primary screen's size on an X display, read straight from the X server
// (the RandR monitors) the way Qt's xcb platform will see it, without starting
// Qt: measuring it takes a millisecond instead of a child Qt process.
#pragma once

#include <string>

namespace os2::vio {

// The primary monitor's size in pels on the display (empty: DISPLAY), true
// when it is exactly the size Qt will report: the server answers RandR 1.5
// monitors and sets no Xft.dpi other than 96. False otherwise (no server, an
// older server, a scaled desktop), when the caller measures through Qt.
bool XPrimaryScreenSize(const std::string& display, int& width, int& height);

}  // namespace os2::vio
