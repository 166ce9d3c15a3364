// The display options of the Options menu that have a dialog of their own:
// the colours of the dump ("Set Colors") and its cell size ("Available
// Fonts").
#pragma once

#include <string>

#include "os2.h"

namespace kelvor {

// Options > "~Color...": the "Set Colors" dialog. On OK the chosen colours
// become the text attribute of every cell at once and are saved.
void ChooseColours();

// Forgets what the colour dialog remembers for the run (its working colours
// and whether it was opened before), as at program start.
void ForgetColourDialog();

// Options > "Select ~Font": the "Available Fonts" dialog lists the cell
// sizes of the face "System VIO" (or a fixed list of 17 when the system
// offers none); a choice becomes the cell size, is saved, and the main
// window is sized to it.
void ChooseFont();

// The list line of a cell font: "System VIO - 8 X 16" for a bitmap font, the
// face name alone for an outline font.
std::string FontLine(const FONTMETRICS& font);

// Forgets the font dialog's remembered line (0 again), as at program start.
void ForgetFontDialog();

}  // namespace kelvor
