#include "core/fat32_map_cells.h"

#include "core/fat_entry.h"

namespace kelvor {

std::uint32_t Fat32ClustersPerCell(std::uint32_t clusterCount, unsigned rows, unsigned columns) {
  const std::uint64_t cells = std::uint64_t{rows} * columns;
  if (cells == 0 || clusterCount == 0) return 0;
  return static_cast<std::uint32_t>((std::uint64_t{clusterCount} + cells - 1) / cells);
}

Fat32Map ClassifyFat32Map(std::uint32_t clusterCount, unsigned rows, unsigned columns,
                          const Fat32MapEntryReader& entryOf, const Fat32MapProgress& progress) {
  Fat32Map map;
  map.cells.assign(static_cast<std::size_t>(rows) * columns, Fat32MapCell::Blank);
  const std::uint32_t k = Fat32ClustersPerCell(clusterCount, rows, columns);
  map.clustersPerCell = k;
  if (k == 0) return map;
  const std::uint64_t end = std::uint64_t{clusterCount} + 2;
  std::uint32_t freeCount = 0, usedCount = 0, badCount = 0;
  std::uint64_t c = 2;
  for (std::size_t index = 0; index < map.cells.size(); ++index) {
    do {
      if (c >= end) return map;
      if (progress && (c - 2) % kFat32MapProgressStep == 0 && c > 2 &&
          !progress(static_cast<std::uint32_t>(c - 2), clusterCount)) {
        map.stopped = true;
        return map;
      }
      const std::optional<std::uint32_t> entry = entryOf(static_cast<std::uint32_t>(c));
      if (!entry) return map;
      const std::uint32_t value = *entry & kFat32EntryMask;
      if (value == 0) {
        ++freeCount;
      } else if (IsFat32BadCluster(value)) {
        ++badCount;
      } else {
        ++usedCount;
      }
      ++c;
    } while (freeCount < k && usedCount < k && badCount < k);
    Fat32MapCell kind = Fat32MapCell::Blank;
    if (freeCount == k) {
      if (badCount > 0) {
        kind = Fat32MapCell::Bad;
        freeCount = badCount;
        badCount = 0;
      } else {
        kind = Fat32MapCell::Free;
        freeCount = 0;
      }
    }
    if (usedCount == k) {
      if (badCount > 0) {
        kind = Fat32MapCell::Bad;
        usedCount = badCount;
        badCount = 0;
      } else {
        kind = Fat32MapCell::Used;
        usedCount = 0;
      }
    }
    if (badCount == k) {
      kind = Fat32MapCell::Bad;
      badCount = 0;
    }
    map.cells[index] = kind;
  }
  return map;
}

}  // namespace kelvor
