// The bounded FAT sector cache over a FAT in memory: the entries it reads,
// the reads it makes, its bound, and sectors that cannot be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/fat_entry.h"
#include "core/fat_sector_cache.h"
#include "core/little_endian.h"

namespace {

using kelvor::FatSectorCache;

// A FAT of `sectors` sectors of 512 bytes whose entry n is n + 1 with the
// top four bits set, and a reader over it that counts its reads and fails
// from sector `badFrom` on.
struct MemoryFat {
  explicit MemoryFat(std::uint32_t sectors) : bytes(std::size_t{sectors} * 512) {
    for (std::uint32_t n = 0; n < bytes.size() / 4; ++n) kelvor::PutLe32(bytes.data() + 4 * n, 0xF0000000 | (n + 1));
  }
  FatSectorCache::Reader Reader() {
    return [this](std::uint32_t first, std::uint32_t count, unsigned char* into) {
      ++reads;
      const std::uint32_t good = first >= badFrom ? 0 : std::min(count, badFrom - first);
      std::memcpy(into, bytes.data() + std::size_t{first} * 512, std::size_t{good} * 512);
      return good;
    };
  }
  std::vector<unsigned char> bytes;
  std::uint32_t badFrom = 0xFFFFFFFF;
  int reads = 0;
};

TEST(FatSectorCache, ReadsEachEntryWithoutItsTopBitsOneBlockARead) {
  MemoryFat fat(200);
  FatSectorCache cache;
  cache.Reset(512, 200, 1 << 20, 64);
  for (std::uint32_t cluster : {0u, 1u, 127u, 128u * 64 - 1, 128u * 64, 200u * 128 - 1}) {
    SCOPED_TRACE(cluster);
    EXPECT_EQ(cache.ReadEntry(cluster, fat.Reader()), cluster + 1);
  }
  // Blocks 0, 1 and 3 (sectors 192-199, the FAT's last eight).
  EXPECT_EQ(fat.reads, 3);
  EXPECT_EQ(cache.ReadEntry(5, fat.Reader()), 6u);
  EXPECT_EQ(fat.reads, 3);
  EXPECT_FALSE(cache.ReadEntry(200 * 128, fat.Reader()));
  EXPECT_FALSE(cache.ReadEntry(0xFFFFFFFF, fat.Reader()));
}

TEST(FatSectorCache, StaysWithinItsBoundAndDropsTheBlockUsedLongestAgo) {
  MemoryFat fat(1024);
  FatSectorCache cache;
  cache.Reset(512, 1024, 4 * 64 * 512, 64);  // four blocks
  for (std::uint32_t cluster = 0; cluster < 1024 * 128; cluster += 7) {
    ASSERT_EQ(cache.ReadEntry(cluster, fat.Reader()), cluster + 1);
    ASSERT_LE(cache.HeldBytes(), std::size_t{4 * 64 * 512});
  }
  EXPECT_EQ(fat.reads, 16);
  // Blocks 12-15 are held; block 12 used again, then block 0 read: 13 goes.
  fat.reads = 0;
  cache.ReadEntry(12 * 64 * 128, fat.Reader());
  cache.ReadEntry(0, fat.Reader());
  EXPECT_EQ(fat.reads, 1);
  cache.ReadEntry(12 * 64 * 128, fat.Reader());
  EXPECT_EQ(fat.reads, 1);
  cache.ReadEntry(13 * 64 * 128, fat.Reader());
  EXPECT_EQ(fat.reads, 2);
}

TEST(FatSectorCache, EntriesOfSectorsThatCannotBeReadAreNone) {
  MemoryFat fat(128);
  fat.badFrom = 10;
  FatSectorCache cache;
  cache.Reset(512, 128, 1 << 20, 64);
  EXPECT_EQ(cache.ReadEntry(10 * 128 - 1, fat.Reader()), 10u * 128);
  EXPECT_FALSE(cache.ReadEntry(10 * 128, fat.Reader()));
  EXPECT_FALSE(cache.ReadEntry(64 * 128, fat.Reader()));
  cache.Clear();
  EXPECT_EQ(cache.HeldBytes(), 0u);
  EXPECT_FALSE(cache.ReadEntry(0, fat.Reader()));  // no shape after Clear
}

}  // namespace
