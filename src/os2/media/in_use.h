// Whether a medium holds a file system that the machine is using anywhere on
// it: mounted, swapped on, or claimed by another driver (device mapper, RAID).
// Nothing may then be written to the medium, at any offset, and it cannot be
// locked. A medium counts as in use when:
//   - a block device, one of its partitions, or the whole disk it is a
//     partition of, is mounted, swapped on or has holders;
//   - a loop device over the same image file (or over the same block device,
//     or over such a loop device, at any depth), at any offset, is in use in
//     that sense;
//   - the kernel reports one of those devices as claimed: an exclusive open
//     fails with EBUSY (a mount in a namespace no process shows, a driver).
// Mounts are read from this process's table and from those of the other
// mount namespaces that /proc shows. The mount tables, the swap list, /proc,
// the sysfs tree and /dev are read from a view that tests can replace.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace os2::media {

struct SystemView {
  std::string mountInfo = "/proc/self/mountinfo";
  std::string swaps = "/proc/swaps";
  std::string sysRoot = "/sys";
  std::string procRoot = "/proc";  // the mount tables of other processes
  std::string devRoot = "/dev";    // device nodes for the exclusive open
};

// The view in force; tests set their own (nullopt: the machine's).
const SystemView& CurrentSystemView();
void SetSystemViewForTesting(std::optional<SystemView> view);

// A block device by its device number, or an image file by the device and
// inode of the file.
struct MediumIdentity {
  bool blockDevice = false;
  dev_t device = 0;
  ino_t inode = 0;
};

// True when the medium holds a file system in use, and when that cannot be
// ruled out (a block device that sysfs does not show, an unreadable mount
// table while a device is concerned).
bool HoldsFileSystemInUse(const MediumIdentity& medium, const SystemView& view);

}  // namespace os2::media
