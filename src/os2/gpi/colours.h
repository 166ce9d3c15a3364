// The colours of the default logical colour table (CLR_*) and the window
// system's colours (SYSCLR_*) as RGB.
#pragma once

#include <QColor>

#include <optional>

#include "os2.h"

namespace os2::gpi {

// nullopt for a value that names no colour.
std::optional<QColor> ColourOf(LONG colour);
// CLR_DEFAULT resolves to CLR_NEUTRAL as a foreground and to CLR_BACKGROUND as
// a background.
QColor ForegroundColour(LONG colour);
QColor BackgroundColour(LONG colour);

}  // namespace os2::gpi
