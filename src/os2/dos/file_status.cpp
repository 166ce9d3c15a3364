/*
 * Turns what Linux knows about a file into OS/2 attributes, sizes and FAT dates. Both query
 * functions start from stat data through FromStat, then let AddBirthTime and FatAttributes
 * overwrite the parts for which the host has something better. The resulting HostStatus is packed
 * into a caller's record by StoreFileStatus, which relies on CheckFileStatusBuffer having accepted
 * the level and buffer before. No state is kept between calls.
 */
#include "os2/dos/file_status.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os2/dos/host_errors.h"

namespace os2::dos {

namespace {

constexpr long kFatFileSystemMagic = 0x4d44;  // MSDOS_SUPER_MAGIC

// Caps instead of wrapping: 5368709120 bytes give 0xFFFFFFFF, where a plain cast would report
// 1073741824.
ULONG Limited(unsigned long long value) {
  return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(value);
}

std::string LastComponent(const std::string& hostPath) {
  std::string::size_type slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// Replaces the attributes only on success. On false they keep the values FromStat derived, which
// is why callers can ignore the result.
bool FatAttributes(int fd, ULONG& attributes) {
  if (!OnFatFileSystem(fd)) return false;
  __u32 stored = 0;
  if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &stored) != 0) return false;
  attributes = stored & (FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY | FILE_ARCHIVED);
  return true;
}

void FromStat(const struct stat& host, const std::string& hostPath, HostStatus& status) {
  // Clears everything, so this has to run before AddBirthTime and FatAttributes add their values.
  status = {};
  status.directory = S_ISDIR(host.st_mode);
  if (status.directory) status.attributes |= FILE_DIRECTORY;
  if ((host.st_mode & S_IWUSR) == 0) status.attributes |= FILE_READONLY;
  std::string name = LastComponent(hostPath);
  // "." and ".." are not hidden, while ".profile" is.
  if (name.size() > 1 && name[0] == '.' && name != "..") status.attributes |= FILE_HIDDEN;
  status.size = status.directory ? 0 : Limited(static_cast<unsigned long long>(host.st_size));
  // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
  // bytes.
  status.allocated = Limited(static_cast<unsigned long long>(host.st_blocks) * 512ull);
  status.written = host.st_mtime;
  status.accessed = host.st_atime;
  // The modification time serves as creation time until AddBirthTime finds a real one.
  status.created = host.st_mtime;
}

void AddBirthTime(int directoryFd, const char* path, int flags, HostStatus& status) {
  struct statx extended {};
  // statx can succeed without supplying a birth time, so the returned mask has to be tested too.
  if (statx(directoryFd, path, flags, STATX_BTIME, &extended) == 0 &&
      (extended.stx_mask & STATX_BTIME) != 0)
    status.created = static_cast<std::time_t>(extended.stx_btime.tv_sec);
}

}  // namespace

bool OnFatFileSystem(int fd) {
  struct statfs fileSystem {};
  return fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == kFatFileSystemMagic;
}

APIRET QueryHostStatus(const std::string& hostPath, HostStatus& status) {
  struct stat host {};
  if (stat(hostPath.c_str(), &host) != 0) {
    int error = errno;
    return error == ENOENT ? MissingNameError(hostPath) : ErrorFromErrno(error);
  }
  FromStat(host, hostPath, status);
  AddBirthTime(AT_FDCWD, hostPath.c_str(), 0, status);
  struct statfs fileSystem {};
  bool onFat = statfs(hostPath.c_str(), &fileSystem) == 0 && fileSystem.f_type == kFatFileSystemMagic;
  // The FAT attributes need a descriptor. Only regular files and directories are opened for it,
  // because opening a pipe or device can block or have effects. If the open fails, the attributes
  // from stat remain.
  if (onFat && (S_ISREG(host.st_mode) || S_ISDIR(host.st_mode))) {
    int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      FatAttributes(fd, status.attributes);
      close(fd);
    }
  }
  return NO_ERROR;
}

APIRET QueryHostStatusOfDescriptor(int fd, const std::string& hostPath, HostStatus& status) {
  struct stat host {};
  if (fstat(fd, &host) != 0) return ErrorFromErrno(errno);
  FromStat(host, hostPath, status);
  // An empty path with AT_EMPTY_PATH asks about the descriptor itself, so the answer holds even
  // after the file was renamed or deleted.
  AddBirthTime(fd, "", AT_EMPTY_PATH, status);
  FatAttributes(fd, status.attributes);
  return NO_ERROR;
}

void ToFatDateTime(std::time_t time, FDATE& date, FTIME& clock) {
  struct tm local {};
  // A time that cannot be converted becomes all zeros, that is year 1900, and so ends at the 1980
  // limit below.
  if (localtime_r(&time, &local) == nullptr) std::memset(&local, 0, sizeof local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    date.year = 0;
    date.month = 1;
    date.day = 1;
    clock.hours = 0;
    clock.minutes = 0;
    clock.twosecs = 0;
    return;
  }
  // The year field has 7 bits counted from 1980, so 1980 + 127 = 2107 is the last one it can hold.
  if (year > 2107) {
    date.year = 127;
    date.month = 12;
    date.day = 31;
    clock.hours = 23;
    clock.minutes = 59;
    clock.twosecs = 29;
    return;
  }
  date.year = static_cast<USHORT>(year - 1980);
  date.month = static_cast<USHORT>(local.tm_mon + 1);
  date.day = static_cast<USHORT>(local.tm_mday);
  clock.hours = static_cast<USHORT>(local.tm_hour);
  clock.minutes = static_cast<USHORT>(local.tm_min);
  // Seconds are stored in pairs: 45 becomes 22 and reads back as 44. A leap second of 60 is first
  // cut to 59, giving 29.
  clock.twosecs = static_cast<USHORT>((local.tm_sec > 59 ? 59 : local.tm_sec) / 2);
}

void FillFileStatus3(const HostStatus& status, FILESTATUS3& out) {
  std::memset(&out, 0, sizeof out);
  ToFatDateTime(status.created, out.fdateCreation, out.ftimeCreation);
  ToFatDateTime(status.accessed, out.fdateLastAccess, out.ftimeLastAccess);
  ToFatDateTime(status.written, out.fdateLastWrite, out.ftimeLastWrite);
  out.cbFile = status.size;
  out.cbFileAlloc = status.allocated;
  out.attrFile = status.attributes;
}

namespace {

ULONG FileStatusSize(ULONG level) { return level == FIL_STANDARD ? sizeof(FILESTATUS3) : sizeof(FILESTATUS4); }

}  // namespace

APIRET CheckFileStatusBuffer(ULONG level, PVOID buffer, ULONG bufferSize) {
  if (level != FIL_STANDARD && level != FIL_QUERYEASIZE) return ERROR_INVALID_LEVEL;
  if (buffer == nullptr || bufferSize < FileStatusSize(level)) return ERROR_BUFFER_OVERFLOW;
  return NO_ERROR;
}

void StoreFileStatus(const HostStatus& status, ULONG level, PVOID buffer) {
  FILESTATUS3 standard {};
  FillFileStatus3(status, standard);
  FILESTATUS4 full {};
  // Works because FILESTATUS4 begins with the same fields in the same layout as FILESTATUS3.
  std::memcpy(&full, &standard, sizeof standard);
  full.cbList = 4;  // an empty list of extended attributes
  // Copies only the level's own size, so a FIL_STANDARD buffer is not written past its
  // FILESTATUS3.
  std::memcpy(buffer, &full, FileStatusSize(level));
}

}  // namespace os2::dos
