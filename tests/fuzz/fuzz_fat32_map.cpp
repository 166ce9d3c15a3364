// The FAT32 map's cells over any bytes taken as a FAT of 28-bit entries: the
// first byte gives the grid's rows, the second its columns, the rest the FAT,
// whose entries (less the two reserved ones) are the volume's clusters. The
// walk reads each entry at most once, in order, in bounded runs, and fills
// only the grid.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/fat32_map_cells.h"
#include "core/fat_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned rows = data[0] % 32;
  const unsigned columns = data[1] % 96;
  const unsigned char* fat = data + 2;
  const std::size_t length = size - 2;
  const std::uint32_t entries = static_cast<std::uint32_t>(length / 4);
  const std::uint32_t clusters = entries > 2 ? entries - 2 : 0;
  std::uint32_t last = 1;
  const auto readRun = [&](std::uint32_t first, std::uint32_t count, std::uint32_t* into) -> std::uint32_t {
    if (first != last + 1 || count == 0 || count > kelvor::kFat32RunEntries) __builtin_trap();
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::optional<std::uint32_t> entry = kelvor::ReadFatEntryBytes(fat, length, kelvor::FatEntryWidth::Bits28,
                                                                           first + i);
      if (!entry) return i;
      into[i] = *entry;
      last = first + i;
    }
    return count;
  };
  const kelvor::Fat32Map map = kelvor::ClassifyFat32Map(clusters, rows, columns, readRun);
  if (map.cells.size() != std::size_t{rows} * columns) __builtin_trap();
  if (std::uint64_t{last} > std::uint64_t{clusters} + 1) __builtin_trap();
  return 0;
}
