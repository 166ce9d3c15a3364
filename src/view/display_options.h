// The display options of the Options menu that have a dialog of their own:
// the colours of the dump ("Set Colors").
#pragma once

#include "os2.h"

namespace kelvor {

// Options > "~Color...": the "Set Colors" dialog. On OK the chosen colours
// become the text attribute of every cell at once and are saved.
void ChooseColours();

// Forgets what the colour dialog remembers for the run (its working colours
// and whether it was opened before), as at program start.
void ForgetColourDialog();

}  // namespace kelvor
