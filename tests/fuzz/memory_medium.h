// A medium over the bytes of a fuzz input: an anonymous memory file opened
// through the layer's own Medium, read-only, as an image file would be.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "os2/media/medium.h"

class MemoryMedium {
 public:
  MemoryMedium(const std::uint8_t* data, std::size_t size) {
    fd_ = memfd_create("kelvor-fuzz", MFD_CLOEXEC);
    if (fd_ < 0) return;
    std::size_t written = 0;
    while (written < size) {
      const ssize_t now = write(fd_, data + written, size - written);
      if (now <= 0) return;
      written += static_cast<std::size_t>(now);
    }
    os2::media::MediaOptions options;
    options.readOnly = true;
    std::string message;
    if (os2::media::Medium::Open("/proc/self/fd/" + std::to_string(fd_), options, medium_, message) != 0) {
      medium_.reset();
    }
  }
  ~MemoryMedium() {
    medium_.reset();
    if (fd_ >= 0) close(fd_);
  }
  MemoryMedium(const MemoryMedium&) = delete;
  MemoryMedium& operator=(const MemoryMedium&) = delete;

  const os2::media::Medium* get() const { return medium_.get(); }

 private:
  int fd_ = -1;
  std::shared_ptr<os2::media::Medium> medium_;
};
