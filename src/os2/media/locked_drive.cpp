/*
 * Reports ERROR_DRIVE_LOCKED with the text that suits its cause, and refuses writes to a medium in
 * use: RefuseWriteInUse identifies the open file, asks HoldsFileSystemInUse and takes its refusal
 * from DriveLocked.
 */
#include "os2/media/locked_drive.h"

#include <sys/stat.h>

#include "os2/internal/refusal_text.h"
#include "os2/media/in_use.h"
#include "os2/media/media_seams.h"

namespace os2::media {

APIRET DriveLocked(LockedCause cause) {
  if (cause == LockedCause::OtherHolder) {
    // Drops any text kept for 108, so that an earlier refusal over a mounted file system does not
    // explain this one.
    ForgetText(ERROR_DRIVE_LOCKED);
    return ERROR_DRIVE_LOCKED;
  }
  return WithText(ERROR_DRIVE_LOCKED,
                  "The medium holds a mounted file system, so nothing is written to it. Unmount every file system "
                  "on it (its partitions and any loop device over it) first.");
}

APIRET RefuseWriteInUse(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return NO_ERROR;  // the write itself will fail
  MediumIdentity identity;
  if (S_ISBLK(status.st_mode)) {
    identity = {true, status.st_rdev, 0};
  } else if (S_ISREG(status.st_mode)) {
    identity = {false, status.st_dev, status.st_ino};
  } else {
    return NO_ERROR;
  }
  if (!HoldsFileSystemInUse(identity, CurrentSystemView())) return NO_ERROR;
  return DriveLocked(LockedCause::MountedFileSystem);
}

}  // namespace os2::media
