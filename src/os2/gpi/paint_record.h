// The texts each window drew with GpiCharStringAt during its last paint, kept
// for the automation's dump.
#pragma once

#include <string>
#include <string_view>

#include "os2.h"

namespace os2::gpi {

// A paint of the window starts (WinBeginPaint) or ends (WinEndPaint); paints
// may nest. The texts of a paint replace those of the previous one when the
// outermost paint ends.
void BeginPaintRecord(HWND window);
void EndPaintRecord(HWND window);
// Adds a text drawn during the running paint (ignored outside a paint).
void RecordPaintedText(HWND window, std::string_view cp850);

}  // namespace os2::gpi
