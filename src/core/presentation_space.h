// Whole-space operations on the main window's text presentation space.
#pragma once

#include "os2.h"

namespace kelvor {

inline constexpr USHORT kScreenRows = 32;
inline constexpr USHORT kScreenColumns = 76;

// Writes a blank with attribute background x 16 + foreground (extended
// attributes 0) into all 32 x 76 cells, then puts the origin and the cursor at
// row 0, column 0. The arguments are colour codes, not colour indices.
void FillPresentationSpace(unsigned char background, unsigned char foreground);

// Gives all 32 x 76 cells that attribute and keeps their characters (the
// drive lines of the start-up survey stay), then puts the origin and the
// cursor at row 0, column 0.
void RecolourPresentationSpace(unsigned char background, unsigned char foreground);

// Shows the whole presentation space (32 rows x 76 columns from cell 0).
USHORT ShowPresentationSpace();

}  // namespace kelvor
