// The monospace font that text presentation spaces and AVIO cells draw with:
// DejaVu Sans Mono, else the desktop's monospace font, at a large pixel size
// without kerning or hinting, so that callers can scale each glyph into the
// box they need. Needs the application object (the font system).
#pragma once

#include <QFont>

namespace os2::text {

QFont LargeMonospaceFont();

}  // namespace os2::text
