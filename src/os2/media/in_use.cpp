#include "os2/media/in_use.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace os2::media {

namespace fs = std::filesystem;

namespace {

std::mutex viewLock;
std::optional<SystemView> testView;

std::string ReadFirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// "8:1" -> the device number.
bool ParseDeviceNumber(const std::string& text, dev_t& device) {
  unsigned major = 0, minor = 0;
  char colon = 0;
  std::istringstream in(text);
  if (!(in >> major >> colon >> minor) || colon != ':') return false;
  device = makedev(major, minor);
  return true;
}

void AddDeviceOfPath(const std::string& path, std::set<dev_t>& devices) {
  struct stat status;
  if (path.rfind("/dev/", 0) == 0 && stat(path.c_str(), &status) == 0 && S_ISBLK(status.st_mode)) {
    devices.insert(status.st_rdev);
  }
}

struct DevicesInUse {
  bool readable = false;  // false: the mount table could not be read
  std::set<dev_t> devices;
};

// Mounted file systems by the device number the kernel reports and by their
// source device (btrfs, for one, reports an anonymous number), and swap devices.
DevicesInUse ReadDevicesInUse(const SystemView& view) {
  DevicesInUse inUse;
  std::ifstream mounts(view.mountInfo);
  inUse.readable = static_cast<bool>(mounts);
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, number;
    if (fields >> id >> parent >> number) {
      dev_t device;
      if (ParseDeviceNumber(number, device)) inUse.devices.insert(device);
    }
    std::size_t separator = line.find(" - ");
    if (separator != std::string::npos) {
      std::istringstream tail(line.substr(separator + 3));
      std::string type, source;
      if (tail >> type >> source) AddDeviceOfPath(source, inUse.devices);
    }
  }
  std::ifstream swaps(view.swaps);
  std::string header;
  std::getline(swaps, header);
  for (std::string line; std::getline(swaps, line);) {
    std::istringstream fields(line);
    std::string path;
    if (fields >> path) AddDeviceOfPath(path, inUse.devices);
  }
  return inUse;
}

std::string DeviceName(dev_t device) { return std::to_string(major(device)) + ":" + std::to_string(minor(device)); }

// The sysfs folder of a block device; empty when sysfs does not show it.
fs::path SysfsFolder(const SystemView& view, dev_t device) {
  std::error_code error;
  fs::path folder = fs::canonical(fs::path(view.sysRoot) / "dev" / "block" / DeviceName(device), error);
  return error ? fs::path() : folder;
}

bool HasHolders(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator holders(folder / "holders", error);
  return !error && holders != fs::directory_iterator();
}

bool IsPartition(const fs::path& folder) {
  std::error_code error;
  return fs::exists(folder / "partition", error);
}

// The device itself, or one of its partitions, is mounted, swapped on or held.
bool DeviceOrPartitionsInUse(const fs::path& folder, dev_t device, const DevicesInUse& inUse) {
  if (inUse.devices.count(device) != 0 || HasHolders(folder)) return true;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!IsPartition(entry.path())) continue;
    dev_t partition;
    if (ParseDeviceNumber(ReadFirstLine(entry.path() / "dev"), partition) && inUse.devices.count(partition) != 0) {
      return true;
    }
    if (HasHolders(entry.path())) return true;
  }
  return false;
}

struct Backing {
  bool known = false;
  bool blockDevice = false;
  dev_t device = 0;  // the block device, or the device holding the file
  ino_t inode = 0;
};

Backing BackingOf(const fs::path& loopFolder) {
  Backing backing;
  std::string path = ReadFirstLine(loopFolder / "loop" / "backing_file");
  // The kernel appends " (deleted)" to a file that is gone; it cannot be ours then.
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return backing;
  backing.known = true;
  if (S_ISBLK(status.st_mode)) {
    backing.blockDevice = true;
    backing.device = status.st_rdev;
  } else {
    backing.device = status.st_dev;
    backing.inode = status.st_ino;
  }
  return backing;
}

}  // namespace

const SystemView& CurrentSystemView() {
  static const SystemView machine;
  std::lock_guard<std::mutex> guard(viewLock);
  return testView ? *testView : machine;
}

void SetSystemViewForTesting(std::optional<SystemView> view) {
  std::lock_guard<std::mutex> guard(viewLock);
  testView = std::move(view);
}

bool HoldsFileSystemInUse(const MediumIdentity& medium, const SystemView& view) {
  try {
    // The block devices that are this medium: the device itself, and every
    // loop device over the same file or device.
    std::set<dev_t> devices;
    std::optional<Backing> file;
    if (medium.blockDevice) {
      devices.insert(medium.device);
      fs::path folder = SysfsFolder(view, medium.device);
      if (folder.empty()) return true;  // cannot be ruled out
      Backing own = BackingOf(folder);
      if (own.known && own.blockDevice) devices.insert(own.device);
      if (own.known && !own.blockDevice) file = own;
    } else {
      file = Backing{true, false, medium.device, medium.inode};
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(view.sysRoot) / "block", error)) {
      if (entry.path().filename().string().rfind("loop", 0) != 0) continue;
      Backing backing = BackingOf(entry.path());
      if (!backing.known) continue;
      const bool sameFile = file && !backing.blockDevice && backing.device == file->device &&
                            backing.inode == file->inode;
      const bool sameDevice = backing.blockDevice && devices.count(backing.device) != 0;
      if (!sameFile && !sameDevice) continue;
      dev_t loopDevice;
      if (ParseDeviceNumber(ReadFirstLine(entry.path() / "dev"), loopDevice)) devices.insert(loopDevice);
    }
    if (devices.empty()) return false;
    const DevicesInUse inUse = ReadDevicesInUse(view);
    if (!inUse.readable) return true;
    for (dev_t device : devices) {
      fs::path folder = SysfsFolder(view, device);
      if (folder.empty()) {
        if (inUse.devices.count(device) != 0) return true;
        continue;
      }
      if (DeviceOrPartitionsInUse(folder, device, inUse)) return true;
      // A partition lies inside its whole disk: a file system mounted from
      // the disk itself (or a driver holding it) covers the partition too.
      if (IsPartition(folder)) {
        fs::path disk = folder.parent_path();
        dev_t diskDevice;
        if (ParseDeviceNumber(ReadFirstLine(disk / "dev"), diskDevice) &&
            (inUse.devices.count(diskDevice) != 0 || HasHolders(disk))) {
          return true;
        }
      }
    }
    return false;
  } catch (...) {
    return true;  // when in doubt, the medium counts as in use
  }
}

}  // namespace os2::media
