// The process-wide settings of DOSCALLS that other parts of the layer read.
#pragma once

#include "os2.h"

namespace os2::dos {

// The last DosError setting (FERR_* bits); FERR_ENABLEHARDERR at start.
ULONG ErrorPopUpSetting();

}  // namespace os2::dos
