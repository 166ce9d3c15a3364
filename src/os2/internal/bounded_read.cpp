#include "os2/internal/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os2/internal/file_descriptor.h"

namespace os2::config {

namespace {

std::string TooLarge(std::size_t limit) { return "it is larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

bool ReadBoundedFile(const std::string& path, std::size_t limit, std::string& text, std::string& reason) {
  // Opened without waiting: a named pipe nobody writes to reads as empty.
  FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat status {};
  if (in.get() < 0 || fstat(in.get(), &status) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
    reason = "it is neither a regular file nor a pipe";
    return false;
  }
  if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > limit) {
    reason = TooLarge(limit);
    return false;
  }
  const int flags = fcntl(in.get(), F_GETFL);
  if (flags >= 0) fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK);
  text.clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      return false;
    }
    if (got == 0) return true;
    if (text.size() + static_cast<std::size_t>(got) > limit) {
      reason = TooLarge(limit);
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string ProfileRefusal(const std::string& path, std::size_t limit) {
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) return {};
  // A folder is the program's own to report when it writes the profile; a
  // pipe or a device would make it wait, or read without end.
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return "it is neither a regular file nor a folder";
  if (static_cast<std::uint64_t>(status.st_size) > limit) return TooLarge(limit);
  return {};
}

}  // namespace os2::config
