// The fixture media for the program's tests: where they are, what
// media.layout says of them, and how the layer is told to use them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/internal/layer_options.h"

namespace harness {

inline std::string FixturePath(const std::string& name) {
  const char* folder = std::getenv("KELVOR_FIXTURES");
  return folder ? std::string(folder) + "/" + name : name;
}

struct FixtureDisk {
  std::string path;
  ULONG sectors = 0;
  USHORT cylinders = 0, heads = 0, sectorsPerTrack = 0;
};

// The "disk" record of media.layout.
inline FixtureDisk LayoutDisk() {
  FixtureDisk disk;
  std::ifstream layout(FixturePath("media.layout"));
  std::string line;
  while (std::getline(layout, line)) {
    std::istringstream words(line);
    std::string kind, image;
    words >> kind >> image;
    if (kind != "disk") continue;
    disk.path = FixturePath(image);
    std::string key;
    unsigned long value = 0;
    while (words >> key >> value) {
      if (key == "sectors") disk.sectors = static_cast<ULONG>(value);
      if (key == "cylinders") disk.cylinders = static_cast<USHORT>(value);
      if (key == "heads") disk.heads = static_cast<USHORT>(value);
      if (key == "sectors_per_track") disk.sectorsPerTrack = static_cast<USHORT>(value);
    }
  }
  return disk;
}

// Media statements ("disk 0=PATH,...") for the next survey of the media.
inline void UseMedia(const std::vector<std::string>& statements) {
  auto& options = os2::config::CurrentOptions();
  options.media.clear();
  for (const auto& statement : statements) {
    options.media.push_back({os2::config::MediaSource::Kind::Statement, statement});
  }
  // Counting the disks surveys the media again.
  USHORT count = 0;
  DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0);
}

inline std::string DiskStatement(int number, const FixtureDisk& disk, const std::string& extra = "") {
  return "disk " + std::to_string(number) + "=" + disk.path + ",chs=" + std::to_string(disk.cylinders) + "/" +
         std::to_string(disk.heads) + "/" + std::to_string(disk.sectorsPerTrack) + extra;
}

// Bytes [offset, offset + length) of a file.
inline std::vector<unsigned char> FileBytes(const std::string& path, std::uint64_t offset, std::size_t length) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::vector<unsigned char> bytes(length);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A private, writable copy of a fixture.
inline std::string WritableCopy(const std::string& path, const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("kelvor-disk-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  const auto copy = folder / name;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  return copy.string();
}

}  // namespace harness
