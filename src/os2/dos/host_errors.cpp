#include "os2/dos/host_errors.h"

#include <sys/stat.h>

#include <cerrno>

namespace os2::dos {

// errno                         OS/2 return code
// ----------------------------  ---------------------------------------------
// ENOENT                        2 ERROR_FILE_NOT_FOUND (3 when the directory
//                                 is missing too: see MissingNameError)
// ENOTDIR, ELOOP                3 ERROR_PATH_NOT_FOUND
// EMFILE, ENFILE                4 ERROR_TOO_MANY_OPEN_FILES
// EACCES, EPERM, EISDIR,        5 ERROR_ACCESS_DENIED
//   ENOTEMPTY
// EBADF                         6 ERROR_INVALID_HANDLE
// ENOMEM                        8 ERROR_NOT_ENOUGH_MEMORY
// EXDEV                        17 ERROR_NOT_SAME_DEVICE
// EROFS                        19 ERROR_WRITE_PROTECT
// ENXIO, ENODEV, ENOMEDIUM     21 ERROR_NOT_READY
// EIO                          23 ERROR_CRC (data error, as a bad sector reads)
// ETXTBSY                      32 ERROR_SHARING_VIOLATION
// EAGAIN, EWOULDBLOCK          33 ERROR_LOCK_VIOLATION
// ENOTSUP, EOPNOTSUPP          50 ERROR_NOT_SUPPORTED
// EEXIST                       80 ERROR_FILE_EXISTS
// EINVAL                       87 ERROR_INVALID_PARAMETER
// EINTR                        95 ERROR_INTERRUPT
// EBUSY                       108 ERROR_DRIVE_LOCKED
// EPIPE                       109 ERROR_BROKEN_PIPE
// ENOSPC, EDQUOT, EFBIG       112 ERROR_DISK_FULL
// ESPIPE                      132 ERROR_SEEK_ON_DEVICE
// ENAMETOOLONG                206 ERROR_FILENAME_EXCED_RANGE
// EFAULT                      487 ERROR_INVALID_ADDRESS
// ENOSYS                        1 ERROR_INVALID_FUNCTION
// anything else                31 ERROR_GEN_FAILURE
APIRET ErrorFromErrno(int error) {
  switch (error) {
    case 0: return NO_ERROR;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ERROR_NOT_READY;
    case EIO: return ERROR_CRC;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EINTR: return ERROR_INTERRUPT;
    case EBUSY: return ERROR_DRIVE_LOCKED;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ESPIPE: return ERROR_SEEK_ON_DEVICE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EFAULT: return ERROR_INVALID_ADDRESS;
    case ENOSYS: return ERROR_INVALID_FUNCTION;
    default: return ERROR_GEN_FAILURE;
  }
}

APIRET MissingNameError(const std::string& hostPath) {
  std::string::size_type slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat status {};
  std::string directory = hostPath.substr(0, slash);
  if (stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

}  // namespace os2::dos
