// The cells of the map of a FAT32 volume: each cell stands for many
// clusters (the cluster count over the number of cells, rounded up, in 32
// bits), gathered and classified as the FAT12/16 map does, over 28-bit
// entries read in runs through a function (so that the FAT is read once, in
// order, with bounded memory, and the walk is tested without a disk). The
// walk reports its progress and can be stopped between two runs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/fat32_chain.h"
#include "core/map_cell_kind.h"

namespace kelvor {

// Clusters per cell; 0 when the grid has no cell or the volume no cluster.
std::uint32_t Fat32ClustersPerCell(std::uint32_t clusterCount, unsigned rows, unsigned columns);

// The cell of `cluster` on a map of k clusters a cell (cluster 2 is in cell
// 0); false for k = 0, a cluster outside 2 .. clusterCount + 1 and a cell
// outside the grid.
bool Fat32MapCellOfCluster(std::uint32_t cluster, std::uint32_t clusterCount, std::uint32_t clustersPerCell,
                           unsigned rows, unsigned columns, std::uint32_t& cell);

// The cells the map behind a cluster listing fills with the free kind:
// count / k (0 when k is 0), never more than the grid holds.
std::uint32_t Fat32EmptyMapCells(std::uint32_t clusterCount, std::uint32_t clustersPerCell, unsigned rows,
                                 unsigned columns);

// The FAT is read in runs of kFat32RunEntries (the step of the progress
// reports too); a run read short stops the walk, and the cells after it stay
// blank.
// Called after each run but the last with the clusters gathered so far;
// false stops the walk (the cells not reached stay blank).
using Fat32MapProgress = std::function<bool(std::uint32_t done, std::uint32_t total)>;

struct Fat32Map {
  std::vector<MapCellKind> cells;  // rows x columns, index = column x rows + row
  std::uint32_t clustersPerCell = 0;
  bool stopped = false;  // the progress function stopped the walk
};

// Clusters 2 .. clusterCount + 1 gathered k at a time: a free entry counts
// free, a bad mark (0x0FFFFFF7) bad, any other used; counters that do not
// fill a cell carry into the next one, and the cell being gathered when the
// clusters run out stays blank, as on the FAT12/16 map.
Fat32Map ClassifyFat32Map(std::uint32_t clusterCount, unsigned rows, unsigned columns,
                          const Fat32EntryRunReader& readRun, const Fat32MapProgress& progress = nullptr);

}  // namespace kelvor
