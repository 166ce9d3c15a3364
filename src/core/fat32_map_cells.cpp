#include "core/fat32_map_cells.h"

#include <algorithm>

#include "core/fat_entry.h"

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

// The three counters of the cell being gathered and the rule that turns them
// into a cell, as on the FAT12/16 map.
struct CellGathering {
  std::uint32_t k = 0;
  std::uint32_t freeCount = 0, usedCount = 0, badCount = 0;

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
  bool Full() const { return freeCount >= k || usedCount >= k || badCount >= k; }
  MapCellKind Take() {
    MapCellKind kind = MapCellKind::Blank;
    if (freeCount == k) {
      if (badCount > 0) {
        kind = MapCellKind::Bad;
        freeCount = badCount;
        badCount = 0;
      } else {
        kind = MapCellKind::Free;
        freeCount = 0;
      }
    }
    if (usedCount == k) {
      if (badCount > 0) {
        kind = MapCellKind::Bad;
        usedCount = badCount;
        badCount = 0;
      } else {
        kind = MapCellKind::Used;
        usedCount = 0;
      }
    }
    if (badCount == k) {
      kind = MapCellKind::Bad;
      badCount = 0;
    }
    return kind;
  }
};

}  // namespace

Fat32Map ClassifyFat32Map(std::uint32_t clusterCount, unsigned rows, unsigned columns,
                          const Fat32MapRunReader& readRun, const Fat32MapProgress& progress) {
  Fat32Map map;
  map.cells.assign(static_cast<std::size_t>(rows) * columns, MapCellKind::Blank);
  CellGathering gathering;
  gathering.k = Fat32ClustersPerCell(clusterCount, rows, columns);
  map.clustersPerCell = gathering.k;
  if (gathering.k == 0 || !readRun) return map;
  std::vector<std::uint32_t> run(std::min(clusterCount, kFat32MapRunEntries));
  std::size_t index = 0;
  std::uint32_t done = 0;
  while (done < clusterCount && index < map.cells.size()) {
    const std::uint32_t wanted = std::min(clusterCount - done, kFat32MapRunEntries);
    const std::uint32_t got = std::min(readRun(2 + done, wanted, run.data()), wanted);
    for (std::uint32_t i = 0; i < got && index < map.cells.size(); ++i) {
      gathering.Count(run[i]);
      if (gathering.Full()) map.cells[index++] = gathering.Take();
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
