/*
 * Asks sysfs and the disk driver about block devices. The three functions are independent and
 * share no state; what cannot be found out is left out of the list or returned as nullopt.
 */
#include "os2/media/block_devices.h"

#include <linux/fs.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace os2::media {

namespace fs = std::filesystem;

std::vector<std::string> WholeDiskDevicePaths() {
  static const char* const kSkipped[] = {"loop", "ram", "zram", "dm-", "sr", "fd", "md"};
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries("/sys/block", error);
  // An error while listing ends the loop, and the names gathered so far are still returned.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::string name = entries->path().filename().string();
    bool skipped = std::any_of(std::begin(kSkipped), std::end(kSkipped),
                               [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
    if (skipped) continue;
    std::ifstream sizeFile(entries->path() / "size");
    std::uint64_t size = 0;
    if (!(sizeFile >> size) || size == 0) continue;
    names.push_back(name);
  }
  // Sorted as text, so sdaa comes before sdb.
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  for (std::string name : names) {
    std::replace(name.begin(), name.end(), '!', '/');  // cciss!c0d0 is /dev/cciss/c0d0
    paths.push_back("/dev/" + name);
  }
  return paths;
}

std::optional<Geometry> BlockDeviceGeometry(int fd) {
  hd_geometry geometry{};
  if (ioctl(fd, HDIO_GETGEO, &geometry) != 0) return std::nullopt;
  // A driver may answer with zeros; that counts as no geometry.
  if (geometry.heads == 0 || geometry.sectors == 0) return std::nullopt;
  return Geometry{0, geometry.heads, geometry.sectors};
}

std::optional<std::uint64_t> PartitionStartSector(dev_t device) {
  fs::path directory = fs::path("/sys/dev/block") /
                       (std::to_string(major(device)) + ":" + std::to_string(minor(device)));
  std::ifstream start(directory / "start");
  std::uint64_t sector = 0;
  // Device 8:1 is looked up as /sys/dev/block/8:1/start. A whole disk has no such file, so it
  // yields nullopt.
  if (!(start >> sector)) return std::nullopt;
  return sector;
}

}  // namespace os2::media
