// Context help, as the help key, Help > "~Help" and Options > "Not ~Dos
// Format" give it.
#pragma once

#include "os2.h"

namespace kelvor {

// While nothing is selected, and while a disk or a volume is edited, the
// context help panel belongs to the view; every other view has none and
// says so with notice 24.
void GiveContextHelp();

}  // namespace kelvor
