#include "core/fat32_map_cells.h"

#include <algorithm>

#include "core/fat_entry.h"
#include "core/map_cell_gathering.h"

namespace kelvor {

std::uint32_t Fat32ClustersPerCell(std::uint32_t clusterCount, unsigned rows, unsigned columns) {
  const std::uint64_t cells = std::uint64_t{rows} * columns;
  if (cells == 0 || clusterCount == 0) return 0;
  return static_cast<std::uint32_t>((std::uint64_t{clusterCount} + cells - 1) / cells);
}

bool Fat32MapCellOfCluster(std::uint32_t cluster, std::uint32_t clusterCount, std::uint32_t clustersPerCell,
                           unsigned rows, unsigned columns, std::uint32_t& cell) {
  if (clustersPerCell == 0 || cluster < 2 || std::uint64_t{cluster} >= std::uint64_t{clusterCount} + 2) return false;
  const std::uint32_t index = (cluster - 2) / clustersPerCell;
  if (std::uint64_t{index} >= std::uint64_t{rows} * columns) return false;
  cell = index;
  return true;
}

std::uint32_t Fat32EmptyMapCells(std::uint32_t clusterCount, std::uint32_t clustersPerCell, unsigned rows,
                                 unsigned columns) {
  if (clustersPerCell == 0) return 0;
  const std::uint64_t filled = clusterCount / clustersPerCell;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(filled, std::uint64_t{rows} * columns));
}

namespace {

// The entries counted together while no cell fills: small enough that a
// block holding a cell's end costs little when counted again one by one.
constexpr std::uint32_t kCountingBlock = 64;

// The FAT32 map's counting over 28-bit entries (a bad mark counts bad).
struct Fat32CellGathering : MapCellGathering {
  void Count(std::uint32_t entry) {
    const std::uint32_t value = entry & kFat32EntryMask;
    if (value == 0) {
      ++freeCount;
    } else if (IsFat32BadCluster(value)) {
      ++badCount;
    } else {
      ++usedCount;
    }
  }
  // Counts `n` entries at once when none of the counters can reach k among
  // them (no cell is filled on the way); false, and nothing counted, when one
  // could, so that they are counted one at a time.
  bool CountWithoutFilling(const std::uint32_t* entries, std::uint32_t n) {
    std::uint32_t freeSeen = 0, badSeen = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t value = entries[i] & kFat32EntryMask;
      freeSeen += value == 0 ? 1u : 0u;
      badSeen += value == kFat32BadCluster ? 1u : 0u;
    }
    const std::uint32_t usedSeen = n - freeSeen - badSeen;
    if (freeCount + freeSeen >= k || usedCount + usedSeen >= k || badCount + badSeen >= k) return false;
    freeCount += freeSeen;
    usedCount += usedSeen;
    badCount += badSeen;
    return true;
  }
};

}  // namespace

Fat32Map ClassifyFat32Map(std::uint32_t clusterCount, unsigned rows, unsigned columns,
                          const Fat32EntryRunReader& readRun, const Fat32MapProgress& progress) {
  Fat32Map map;
  map.cells.assign(static_cast<std::size_t>(rows) * columns, MapCellKind::Blank);
  Fat32CellGathering gathering;
  gathering.k = Fat32ClustersPerCell(clusterCount, rows, columns);
  map.clustersPerCell = gathering.k;
  if (gathering.k == 0 || !readRun) return map;
  std::vector<std::uint32_t> run(std::min(clusterCount, kFat32RunEntries));
  std::size_t index = 0;
  std::uint32_t done = 0;
  while (done < clusterCount && index < map.cells.size()) {
    const std::uint32_t wanted = std::min(clusterCount - done, kFat32RunEntries);
    const std::uint32_t got = std::min(readRun(2 + done, wanted, run.data()), wanted);
    // A block of entries that fills no cell is counted at once, the others
    // one entry at a time, as the rule goes.
    for (std::uint32_t i = 0; i < got && index < map.cells.size();) {
      const std::uint32_t end = i + std::min(kCountingBlock, got - i);
      if (gathering.CountWithoutFilling(run.data() + i, end - i)) {
        i = end;
        continue;
      }
      for (; i < end && index < map.cells.size(); ++i) {
        gathering.Count(run[i]);
        if (gathering.Full()) map.cells[index++] = gathering.Take();
      }
    }
    done += got;
    if (got < wanted) break;
    if (done < clusterCount && progress && !progress(done, clusterCount)) {
      map.stopped = true;
      break;
    }
  }
  return map;
}

}  // namespace kelvor
