// Page Down and Page Up, and the NxtSec and PrvSec buttons outside a
// directory: one block forward or back, by mode.
#pragma once

namespace kelvor {

// The next or previous sector of a physical disk (the other half of the
// sector first, in half-sector display), of a volume, or the next or previous
// element of a file. Any other mode does nothing. At the first or last sector
// of a disk: a beep, no move, no read.
void NextSector();
void PreviousSector();

}  // namespace kelvor
