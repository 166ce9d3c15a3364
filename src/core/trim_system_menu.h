// Reduces the system menu of a dialog.
#pragma once

#include "os2.h"

namespace kelvor {

// Removes from the dialog's system menu every item except Move, Close and the
// window list, and also Restore when keepRestore is true.
void TrimSystemMenu(HWND dialog, bool keepRestore);

}  // namespace kelvor
