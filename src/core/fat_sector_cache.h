// The sectors of a FAT too large to be held whole (FAT32's), read on demand
// in blocks of consecutive sectors and kept up to a bounded number of bytes:
// the block used longest ago makes room for the next one. Memory stays
// within the bound whatever the size of the FAT.
//
// The cache reads through a reader it is given, so that it can be tested
// without a disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kelvor {

// The most FAT bytes the cache holds.
inline constexpr std::size_t kFatSectorCacheBytes = 4 * 1024 * 1024;
// The sectors one read brings in.
inline constexpr std::uint32_t kFatSectorCacheBlockSectors = 64;

class FatSectorCache {
 public:
  // Reads `count` sectors of the FAT from its sector `first` (0 is the FAT's
  // first) into `into`; returns how many whole sectors were read from the
  // first on (fewer at a sector that cannot be read).
  using Reader = std::function<std::uint32_t(std::uint32_t first, std::uint32_t count, unsigned char* into)>;

  // Forgets every block and takes the FAT's shape: its sector size (a power
  // of two of at least 4 bytes) and sector count. The bound is at least one
  // block.
  void Reset(std::uint32_t bytesPerSector, std::uint32_t fatSectors, std::size_t boundBytes = kFatSectorCacheBytes,
             std::uint32_t blockSectors = kFatSectorCacheBlockSectors);
  // Forgets every block and the shape.
  void Clear();

  // The 28-bit entry of `cluster`; nullopt when its sector lies past the FAT
  // or could not be read.
  std::optional<std::uint32_t> ReadEntry(std::uint32_t cluster, const Reader& reader);

  std::size_t HeldBytes() const { return heldBytes_; }
  std::uint32_t BytesPerSector() const { return bytesPerSector_; }

 private:
  struct Block {
    std::uint32_t index = 0;         // first sector / block sectors
    std::uint32_t readSectors = 0;   // whole sectors read from the first on
    std::vector<unsigned char> bytes;
  };
  Block* BlockOf(std::uint32_t index, const Reader& reader);

  std::uint32_t bytesPerSector_ = 0;
  std::uint32_t fatSectors_ = 0;
  std::uint32_t blockSectors_ = kFatSectorCacheBlockSectors;
  std::size_t boundBytes_ = kFatSectorCacheBytes;
  std::size_t heldBytes_ = 0;
  std::list<Block> blocks_;  // the one used last first
  std::unordered_map<std::uint32_t, std::list<Block>::iterator> places_;
};

}  // namespace kelvor
