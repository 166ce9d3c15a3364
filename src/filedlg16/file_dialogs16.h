// The file dialogs of the 16-bit build, in place of the system's file
// dialog: Save As (template 900) and Open (template 1000, "Select file").
// Both move the process's current drive and directory as the user walks the
// directory tree and deliver the chosen file's full name.
#pragma once

#include "os2.h"

namespace kelvor {

// Allocates the Open dialog's buffers (the result, the file pattern, the
// current directory; each the system's maximum path length and its NUL) and
// returns the result buffer, which is the program's pathBuffer. The pattern
// starts as the string resource `patternId`; `caption` heads the dialog's
// title. A buffer that cannot be had is asked about (OK tries again); after
// Cancel, nullptr. Runs once at start-up.
char* InitOpenDialog(const char* caption, USHORT patternId);
// Frees what InitOpenDialog allocated, the result buffer with it.
void TermOpenDialog();

// Save As: 1 with the full file name in `output` (room: the system's maximum
// path length and its NUL), 0 when cancelled.
ULONG SaveAsBox16(char* output);

// Open: 1 with the full file name in the result buffer, 0 when cancelled;
// "~Cancel" and Escape also empty it. The file pattern and the file chosen
// last are kept for the next opening.
ULONG OpenBox16();

// Makes the next `count` work-buffer allocations of the dialogs fail, as
// when memory runs out (for tests of the out-of-memory question).
void FailWorkBuffersForTesting(int count);

}  // namespace kelvor
