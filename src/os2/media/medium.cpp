/*
 * Gives bounds-checked byte access to a disk image or block device through one descriptor and
 * turns errno values into API codes. Open fixes the size and identity that later calls rely on. A
 * write passes the read-only, range, in-use, lock and bad-sector checks and then the journal
 * before any byte changes, and it sets a flag that Flush consumes. MediumLock holds an flock on an
 * open file description of its own, which LockedByOther detects by probing.
 */
#include "os2/media/medium.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os2/internal/block_device_size.h"
#include "os2/journal/journal.h"
#include "os2/media/block_devices.h"
#include "os2/media/in_use.h"
#include "os2/media/locked_drive.h"

namespace os2::media {

namespace {

// A new open file description of the file behind fd, for flock: a lock held
// through it conflicts with every other description, in this process too.
int ReopenDescription(int fd) {
  // Opening through /proc makes a new description even if the path was renamed or replaced since;
  // dup would share the old description, and its flock would not conflict.
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  return open(self.c_str(), O_RDONLY | O_CLOEXEC);
}

APIRET IoError(int error) {
  switch (error) {
    case EROFS:
    case EPERM:
    case EACCES:
      return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EFBIG:
      return ERROR_SECTOR_NOT_FOUND;
    default:
      return ERROR_CRC;  // EIO and its kin: the medium could not be read or written
  }
}

}  // namespace

APIRET Medium::Open(const std::string& path, const MediaOptions& options,
                    std::shared_ptr<Medium>& medium, std::string& message) {
  std::shared_ptr<Medium> opened(new Medium());
  // The object owns the descriptor from the moment fd_ is set, so the failing returns below close
  // it through the destructor. The caller's pointer changes only on success.
  opened->path_ = path;
  opened->bad_ = options.bad;
  opened->readOnly_ = options.readOnly;
  int fd = -1;
  if (!options.readOnly) fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  // Reached for "ro" and also after a failed read-write open. A directory can still be opened here
  // and is turned away by the file type test below.
  if (fd < 0) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    opened->readOnly_ = true;
  }
  if (fd < 0) {
    message = path + ": " + std::strerror(errno);
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_OPEN_FAILED;
  }
  opened->fd_ = fd;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    message = path + ": " + std::strerror(errno);
    return ERROR_OPEN_FAILED;
  }
  if (S_ISBLK(status.st_mode)) {
    opened->blockDevice_ = true;
    opened->device_ = status.st_rdev;
    // An unknown size counts as 0, so every transfer of at least one byte is then out of range.
    opened->bytes_ = BlockDeviceBytes(fd).value_or(0);
    opened->driverGeometry_ = BlockDeviceGeometry(fd);
  } else if (S_ISREG(status.st_mode)) {
    // An image is identified by file system and inode together, a block device by its own device
    // number with inode_ left at 0.
    opened->device_ = status.st_dev;
    opened->inode_ = status.st_ino;
    opened->bytes_ = static_cast<std::uint64_t>(status.st_size);
  } else {
    message = path + ": neither an image file nor a block device";
    return ERROR_OPEN_FAILED;
  }
  medium = std::move(opened);
  return NO_ERROR;
}

Medium::~Medium() {
  if (fd_ >= 0) close(fd_);
}

bool Medium::TouchesBadSector(std::uint64_t offset, std::size_t length) const {
  // Without this, offset 0 with length 0 would wrap in the subtraction below.
  if (length == 0) return false;
  std::uint64_t firstSector = offset / kSectorBytes;
  std::uint64_t lastSector = (offset + length - 1) / kSectorBytes;
  for (const SectorRange& range : bad_) {
    // Two inclusive ranges overlap when each starts no later than the other ends. Offset 1000 with
    // length 100 covers sectors 1 to 2, so a bad range 2-5 is touched.
    if (range.first <= lastSector && firstSector <= range.last) return true;
  }
  return false;
}

APIRET Medium::Read(std::uint64_t offset, void* buffer, std::size_t length) const {
  // Testing the offset first keeps the subtraction from wrapping, and no sum is formed that could
  // overflow. With 1024 bytes, offset 1000 allows a length of 24 but not 25.
  if (offset > bytes_ || length > bytes_ - offset) return ERROR_SECTOR_NOT_FOUND;
  if (TouchesBadSector(offset, length)) return ERROR_CRC;
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    ssize_t got = pread(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return IoError(errno);
    if (got == 0) return ERROR_SECTOR_NOT_FOUND;  // the file shrank under us
    done += static_cast<std::size_t>(got);
  }
  return NO_ERROR;
}

APIRET Medium::Write(std::uint64_t offset, const void* buffer, std::size_t length,
                     const MediumLock* holder, const std::string* via) {
  if (readOnly_) return ERROR_WRITE_PROTECT;
  if (offset > bytes_ || length > bytes_ - offset) return ERROR_SECTOR_NOT_FOUND;
  if (length == 0) return NO_ERROR;
  if (HoldsFileSystemInUse()) return DriveLocked(LockedCause::MountedFileSystem);
  if (LockedByOther(holder)) return DriveLocked(LockedCause::OtherHolder);
  // Tested before the journal, so that a write refused for a simulated bad sector is not recorded.
  if (TouchesBadSector(offset, length)) return ERROR_CRC;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  if (APIRET journaled = Journal(offset, bytes, length, via != nullptr ? *via : Label()); journaled != NO_ERROR) {
    return journaled;
  }
  // Set before the first pwrite, so that a transfer failing halfway still gets its written part
  // flushed.
  unflushed_ = true;
  std::size_t done = 0;
  while (done < length) {
    ssize_t put = pwrite(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return IoError(errno);
    if (put == 0) return ERROR_WRITE_FAULT;
    done += static_cast<std::size_t>(put);
  }
  return NO_ERROR;
}

APIRET Medium::Flush() {
  // The flag is cleared before fsync, not after: a write that arrives meanwhile sets it again and
  // is not forgotten.
  if (readOnly_ || !unflushed_.exchange(false)) return NO_ERROR;
  // EINVAL means the descriptor does not support syncing, which counts as nothing to do.
  if (fsync(fd_) == 0 || errno == EINVAL) return NO_ERROR;
  const int failure = errno;
  unflushed_ = true;  // still owed to the medium
  return IoError(failure);
}

APIRET Medium::Journal(std::uint64_t offset, const unsigned char* bytes, std::size_t length,
                       const std::string& label) const {
  if (!os2::journal::JournalEnabled()) return NO_ERROR;
  std::vector<unsigned char> old(length);
  // The old bytes go into the record beside the new ones, so they must be read before the write.
  // If they cannot be read, the error goes back to Write, which then changes nothing.
  if (APIRET result = Read(offset, old.data(), length); result != NO_ERROR) return result;
  os2::journal::WriteTarget target{blockDevice_, static_cast<std::uint64_t>(device_), static_cast<std::uint64_t>(inode_),
                                   bytes_, os2::journal::DescriptorPath(fd_, path_), label,
                                   os2::journal::ReadMarks(fd_)};
  return os2::journal::RecordOrRefuse(label, [&](std::string& error) {
    return os2::journal::RecordWrite(target, offset, old.data(), bytes, length, error);
  });
}

bool Medium::HoldsFileSystemInUse() const {
  return os2::media::HoldsFileSystemInUse(MediumIdentity{blockDevice_, device_, inode_}, CurrentSystemView());
}

bool Medium::LockedByOther(const MediumLock* holder) const {
  // The holder's own flock would make the probe below fail, so a held lock skips it.
  if (holder != nullptr && holder->Held()) return false;
  int probe = ReopenDescription(fd_);
  if (probe < 0) return false;
  // A shared request fails only against an exclusive lock, so two probes at once do not take each
  // other for a holder. Closing the probe drops the shared lock again.
  bool locked = flock(probe, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(probe);
  return locked;
}

MediumLock::~MediumLock() { Release(); }

APIRET MediumLock::Acquire(const Medium& medium) {
  // Acquiring twice succeeds without counting, so a single Release gives the lock up.
  if (Held()) return NO_ERROR;
  if (medium.HoldsFileSystemInUse()) return DriveLocked(LockedCause::MountedFileSystem);
  int fd = ReopenDescription(medium.fd_);
  if (fd < 0) return DriveLocked(LockedCause::OtherHolder);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return DriveLocked(LockedCause::OtherHolder);
  }
  fd_ = fd;
  return NO_ERROR;
}

APIRET MediumLock::Release() {
  if (!Held()) return ERROR_NOT_LOCKED;
  // Closing the descriptor drops the flock, as it belongs to this description and not to the
  // medium's own descriptor.
  close(fd_);
  fd_ = -1;
  return NO_ERROR;
}

}  // namespace os2::media
