// The cells of the map of a FAT32 volume: each cell stands for many
// clusters (the cluster count over the number of cells, rounded up, in 32
// bits), gathered and classified as the FAT12/16 map does, over 28-bit
// entries read through a function (so that the FAT is read once, in order,
// through the cache, and the walk is tested without a disk). The walk reports
// its progress and can be stopped between two clusters.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelvor {

enum class Fat32MapCell : std::uint8_t { Blank = 0, Free, Used, Bad };

// Clusters per cell; 0 when the grid has no cell or the volume no cluster.
std::uint32_t Fat32ClustersPerCell(std::uint32_t clusterCount, unsigned rows, unsigned columns);

// The entry of a cluster; nullopt when it cannot be read (the walk stops
// there: the cells after it stay blank).
using Fat32MapEntryReader = std::function<std::optional<std::uint32_t>(std::uint32_t cluster)>;
// Called every `kFat32MapProgressStep` clusters with the clusters gathered
// so far; false stops the walk (the cells not reached stay blank).
using Fat32MapProgress = std::function<bool(std::uint32_t done, std::uint32_t total)>;
inline constexpr std::uint32_t kFat32MapProgressStep = 65536;

struct Fat32Map {
  std::vector<Fat32MapCell> cells;  // rows x columns, index = column x rows + row
  std::uint32_t clustersPerCell = 0;
  bool stopped = false;  // the progress function stopped the walk
};

// Clusters 2 .. clusterCount + 1 gathered k at a time: a free entry counts
// free, a bad mark (0x0FFFFFF7) bad, any other used; counters that do not
// fill a cell carry into the next one, and the cell being gathered when the
// clusters run out stays blank, as on the FAT12/16 map.
Fat32Map ClassifyFat32Map(std::uint32_t clusterCount, unsigned rows, unsigned columns,
                          const Fat32MapEntryReader& entryOf, const Fat32MapProgress& progress = nullptr);

}  // namespace kelvor
