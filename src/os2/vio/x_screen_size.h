// The primary screen's size on an X display, read straight from the X server
// (the RandR monitors) the way Qt's xcb platform will see it, without starting
// Qt: measuring it takes a millisecond instead of a child Qt process.
#pragma once

#include <string>
#include <string_view>

namespace os2::vio {

// Whether an X server's resource database (the text of RESOURCE_MANAGER) sets
// no Xft.dpi, or sets every one to 96: then Qt's screens are the server's pels.
bool ResourcesLeaveDpiAlone(std::string_view resources);

// The primary monitor's size in pels on the display (empty: DISPLAY), true
// when it is exactly the size Qt will report: the server answers RandR 1.5
// monitors and sets no Xft.dpi other than 96. False otherwise (no server, an
// older server, a scaled desktop), when the caller measures through Qt.
bool XPrimaryScreenSize(const std::string& display, int& width, int& height);

}  // namespace os2::vio
