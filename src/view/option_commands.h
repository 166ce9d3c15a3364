// The Options menu commands that change how the sector is shown, each applied
// by drawing the sector again and kept in the profile (SaveOptions).
#pragma once

#include "os2.h"

namespace kelvor {

// "~FullSector" / "~HalfSector": checks the chosen item, unchecks the other,
// saves the options, clears the text window and draws the sector again. The
// window keeps its size.
void ChooseSectorDisplay(USHORT chosen, USHORT other);

// "~Printable" / "~Normal": checks the chosen item, unchecks the other, saves
// the options and draws the sector again.
void ChooseCharacterColumn(USHORT chosen, USHORT other);

// "~EBCDIC": toggles its check mark, saves the options, draws the sector again.
void ToggleEbcdic();

// "~512": the one sector size there is; the other three stay unchecked.
void ChooseSectorSize512();

// "Not ~Dos Format": when unchecked, the forced non-DOS geometry goes on (with
// the context help first, the "~Map" menu disabled and the "Non Dos Format"
// dialog, after which the client is repainted); when checked, it goes off and
// "~Map" is enabled again.
void ToggleNonDosFormat(HWND client);

}  // namespace kelvor
