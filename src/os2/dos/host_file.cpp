/*
 * Carries out reads, writes, seeks and closing of an open host file for OS/2 programs, turning
 * Linux results into OS/2 return codes. HostFile checks access and the handle first, then passes
 * the transfer to ReadDescriptor or WriteDescriptor, which also serve bare descriptors. A write to
 * a file with older contents goes through the journal before any byte changes. The shared state is
 * the atomic descriptor: Close swaps it for -1, and later calls take that as an invalid handle.
 */
#include "os2/dos/host_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "os2/dos/host_errors.h"
#include "os2/journal/journal.h"
#include "os2/media/media_seams.h"

namespace os2::dos {

// Repeats short reads until the buffer is full or the file ends. Asking for 100 bytes where 40
// remain reads 40, then 0, and answers NO_ERROR with 40; at the end of the file the count is 0,
// also without an error.
APIRET ReadDescriptor(int fd, void* buffer, ULONG length, ULONG* actual) {
  ULONG done = 0;
  while (done < length) {
    ssize_t got = read(fd, static_cast<char*>(buffer) + done, length - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Bytes already read count as success, since an error code would hide them from the caller.
      if (done > 0) break;
      if (actual) *actual = 0;
      return ErrorFromErrno(errno);
    }
    if (got == 0) break;
    done += static_cast<ULONG>(got);
  }
  if (actual) *actual = done;
  return NO_ERROR;
}

APIRET WriteDescriptor(int fd, const void* buffer, ULONG length, ULONG* actual) {
  ULONG done = 0;
  while (done < length) {
    ssize_t put = write(fd, static_cast<const char*>(buffer) + done, length - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // A disk that fills after 4096 of 10000 bytes gives NO_ERROR with 4096, so callers must
      // compare the count.
      if (done > 0) break;
      if (actual) *actual = 0;
      return ErrorFromErrno(errno);
    }
    done += static_cast<ULONG>(put);
  }
  if (actual) *actual = done;
  return NO_ERROR;
}

namespace {

// Bytes a write overwrites in a file are recorded in the journal of writes
// first (when it is on); without a record the file is not written.
APIRET JournalFileWrite(int fd, const std::string& path, const void* buffer, ULONG length) {
  return os2::journal::RecordOrRefuse(
      path, [&](std::string& error) { return os2::journal::RecordFileWrite(fd, path, buffer, length, error); });
}

}  // namespace

APIRET JournalReplacement(int fd, const std::string& path, std::uint64_t& record) {
  record = 0;
  return os2::journal::RecordOrRefuse(
      path, [&](std::string& error) { return os2::journal::RecordReplacement(fd, path, record, error); });
}

HostFile::HostFile(int fd, std::string hostPath, bool mayRead, bool mayWrite, bool ownsContents,
                   std::uint64_t replacedRecord)
    : fd_(fd),
      hostPath_(std::move(hostPath)),
      mayRead_(mayRead),
      mayWrite_(mayWrite),
      ownsContents_(ownsContents),
      replacedRecord_(replacedRecord) {}

HostFile::~HostFile() { Close(); }

APIRET HostFile::Read(void* buffer, ULONG length, ULONG* actual) {
  if (!mayRead_) {
    if (actual) *actual = 0;
    return ERROR_ACCESS_DENIED;
  }
  int fd = fd_.load();
  if (fd < 0) return ERROR_INVALID_HANDLE;
  return ReadDescriptor(fd, buffer, length, actual);
}

APIRET HostFile::Write(const void* buffer, ULONG length, ULONG* actual) {
  if (!mayWrite_) {
    if (actual) *actual = 0;
    return ERROR_ACCESS_DENIED;
  }
  int fd = fd_.load();
  if (fd < 0) return ERROR_INVALID_HANDLE;
  // Asked before journaling, so that a refused write leaves no record behind.
  if (APIRET inUse = os2::media::RefuseWriteInUse(fd); inUse != NO_ERROR) {
    if (actual) *actual = 0;
    return inUse;
  }
  // A file this handle created or replaced holds no byte from before it.
  if (!ownsContents_) {
    if (APIRET journaled = JournalFileWrite(fd, hostPath_, buffer, length); journaled != NO_ERROR) {
      if (actual) *actual = 0;
      return journaled;
    }
  }
  return WriteDescriptor(fd, buffer, length, actual);
}

// The target is worked out in 64 bits and checked before the file pointer moves. In a 100-byte
// file, FILE_END with -30 gives 70, while -130 gives -30 and ERROR_NEGATIVE_SEEK with the position
// unchanged.
APIRET HostFile::Seek(LONG distance, ULONG method, ULONG* newPosition) {
  int fd = fd_.load();
  if (fd < 0) return ERROR_INVALID_HANDLE;
  long long base = 0;
  if (method == FILE_CURRENT) {
    off_t here = lseek(fd, 0, SEEK_CUR);
    if (here < 0) return ErrorFromErrno(errno);
    base = here;
  } else if (method == FILE_END) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return ErrorFromErrno(errno);
    base = status.st_size;
  } else if (method != FILE_BEGIN) {
    return ERROR_INVALID_FUNCTION;
  }
  long long target = base + distance;
  if (target < 0) return ERROR_NEGATIVE_SEEK;
  // A larger position would not fit the ULONG handed back.
  if (target > 0xFFFFFFFFll) return ERROR_INVALID_PARAMETER;
  if (lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) return ErrorFromErrno(errno);
  if (newPosition) *newPosition = static_cast<ULONG>(target);
  return NO_ERROR;
}

APIRET HostFile::Close() {
  // The exchange lets one caller obtain the descriptor, so a second Close, or the destructor after
  // Close, does nothing.
  int fd = fd_.exchange(-1);
  if (fd < 0) return NO_ERROR;
  if (replacedRecord_ != 0) {
    std::string error;
    // Needs the descriptor still open, hence before close(). A failure is only printed, and
    // closing still succeeds.
    if (!os2::journal::RecordReplacementDone(fd, hostPath_, replacedRecord_, error)) {
      std::fprintf(stderr, "journal: %s; the new contents of %s are not recorded, so record %llu cannot be undone\n",
                   error.c_str(), hostPath_.c_str(), static_cast<unsigned long long>(replacedRecord_));
    }
  }
  close(fd);
  return NO_ERROR;
}

}  // namespace os2::dos
