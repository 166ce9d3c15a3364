// Every resource of KELVOR in one set, bound by the program's main before it
// creates a window (KvrBindResources).
#pragma once

#include "os2.h"

namespace kelvor {

extern const KVRRESOURCES programResources;

}  // namespace kelvor
