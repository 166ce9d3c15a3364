// The "Non Dos Format" dialog: the geometry forced on a medium without a DOS
// parameter block.
#pragma once

#include "os2.h"

namespace kelvor {

// Template 4363. Shows the heads, sectors per track and bytes per sector of
// volumeBpb and stores what the user enters; returns 1 when it closes with a
// supported sector size (128, 256, 512 or 1024, then checked under Options >
// Sector size), 0 when it is cancelled.
ULONG NonDosFormatDialog(HWND owner);

}  // namespace kelvor
