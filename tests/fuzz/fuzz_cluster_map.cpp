// The cluster listing's walk and the volume map's cells over any FAT copy: the
// first bytes give the cluster count, the width, the start and the grid; the
// rest is the copy. The walk ends within the volume's clusters, and every
// cell it would mark lies inside the grid.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fat/cluster_listing_walk.h"
#include "fat/volume_map_cells.h"

namespace {

struct Grid {
  ULONG clusterCount;
  USHORT clustersPerCell;
  unsigned rows;
  unsigned columns;
  ULONG visits;
};

void Mark(USHORT cluster, void* context) {
  Grid& grid = *static_cast<Grid*>(context);
  ++grid.visits;
  ULONG cell = 0;
  if (kelvor::MapCellOfCluster(cluster, grid.clusterCount, grid.clustersPerCell, grid.rows, grid.columns, cell) &&
      cell >= static_cast<ULONG>(grid.rows) * grid.columns) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 8;
  if (size < kHeader) return 0;
  kelvor::FatVolumeInfo volume;
  const ULONG clusterCount = static_cast<ULONG>(data[0] | data[1] << 8) + 1;
  const bool fat16 = (data[2] & 1) != 0;
  const USHORT start = static_cast<USHORT>(data[3] | data[4] << 8);
  const unsigned rows = data[5] % 40;
  const unsigned columns = data[6] % 90;
  volume.bpb.usBytesPerSector = 512;
  volume.bpb.bSectorsPerCluster = static_cast<BYTE>(1 + (data[7] & 7));
  volume.bpb.usReservedSectors = 1;
  volume.bpb.cFATs = 2;
  volume.bpb.cRootEntries = 224;
  volume.bpb.usSectorsPerFAT = 9;
  volume.allocation.cUnit = clusterCount;
  volume.allocation.cSectorUnit = volume.bpb.bSectorsPerCluster;
  volume.copy.assign(data + kHeader, data + size);
  volume.loaded = 1;
  volume.fat16 = fat16 ? 1 : 0;

  const std::vector<kelvor::MapCellKind> cells = kelvor::ClassifyVolumeMap(volume, rows, columns);
  if (cells.size() > static_cast<std::size_t>(rows) * columns) __builtin_trap();
  Grid grid{clusterCount, kelvor::ClustersPerCell(clusterCount, rows, columns), rows, columns, 0};
  if (kelvor::EmptyMapCells(clusterCount, grid.clustersPerCell, rows, columns) > static_cast<ULONG>(rows) * columns) {
    __builtin_trap();
  }
  (void)kelvor::FreePercentage(data[0], clusterCount);
  if (!kelvor::ListableStartCluster(start, clusterCount)) return 0;
  const std::vector<kelvor::ClusterRun> runs = kelvor::WalkClusterRuns(volume, start, Mark, &grid);
  if (grid.visits > clusterCount + 1) __builtin_trap();
  for (const kelvor::ClusterRun& run : runs) {
    (void)kelvor::ClusterRunLine(run);
    (void)kelvor::SectorRunLine(volume.bpb, run);
  }
  return 0;
}
