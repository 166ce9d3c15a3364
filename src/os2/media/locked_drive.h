// ERROR_DRIVE_LOCKED (108) has two causes with their own texts: a mounted
// file system on the medium says so in the next text of 108 asked for on this
// thread; another holder of the lock leaves the lock's own text.
#pragma once

#include "os2.h"

namespace os2::media {

enum class LockedCause { OtherHolder, MountedFileSystem };
APIRET DriveLocked(LockedCause cause);

}  // namespace os2::media
