/*
 * Turns a cluster number into a FAT sector, a block of sectors and an offset in it, and takes the
 * block from memory or through the reader. Reset must give the shape before ReadEntry can answer;
 * after Clear the sector size is 0 and a lookup yields nullopt. BlockOf keeps blocks_, places_ and
 * heldBytes_ in step: a block enters or leaves all three together.
 */
#include "core/fat_sector_cache.h"

#include <algorithm>

#include "core/fat_entry.h"

namespace kelvor {

void FatSectorCache::Reset(std::uint32_t bytesPerSector, std::uint32_t fatSectors, std::size_t boundBytes,
                           std::uint32_t blockSectors) {
  Clear();
  bytesPerSector_ = bytesPerSector;
  fatSectors_ = fatSectors;
  blockSectors_ = std::max<std::uint32_t>(blockSectors, 1);
  boundBytes_ = std::max<std::size_t>(boundBytes, std::size_t{blockSectors_} * bytesPerSector);
}

void FatSectorCache::Clear() {
  blocks_.clear();
  places_.clear();
  heldBytes_ = 0;
  bytesPerSector_ = 0;
  fatSectors_ = 0;
}

FatSectorCache::Block* FatSectorCache::BlockOf(std::uint32_t index, const Reader& reader) {
  if (const auto place = places_.find(index); place != places_.end()) {
    // Splicing moves the node without invalidating iterators, so the one in places_ still holds.
    blocks_.splice(blocks_.begin(), blocks_, place->second);
    return &blocks_.front();
  }
  const std::uint32_t first = index * blockSectors_;
  // The last block may be short: with 100 FAT sectors in blocks of 64, block 1 starts at 64 and
  // has 36. ReadEntry's range check keeps `first` below fatSectors_, so the subtraction cannot
  // wrap.
  const std::uint32_t count = std::min(blockSectors_, fatSectors_ - first);
  const std::size_t bytes = std::size_t{count} * bytesPerSector_;
  while (!blocks_.empty() && heldBytes_ + bytes > boundBytes_) {
    heldBytes_ -= blocks_.back().bytes.size();
    places_.erase(blocks_.back().index);
    blocks_.pop_back();
  }
  Block block;
  block.index = index;
  block.bytes.assign(bytes, 0);
  // A short read is kept as well: a sector that failed is not tried again while its block is held.
  block.readSectors = reader ? std::min(reader(first, count, block.bytes.data()), count) : 0;
  heldBytes_ += bytes;
  blocks_.push_front(std::move(block));
  places_[index] = blocks_.begin();
  return &blocks_.front();
}

std::optional<std::uint32_t> FatSectorCache::ReadEntry(std::uint32_t cluster, const Reader& reader) {
  if (bytesPerSector_ < 4) return std::nullopt;
  const std::uint64_t offset = std::uint64_t{cluster} * 4;
  const std::uint64_t sector = offset / bytesPerSector_;
  if (sector >= fatSectors_) return std::nullopt;
  const std::uint32_t index = static_cast<std::uint32_t>(sector / blockSectors_);
  const Block* block = BlockOf(index, reader);
  const std::uint64_t inBlock = sector - std::uint64_t{index} * blockSectors_;
  if (inBlock >= block->readSectors) return std::nullopt;
  // With 512-byte sectors and blocks of 64, cluster 10000 has offset 40000: sector 78, block 1,
  // sector 14 in it, byte 40000 - 32768 = 7232.
  const std::size_t at = static_cast<std::size_t>(offset - std::uint64_t{index} * blockSectors_ * bytesPerSector_);
  return ReadFatEntryBytes(block->bytes.data() + at, block->bytes.size() - at, FatEntryWidth::Bits28, 0);
}

}  // namespace kelvor
