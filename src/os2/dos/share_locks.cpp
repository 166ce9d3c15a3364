/*
 * Grants or refuses an open by looking at the locks that other opens of the same file hold. Inside
 * one FileGate, AcquireShare first asks Held about the bytes that contradict the request, then
 * lets Announce lock the request's own bytes. The pairs cross: a reader tests kRefusingRead, and
 * an open that denies reading tests kReading. Nothing is remembered in the process; the locks on
 * fd are the whole record.
 */
#include "os2/dos/share_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace os2::dos {

namespace {

// The announcement bytes; nothing a program stores ever lies this far out.
constexpr off_t kLockBase = 0x7FFF000000000000LL;
constexpr off_t kReading = kLockBase + 0;
constexpr off_t kWriting = kLockBase + 1;
constexpr off_t kRefusingRead = kLockBase + 2;
constexpr off_t kRefusingWrite = kLockBase + 3;

struct flock ByteLock(short type, off_t offset) {
  struct flock lock;
  // Zeroing also sets l_pid to 0, which the kernel demands for the F_OFD commands.
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return lock;
}

// True when another description holds a lock on the byte.
bool Held(int fd, off_t offset, bool& supported) {
  // A write lock clashes with a read lock, so this probe finds the announcements of others;
  // F_OFD_GETLK places nothing, and the description's own locks do not clash.
  struct flock lock = ByteLock(F_WRLCK, offset);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) {
    supported = false;
    return false;
  }
  return lock.l_type != F_UNLCK;
}

void Announce(int fd, off_t offset) {
  struct flock lock = ByteLock(F_RDLCK, offset);
  (void)fcntl(fd, F_OFD_SETLK, &lock);
}

class FileGate {
 public:
  explicit FileGate(int fd) : fd_(fd) {
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        fd_ = -1;
        break;
      }
    }
  }
  ~FileGate() {
    if (fd_ >= 0) flock(fd_, LOCK_UN);
  }
  FileGate(const FileGate&) = delete;
  FileGate& operator=(const FileGate&) = delete;

 private:
  int fd_;
};

}  // namespace

APIRET AcquireShare(int fd, const ShareRequest& request) {
  FileGate gate(fd);
  bool supported = true;
  bool conflict = (request.reads && Held(fd, kRefusingRead, supported)) ||
                  (request.writes && Held(fd, kRefusingWrite, supported)) ||
                  (request.deniesRead && Held(fd, kReading, supported)) ||
                  (request.deniesWrite && Held(fd, kWriting, supported));
  if (!supported) return NO_ERROR;
  if (conflict) return ERROR_SHARING_VIOLATION;
  int mode = fcntl(fd, F_GETFL);
  if (mode < 0 || (mode & O_ACCMODE) == O_WRONLY) return NO_ERROR;
  if (request.reads) Announce(fd, kReading);
  if (request.writes) Announce(fd, kWriting);
  if (request.deniesRead) Announce(fd, kRefusingRead);
  if (request.deniesWrite) Announce(fd, kRefusingWrite);
  return NO_ERROR;
}

}  // namespace os2::dos
