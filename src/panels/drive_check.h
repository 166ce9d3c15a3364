// The start-up drive check: a small dialog with the program's picture asks
// which drives the survey examines ("A" diskette A and the hard drives, "B"
// every drive, "H" the hard and external drives only). The picture grows into
// its frame at the first tick of a 600 ms timer and shrinks away at the
// answer. Started with a file to edit, the dialog answers "H" by itself.
#pragma once

#include "os2.h"

namespace kelvor {

// Runs the dialog, owned by the main frame, and stores the choice in
// surveyScope. False when the dialog could not be shown (the scope stays).
bool AskDriveCheck();

}  // namespace kelvor
