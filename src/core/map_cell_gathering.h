// The cell of a volume map being gathered: how many of the clusters read for
// it are free, in use and bad, and the rule that makes a cell of them once
// one of the counts reaches the clusters a cell stands for. A bad cluster
// among them makes the cell bad; the counts that did not fill the cell carry
// into the next one (so that a cell's kind does not hang on where the cell
// boundaries fall). The FAT12/16 map and the FAT32 map count by this rule.
#pragma once

#include <cstdint>

#include "core/map_cell_kind.h"

namespace kelvor {

struct MapCellGathering {
  std::uint32_t k = 0;  // clusters a cell
  std::uint32_t freeCount = 0, usedCount = 0, badCount = 0;

  bool Full() const { return freeCount >= k || usedCount >= k || badCount >= k; }
  // The kind of the cell once a count has reached k; the counts go on with
  // what carries into the next cell.
  MapCellKind Take();
};

}  // namespace kelvor
