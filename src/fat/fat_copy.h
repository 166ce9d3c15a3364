// Loading the in-memory copy of the first FAT of the drive in driveSpec.
#pragma once

#include "os2.h"

namespace kelvor {

// Opens the drive, reads its parameter block and, for a drive the survey
// marked FAT, its allocation record, and when the volume is FAT, no copy is held and the non-DOS option is off, reads
// the first FAT sector by sector into the copy (the track packet first, the
// positioned read as the fallback). A FAT above 131072 bytes gives warning
// 49 and no copy. The active buffer, volumeSector and the transfer packet
// are left as they were. Then, outside Volume mode, `continueWithMap`
// follows when there is one (the volume map's drawing), unless the drive
// could not be opened or warning 49 ended the loading.
void LoadFatCopy(void (*continueWithMap)() = nullptr);

}  // namespace kelvor
