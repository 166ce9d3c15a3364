// Select > "F~ind..." (Ctrl+F), "Find ~next" (F4) and "Find ~previous"
// (Shift+F4): a byte string, typed as hexadecimal pairs or as text, is looked
// for in the target shown (the physical disk, the volume or the file), from
// the cursor onward or backward, on a worker thread with a progress window.
// A match is shown as any move shows its sector, with the cursor on the
// match's first byte; no match leaves the position as it was.
#pragma once

#include "os2.h"

namespace kelvor {

// The three commands (IDM_FIND, IDM_FIND_NEXT, IDM_FIND_PREVIOUS). Outside a
// disk, a volume or a file they only beep.
void FindCommand(USHORT command);

}  // namespace kelvor
