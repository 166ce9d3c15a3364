// The FAT32 chain walk over any bytes taken as a FAT of 28-bit entries: the
// first four bytes are the start cluster, the rest the FAT, whose entries
// (less the two reserved ones) are the volume's clusters. The walk stays
// within the clusters, lists each run in order, and ends within a bounded
// number of reads however the entries loop.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/fat32_chain.h"
#include "core/fat_entry.h"
#include "core/little_endian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint32_t start = kelvor::Le32(data) % 0x10000;
  const unsigned char* fat = data + 4;
  const std::size_t length = size - 4;
  const std::uint32_t entries = static_cast<std::uint32_t>(length / 4);
  const std::uint32_t clusters = entries > 2 ? entries - 2 : 0;
  std::uint64_t reads = 0;
  const auto entryOf = [&](std::uint32_t cluster) -> std::optional<std::uint32_t> {
    ++reads;
    return kelvor::ReadFatEntryBytes(fat, length, kelvor::FatEntryWidth::Bits28, cluster);
  };
  const std::vector<kelvor::Fat32Run> runs = kelvor::WalkFat32Chain(start, clusters, entryOf);
  if (reads > clusters) __builtin_trap();
  for (const kelvor::Fat32Run& run : runs) {
    if (run.first < 2 || run.last < run.first || run.last >= std::uint64_t{clusters} + 2) __builtin_trap();
  }
  if (!runs.empty() && runs.front().first != start) __builtin_trap();
  return 0;
}
