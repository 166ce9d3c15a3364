// Loading the in-memory copy of the first FAT of the drive in driveSpec.
#pragma once

#include "os2.h"

namespace kelvor {

// Opens the drive, reads its parameter block and allocation record, and when
// the volume is FAT, no copy is held and the non-DOS option is off, reads
// the first FAT sector by sector into the copy (the track packet first, the
// positioned read as the fallback). A FAT above 131072 bytes gives warning
// 49 and no copy. The active buffer, volumeSector and the transfer packet
// are left as they were. Outside Volume mode the volume map follows
// (continueWithMap, while it is set).
void LoadFatCopy();

// The volume map's continuation after the copy is loaded; null until the map
// exists.
extern void (*continueWithMap)();

}  // namespace kelvor
