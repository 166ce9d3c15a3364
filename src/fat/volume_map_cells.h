// The volume map as cells: how many clusters a cell stands for, which kind
// each cell of the grid takes, and where a cluster's cell lies. Everything
// here works on the FAT copy's bytes and the grid's size only; the writes to
// the presentation space are made by volume_map.cpp.
//
// Cells are numbered column by column: cell i lies at row i mod H and column
// i / H of an H x W grid.
#pragma once

#include <vector>

#include "core/fat_volume.h"
#include "core/map_cell_kind.h"
#include "os2.h"

namespace kelvor {

// The character and attribute a kind is drawn with (Blank is never drawn).
struct MapCellLook {
  unsigned char character;
  unsigned char attribute;
};
inline constexpr MapCellLook kFreeCellLook = {0xB1, 0xF5};
inline constexpr MapCellLook kUsedCellLook = {0x08, 0xDE};
inline constexpr MapCellLook kBadCellLook = {0x58, 0xE6};
MapCellLook LookOf(MapCellKind kind);

// The clusters the map walks: cluster numbers are 16 bits, so a count
// above 65536 is taken as 65536.
ULONG MapClusterCount(ULONG clusterCount);

// Clusters per cell: the cluster count divided by the number of cells,
// rounded up, in 16 bits. 0 when the grid has no cell or the volume no
// cluster: such a map has nothing to draw and nothing is divided.
USHORT ClustersPerCell(ULONG clusterCount, unsigned rows, unsigned columns);

// Free units x 100 / cluster count (integer); 0 for a volume without clusters.
unsigned FreePercentage(ULONG freeUnits, ULONG clusterCount);

// The whole map: rows x columns kinds in cell order (index = column x rows +
// row). Clusters 2 ... count - 1 are gathered k at a time, classified by the
// low 12 bits of their entries (0 free, 0xFF7 bad unless the entry names an
// in-use cluster below the count, anything else used); counters that do not
// fill a cell carry into the next one, and the cell being gathered when the
// clusters run out stays blank, as do the cells after it.
std::vector<MapCellKind> ClassifyVolumeMap(const FatVolumeInfo& volume, unsigned rows, unsigned columns);

// The number of cells the empty map fills with the free kind: count / k
// (0 when k is 0), never more than the grid holds.
ULONG EmptyMapCells(ULONG clusterCount, USHORT clustersPerCell, unsigned rows, unsigned columns);

// The cell index of a cluster, cluster / k, when it can be marked: false for
// k = 0, a cluster at or beyond the cluster count (a corrupt chain) and any
// index outside the grid.
bool MapCellOfCluster(USHORT cluster, ULONG clusterCount, USHORT clustersPerCell, unsigned rows, unsigned columns,
                      ULONG& cell);

}  // namespace kelvor
