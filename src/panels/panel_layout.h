// Sizes a help or information panel to its rows: the rows that hold text,
// from the first to the last (empty rows between them keep their line), the
// whole-panel button's label right below them, and the key line between the
// two icons at the foot; the panel is centred on its owner within the screen.
#pragma once

#include "os2.h"

namespace kelvor {

// Lays out a panel whose texts have been set.
void FitPanelToRows(HWND panel, HWND owner);

}  // namespace kelvor
