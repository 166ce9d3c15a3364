/*
 * Loops over read and write until end of file, full length or an error, retrying calls that a
 * signal interrupted.
 */
#include "os2/internal/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace os2 {

namespace {

template <typename Bytes>
bool ReadInto(int fd, Bytes& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

}  // namespace

bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) { return ReadInto(fd, bytes); }
bool ReadAll(int fd, std::string& bytes) { return ReadInto(fd, bytes); }

bool WriteAll(int fd, const void* bytes, std::size_t length) {
  const auto* at = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t put = write(fd, at + done, length - done);
    if (put < 0 && errno == EINTR) continue;
    // Zero counts as failure too: done would not move, and the loop could spin forever.
    if (put <= 0) return false;
    // After 3 of 10 bytes, the next write starts at offset 3 with 7 left.
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace os2
