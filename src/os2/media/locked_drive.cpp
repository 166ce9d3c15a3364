#include "os2/media/locked_drive.h"

#include "os2/internal/refusal_text.h"

namespace os2::media {

APIRET DriveLocked(LockedCause cause) {
  if (cause == LockedCause::OtherHolder) {
    ForgetText(ERROR_DRIVE_LOCKED);
    return ERROR_DRIVE_LOCKED;
  }
  return WithText(ERROR_DRIVE_LOCKED,
                  "The medium holds a mounted file system, so nothing is written to it. Unmount every file system "
                  "on it (its partitions and any loop device over it) first.");
}

}  // namespace os2::media
