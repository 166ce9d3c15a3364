// Small routines on the main window's text presentation space.
#pragma once

#include "os2.h"

namespace kelvor {

// Blanks every row up to the last one that holds a character other than a
// blank, over the visible columns (never more than the space's columns), in
// textAttribute.
void ClearTextWindow();
// The row index of the last cell that is not a blank, plus one (0 when every
// cell is blank).
USHORT CountUsedRows();
// A block text cursor filling the character cell.
void SetCursorShape();

}  // namespace kelvor
