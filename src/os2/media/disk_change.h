// The change line of a removable drive: a diskette drive whose image file or
// device is replaced while the program runs answers ERROR_DISK_CHANGE (107)
// once, at the next DASD open; the media are then surveyed again, so that
// the open after it reaches the new medium.
#pragma once

#include "os2.h"

namespace os2::media {

struct DriveEntry;

// NO_ERROR when the medium behind the drive is the one it was opened with
// (or the drive is not removable); 107 once after a change; 21 when the
// file or device is gone.
APIRET CheckMediumChange(const DriveEntry& drive);

// The drive's own handle wrote to its medium: what it wrote is not a change.
void NoteMediumWritten(const DriveEntry& drive);

}  // namespace os2::media
