// The error-mode choice offered after the third window-system error.
#pragma once

#include "os2.h"

namespace kelvor {

// Template 4839: "Ignore errors and continue" sets errorMode 101, "Cancel
// KELVOR" 100, "Display errors and continue" and closing the dialog 99; left
// any other way (Escape) errorMode keeps its value.
ULONG ErrorModeDialog(HWND owner);

}  // namespace kelvor
