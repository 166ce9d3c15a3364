// The file element viewer: an ordinary file shown and patched 512 bytes at a
// time through the file system. Each piece is an element; the active buffer
// holds the one shown, at fileOffset, with blockLength bytes of data.
#pragma once

#include "os2.h"

namespace kelvor {

// Edit > File: asks about unsaved changes, takes the file from the file
// dialog (or, when the program was started with a file, that file again),
// names it in the title and shows its first element. False when the file's
// name cannot be kept: the title is the program's again, and the caller
// returns to the start state.
[[nodiscard]] bool EditFile();

// Reads and shows the element the mode asks for: FileOpened the first one,
// FileForward the next, FileBackward the previous, FilePointerSet the one
// at fileOffset. With unsaved changes the user is asked first. A failed open,
// seek or read is reported; the mode becomes Idle and the element shown stays.
void ShowFileElement();

// Select > "~File pointer...": the value entry of kind 6 (0 ... lastBlockOffset)
// puts a new offset into fileOffset, then the element there is shown. Does
// nothing while the menu item is disabled.
void GoFileOffset(HWND client);

// The size of the file whose elements are shown, learnt anew (the file may
// have grown or shrunk since it was opened). A failed open or seek is
// returned, not reported.
APIRET QueryElementFileSize(ULONG& size);

// File > "Write ~File element": after questions 21 and 22, writes the
// element's blockLength bytes back at fileOffset. A short write is told and
// the element stays unsaved.
void WriteFileElement();

// The name of the file whose elements are shown, as Edit > File chose it
// (empty before).
const char* ElementFileName();

}  // namespace kelvor
