// Facts about the machine's block devices.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os2/media/geometry.h"

namespace os2::media {

// The device files of the whole-disk block devices in /sys/block, in name
// order, without loop, RAM, zram, device-mapper, optical and diskette
// devices, and without those that hold no medium (size 0).
std::vector<std::string> WholeDiskDevicePaths();

// The geometry the driver reports (HDIO_GETGEO), when it reports one.
std::optional<Geometry> BlockDeviceGeometry(int fd);

// The first sector of a partition device on its disk.
std::optional<std::uint64_t> PartitionStartSector(dev_t device);

}  // namespace os2::media
