// Which bytes of a medium hold a file system that the machine is using:
// mounted, swapped on, or claimed by another driver (device mapper, RAID).
// Nothing may be written there, and such a medium cannot be locked.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace os2::media {

struct ByteRange {
  std::uint64_t first;
  std::uint64_t length;  // UINT64_MAX: to the end
  bool Overlaps(std::uint64_t offset, std::uint64_t count) const;
};

// For a block device: the device itself when it is in use, else those of its
// partitions that are.
std::vector<ByteRange> BusyRangesOfBlockDevice(dev_t device);

// For an image file: what the loop devices backed by it have in use, at the
// loop devices' offsets into the file.
std::vector<ByteRange> BusyRangesOfImage(dev_t fileDevice, ino_t inode);

}  // namespace os2::media
