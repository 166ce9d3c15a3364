#include "os2/media/in_use.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace os2::media {

namespace fs = std::filesystem;

bool ByteRange::Overlaps(std::uint64_t offset, std::uint64_t count) const {
  if (count == 0) return false;
  std::uint64_t end = length == UINT64_MAX || first > UINT64_MAX - length ? UINT64_MAX : first + length;
  std::uint64_t otherEnd = offset > UINT64_MAX - count ? UINT64_MAX : offset + count;
  return offset < end && first < otherEnd;
}

namespace {

std::string ReadFirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

bool ReadNumber(const fs::path& path, std::uint64_t& value) {
  std::string text = ReadFirstLine(path);
  if (text.empty()) return false;
  try {
    value = std::stoull(text);
  } catch (...) {
    return false;
  }
  return true;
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

// Mounted file systems by the device number the kernel reports and by their
// source device (btrfs, for one, reports an anonymous number), and swap devices.
std::set<dev_t> DevicesInUse() {
  std::set<dev_t> devices;
  std::ifstream mounts("/proc/self/mountinfo");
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
  std::ifstream swaps("/proc/swaps");
  std::string header;
  std::getline(swaps, header);
  for (std::string line; std::getline(swaps, line);) {
    std::istringstream fields(line);
    std::string path;
    if (fields >> path) AddDeviceOfPath(path, devices);
  }
  return devices;
}

bool HasHolders(const fs::path& directory) {
  std::error_code error;
  fs::directory_iterator holders(directory / "holders", error);
  return !error && holders != fs::directory_iterator();
}

std::vector<ByteRange> BusyRanges(dev_t device, const std::set<dev_t>& inUse) {
  std::error_code error;
  fs::path directory = fs::canonical(fs::path("/sys/dev/block") /
                                         (std::to_string(major(device)) + ":" + std::to_string(minor(device))),
                                     error);
  if (error) return {};
  if (inUse.count(device) != 0 || HasHolders(directory)) return {{0, UINT64_MAX}};
  if (fs::exists(directory / "partition", error)) return {};
  std::vector<ByteRange> ranges;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    std::error_code entryError;
    if (!fs::exists(entry.path() / "partition", entryError)) continue;
    dev_t partition;
    std::uint64_t start = 0, size = 0;
    if (!ParseDeviceNumber(ReadFirstLine(entry.path() / "dev"), partition)) continue;
    if (!ReadNumber(entry.path() / "start", start) || !ReadNumber(entry.path() / "size", size)) continue;
    if (inUse.count(partition) != 0 || HasHolders(entry.path())) {
      ranges.push_back({start * 512, size * 512});
    }
  }
  return ranges;
}

std::vector<ByteRange> LoopRangesOfImage(dev_t fileDevice, ino_t inode) {
  std::vector<ByteRange> ranges;
  std::error_code error;
  std::set<dev_t> inUse;
  bool inUseRead = false;
  for (const fs::directory_entry& entry : fs::directory_iterator("/sys/block", error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("loop", 0) != 0) continue;
    std::string backing = ReadFirstLine(entry.path() / "loop" / "backing_file");
    if (backing.empty()) continue;
    struct stat status;
    if (stat(backing.c_str(), &status) != 0 || status.st_dev != fileDevice || status.st_ino != inode) continue;
    dev_t loopDevice;
    if (!ParseDeviceNumber(ReadFirstLine(entry.path() / "dev"), loopDevice)) continue;
    std::uint64_t offset = 0;
    ReadNumber(entry.path() / "loop" / "offset", offset);
    if (!inUseRead) {
      inUse = DevicesInUse();
      inUseRead = true;
    }
    for (ByteRange range : BusyRanges(loopDevice, inUse)) {
      range.first = range.first > UINT64_MAX - offset ? UINT64_MAX : range.first + offset;
      ranges.push_back(range);
    }
  }
  return ranges;
}

}  // namespace

std::vector<ByteRange> BusyRangesOfBlockDevice(dev_t device) {
  try {
    return BusyRanges(device, DevicesInUse());
  } catch (...) {
    return {{0, UINT64_MAX}};  // when in doubt, the device counts as in use
  }
}

std::vector<ByteRange> BusyRangesOfImage(dev_t fileDevice, ino_t inode) {
  try {
    return LoopRangesOfImage(fileDevice, inode);
  } catch (...) {
    return {};  // no loop device could be listed
  }
}

}  // namespace os2::media
