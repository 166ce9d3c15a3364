// Asking for a file name, and what the file commands do with it: the
// standard file dialog set up as the program uses it (the 16-bit build has
// dialogs of its own), the name part of a path, the title bar that names the
// file, and the heap copy of the name last used.
#pragma once

#include "os2.h"

namespace kelvor {

enum class FileQuestion {
  Open,    // Edit > File, Load Buffer: an existing file
  SaveAs,  // Save Buffer as, Print to File: a new or replaced file
};

// Runs the file dialog. False when it failed or was not closed with OK.
// Otherwise the chosen name is in pathBuffer: for Open, when exactly one
// file was chosen (with several, pathBuffer keeps what it held), and
// lastFileName too when the dialog returned a selection list; for SaveAs the
// chosen full name, also in lastFileName.
bool AskFileName(FileQuestion question);

// The part of a path after its last backslash (or slash, for host paths).
const char* NamePart(const char* path);

// Title bar: programTitle, " - " and the name part of pathBuffer. A failure
// is reported at `location`.
void ShowFileTitle(USHORT location);

// fileName := a heap copy of pathBuffer. False when memory cannot be had
// (fileName is then null).
bool KeepFileName();

}  // namespace kelvor
