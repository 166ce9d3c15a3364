// Select > "~Go to offset...": a byte offset of the current target typed
// into the value entry, and the block that holds it shown with the cursor on
// that byte. The offset counts from the start of the physical disk in the
// disk modes, from the volume's first sector in Volume mode, and from the
// start of the file in the file modes.
#pragma once

#include "os2.h"

namespace kelvor {

// The command. Without a target (any other mode, an empty medium or file) it
// beeps (300 Hz, 100 ms). A byte in the block already shown only moves the
// cursor; another block is read after the unsaved-changes question, and No
// leaves everything where it was.
void GoToOffset(HWND client);

}  // namespace kelvor
