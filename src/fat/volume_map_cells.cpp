/*
 * Turns FAT entries into a grid of cell kinds and does the arithmetic the map drawing needs.
 * ClustersPerCell fixes the scale, and ClassifyVolumeMap walks the clusters at that scale, while
 * EmptyMapCells and MapCellOfCluster take the scale from their caller. All of them cap the cluster
 * count through MapClusterCount, so they agree on where the volume ends.
 */
#include "fat/volume_map_cells.h"

#include "core/map_cell_gathering.h"

namespace kelvor {

MapCellLook LookOf(MapCellKind kind) {
  switch (kind) {
    case MapCellKind::Free:
      return kFreeCellLook;
    case MapCellKind::Used:
      return kUsedCellLook;
    case MapCellKind::Bad:
      return kBadCellLook;
    case MapCellKind::Blank:
      break;
  }
  return {0x20, 0x00};
}

ULONG MapClusterCount(ULONG clusterCount) { return clusterCount > 0x10000 ? 0x10000 : clusterCount; }

USHORT ClustersPerCell(ULONG clusterCount, unsigned rows, unsigned columns) {
  const ULONG count = MapClusterCount(clusterCount);
  const ULONG cells = static_cast<ULONG>(rows) * columns;
  if (cells == 0 || count == 0) return 0;
  // Rounding up makes the grid hold the whole volume: 65000 clusters on 25 x 80 cells give 33 per
  // cell, where rounding down to 32 would leave 1000 clusters without a cell.
  return static_cast<USHORT>((count + cells - 1) / cells);
}

unsigned FreePercentage(ULONG freeUnits, ULONG clusterCount) {
  if (clusterCount == 0) return 0;
  // The product is formed in 64 bits because 32 would overflow from 42949673 free units on.
  return static_cast<unsigned>(std::uint64_t{freeUnits} * 100 / clusterCount);
}

std::vector<MapCellKind> ClassifyVolumeMap(const FatVolumeInfo& volume, unsigned rows, unsigned columns) {
  std::vector<MapCellKind> cells(static_cast<std::size_t>(rows) * columns, MapCellKind::Blank);
  const ULONG count = MapClusterCount(volume.allocation.cUnit);
  const USHORT k = ClustersPerCell(count, rows, columns);
  if (k == 0) return cells;
  MapCellGathering gathering;
  gathering.k = k;
  ULONG c = 2;
  std::size_t index = 0;
  for (unsigned x = 0; x < columns; ++x) {
    for (unsigned y = 0; y < rows; ++y, ++index) {
      do {
        if (c >= count) return cells;
        const USHORT v = ReadFatEntry(volume, static_cast<USHORT>(c));
        const unsigned low = v & 0x0FFF;
        if (low == 0) {
          ++gathering.freeCount;
        } else if (low == 0x0FF7) {
          // On a FAT16 volume a plain link can end in 0xFF7 too: 0x1FF7 names cluster 8183, and if
          // that lies below the count and has a nonzero entry, the cell counts as used.
          if (v < count && ReadFatEntry(volume, v) != 0) {
            ++gathering.usedCount;
          } else {
            ++gathering.badCount;
          }
        } else {
          ++gathering.usedCount;
        }
        ++c;
      } while (!gathering.Full());
      cells[index] = gathering.Take();
    }
  }
  return cells;
}

ULONG EmptyMapCells(ULONG clusterCount, USHORT clustersPerCell, unsigned rows, unsigned columns) {
  if (clustersPerCell == 0) return 0;
  const ULONG m = MapClusterCount(clusterCount) / clustersPerCell;
  const ULONG cells = static_cast<ULONG>(rows) * columns;
  return m > cells ? cells : m;
}

bool MapCellOfCluster(USHORT cluster, ULONG clusterCount, USHORT clustersPerCell, unsigned rows, unsigned columns,
                      ULONG& cell) {
  if (clustersPerCell == 0 || cluster >= MapClusterCount(clusterCount)) return false;
  const ULONG index = cluster / clustersPerCell;
  if (index >= static_cast<ULONG>(rows) * columns) return false;
  cell = index;
  return true;
}

}  // namespace kelvor
