/*
 * Asks the kernel through one ioctl; any failure gives an empty optional, not zero.
 */
#include "os2/internal/block_device_size.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

namespace os2 {

std::optional<std::uint64_t> BlockDeviceBytes(int fd) {
  std::uint64_t bytes = 0;
  if (ioctl(fd, BLKGETSIZE64, &bytes) != 0) return std::nullopt;
  return bytes;
}

}  // namespace os2
