// File > Write back sector, for both kinds of target: a physical disk
// (Disk0-Disk3) and a logical drive (Volume).
#pragma once

#include "os2.h"

namespace kelvor {

// After two questions, writes the active buffer to the sector of the
// transfer packet, that is the sector last read. Refused (text-table entry
// 187), in every mode and before any question, when the packet's origin and
// sector are not the disk or drive and the sector the editor now shows:
// nothing read yet, the last read failed, or it was of another medium.
void WriteBackSector(HWND owner);

}  // namespace kelvor
