// The file dialogs of the 16-bit build, in place of the system's file
// dialog: Save As (template 900) and Open (template 1000, "Select file").
// Both move the process's current drive and directory as the user walks the
// directory tree and deliver the chosen file's full name.
#pragma once

#include "os2.h"

namespace kelvor {

// Save As: 1 with the full file name in `output` (room: the system's maximum
// path length and its NUL), 0 when cancelled.
ULONG SaveAsBox16(char* output);

// Open: 1 with the full file name in pathBuffer, 0 when cancelled; "~Cancel"
// and Escape also empty pathBuffer. The file pattern and the file chosen last
// are kept for the next opening.
ULONG OpenBox16();

}  // namespace kelvor
