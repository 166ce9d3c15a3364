#include "os2/media/in_use.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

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

void AddMounts(std::istream& mounts, std::set<dev_t>& devices) {
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, number;
    if (fields >> id >> parent >> number) {
      dev_t device;
      if (ParseDeviceNumber(number, device)) devices.insert(device);
    }
    std::size_t separator = line.find(" - ");
    if (separator != std::string::npos) {
      std::istringstream tail(line.substr(separator + 3));
      std::string type, source;
      if (tail >> type >> source) AddDeviceOfPath(source, devices);
    }
  }
}

std::string LinkTarget(const fs::path& link) {
  std::error_code error;
  fs::path target = fs::read_symlink(link, error);
  return error ? std::string() : target.string();
}

// The mount tables of the other mount namespaces, one process of each.
void AddOtherNamespaces(const SystemView& view, std::set<dev_t>& devices) {
  std::set<std::string> namespaces;
  const std::string own = LinkTarget(fs::path(view.procRoot) / "self" / "ns" / "mnt");
  if (!own.empty()) namespaces.insert(own);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(view.procRoot, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string space = LinkTarget(entry.path() / "ns" / "mnt");
    if (!space.empty() && !namespaces.insert(space).second) continue;
    std::ifstream mounts(entry.path() / "mountinfo");
    if (mounts) AddMounts(mounts, devices);
  }
}

// Mounted file systems by the device number the kernel reports and by their
// source device (btrfs, for one, reports an anonymous number), in every mount
// namespace in sight, and swap devices.
DevicesInUse ReadDevicesInUse(const SystemView& view) {
  DevicesInUse inUse;
  std::ifstream mounts(view.mountInfo);
  inUse.readable = static_cast<bool>(mounts);
  AddMounts(mounts, inUse.devices);
  AddOtherNamespaces(view, inUse.devices);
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

struct Partition {
  fs::path folder;
  dev_t device;
};

// The partitions of a device: their sysfs folders and numbers.
std::vector<Partition> PartitionsOf(const fs::path& folder) {
  std::vector<Partition> partitions;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    dev_t partition;
    if (IsPartition(entry.path()) && ParseDeviceNumber(ReadFirstLine(entry.path() / "dev"), partition)) {
      partitions.push_back(Partition{entry.path(), partition});
    }
  }
  return partitions;
}

// Whether the kernel reports the device as claimed: mounted (in any
// namespace), or held by a driver. Its node is found by the name sysfs gives
// and opened exclusively; a device that cannot be opened tells nothing.
bool ClaimedByKernel(const SystemView& view, const fs::path& folder, dev_t device) {
  std::ifstream events(folder / "uevent");
  std::string name;
  for (std::string line; std::getline(events, line);) {
    if (line.rfind("DEVNAME=", 0) == 0) name = line.substr(8);
  }
  if (name.empty() || name.find("..") != std::string::npos) return false;
  const std::string node = view.devRoot + "/" + name;
  struct stat status;
  if (stat(node.c_str(), &status) != 0 || !S_ISBLK(status.st_mode) || status.st_rdev != device) return false;
  const int fd = open(node.c_str(), O_RDONLY | O_EXCL | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == EBUSY;
}

struct Backing {
  bool known = false;
  bool blockDevice = false;
  dev_t device = 0;  // the block device, or the device holding the file
  ino_t inode = 0;
};

// What a loop device lies over. A device node is looked up by its name in
// sysfs (the node itself may not be there, or may be another's), else by the node.
Backing BackingOf(const SystemView& view, const fs::path& loopFolder) {
  Backing backing;
  std::string path = ReadFirstLine(loopFolder / "loop" / "backing_file");
  if (path.empty()) return backing;
  if (path.rfind("/dev/", 0) == 0 && path.find('/', 5) == std::string::npos) {
    dev_t device;
    if (ParseDeviceNumber(ReadFirstLine(fs::path(view.sysRoot) / "class" / "block" / path.substr(5) / "dev"), device)) {
      return Backing{true, true, device, 0};
    }
  }
  // The kernel appends " (deleted)" to a file that is gone; it cannot be ours then.
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return backing;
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
      Backing own = BackingOf(view, folder);
      if (own.known && own.blockDevice) devices.insert(own.device);
      if (own.known && !own.blockDevice) file = own;
    } else {
      file = Backing{true, false, medium.device, medium.inode};
    }
    // Loop devices over the file or over one of those devices, to any depth.
    struct Loop {
      dev_t device;
      Backing backing;
    };
    std::vector<Loop> loops;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(view.sysRoot) / "block", error)) {
      if (entry.path().filename().string().rfind("loop", 0) != 0) continue;
      Backing backing = BackingOf(view, entry.path());
      dev_t loopDevice;
      if (backing.known && ParseDeviceNumber(ReadFirstLine(entry.path() / "dev"), loopDevice)) {
        loops.push_back(Loop{loopDevice, backing});
      }
    }
    // A loop device over a partition of one of them covers its bytes too.
    std::set<dev_t> covered = devices;
    for (dev_t device : devices) {
      if (fs::path folder = SysfsFolder(view, device); !folder.empty()) {
        for (const Partition& partition : PartitionsOf(folder)) covered.insert(partition.device);
      }
    }
    for (bool grew = true; grew;) {
      grew = false;
      for (const Loop& loop : loops) {
        if (devices.count(loop.device) != 0) continue;
        const bool sameFile = file && !loop.backing.blockDevice && loop.backing.device == file->device &&
                              loop.backing.inode == file->inode;
        const bool overDevice = loop.backing.blockDevice && covered.count(loop.backing.device) != 0;
        if (!sameFile && !overDevice) continue;
        devices.insert(loop.device);
        covered.insert(loop.device);
        if (fs::path folder = SysfsFolder(view, loop.device); !folder.empty()) {
          for (const Partition& partition : PartitionsOf(folder)) covered.insert(partition.device);
        }
        grew = true;
      }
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
      if (ClaimedByKernel(view, folder, device)) return true;
      for (const Partition& partition : PartitionsOf(folder)) {
        if (ClaimedByKernel(view, partition.folder, partition.device)) return true;
      }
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
