/*
 * Makes one map cell from the gathered counts and leaves the remainder for the next; a count must
 * equal k when it is called, or the result is Blank.
 */
#include "core/map_cell_gathering.h"

namespace kelvor {

MapCellKind MapCellGathering::Take() {
  MapCellKind kind = MapCellKind::Blank;
  if (freeCount == k) {
    if (badCount > 0) {
      kind = MapCellKind::Bad;
      // The total is kept: with k = 4, 4 free and 1 bad give one bad cell and carry 1 cluster, now
      // counted as free.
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

}  // namespace kelvor
