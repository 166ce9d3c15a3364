// The sector size chosen under Options > Sector size: stored only as the check
// marks of its four menu items.
#pragma once

#include "os2.h"

namespace kelvor {

// The sector sizes a packet carries and the buffers hold: 1024, 512, 256
// and 128 bytes.
bool IsCarriedSectorSize(ULONG bytes);

// The sector size checked under Options > Sector size: 1024, 512, 256 and 128
// are tested in that order and the last checked one wins (512 when none is).
USHORT ChosenSectorSize();
// Checks the Options > Sector size item of `bytes`, and unchecks the others,
// when it is a size a packet carries; leaves the items as they are otherwise.
void CheckSectorSizeItem(ULONG bytes);

}  // namespace kelvor
