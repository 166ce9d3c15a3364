// The cells of a FAT32 volume's map over 28-bit entries: many clusters a
// cell (beyond 16 bits too), the FAT12/16 gathering with its carries, each
// entry read once and in order, in runs, the walk stopped by its progress
// function or by a run that cannot be read whole; where a cluster's cell lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/fat32_map_cells.h"

namespace {

using namespace kelvor;
using Cell = MapCellKind;

constexpr std::uint32_t U = 0x0FFFFFFF;  // used: an end of chain
constexpr std::uint32_t F = 0;
constexpr std::uint32_t B = 0x0FFFFFF7;

// A run reader over entries of clusters 2, 3, ... (index 0 is cluster 2).
Fat32EntryRunReader Over(const std::vector<std::uint32_t>& entries) {
  return [entries](std::uint32_t first, std::uint32_t count, std::uint32_t* into) -> std::uint32_t {
    std::uint32_t got = 0;
    for (; got < count && first >= 2 && first - 2 + got < entries.size(); ++got) into[got] = entries[first - 2 + got];
    return got;
  };
}

TEST(Fat32MapCells, CellsAreGatheredAsOnTheFat16Map) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> entries;
    unsigned rows, columns;
    std::uint32_t perCell;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      {"all free", {F, F, F, F, F, F, F, F}, 2, 2, 2, {Cell::Free, Cell::Free, Cell::Free, Cell::Free}},
      {"a bad mark makes the used cell it fills bad, the last cell gathers nothing",
       {U, U, F, F, B, F, U, U},
       2,
       2,
       2,
       {Cell::Used, Cell::Free, Cell::Bad, Cell::Blank}},
      {"the top four bits are ignored",
       {0xF0000000, 0xF0000000, 0xFFFFFFFF, 0x10000003},
       1,
       2,
       2,
       {Cell::Free, Cell::Used}},
      {"rounded up: nine clusters in four cells, three a cell",
       {U, U, U, F, F, F, U, U, U},
       2,
       2,
       3,
       {Cell::Used, Cell::Free, Cell::Used, Cell::Blank}},
  };
  for (const Case& c : cases) {
    const Fat32Map map = ClassifyFat32Map(static_cast<std::uint32_t>(c.entries.size()), c.rows, c.columns,
                                          Over(c.entries));
    EXPECT_EQ(map.clustersPerCell, c.perCell) << c.name;
    EXPECT_EQ(map.cells, c.cells) << c.name;
    EXPECT_FALSE(map.stopped) << c.name;
  }
}

TEST(Fat32MapCells, ACellHoldsMoreClustersThanSixteenBitsCount) {
  EXPECT_EQ(Fat32ClustersPerCell(0x0FFFFFF5, 25, 80), 134218u);
  EXPECT_EQ(Fat32ClustersPerCell(100, 0, 80), 0u);
  EXPECT_EQ(Fat32ClustersPerCell(0, 25, 80), 0u);
  struct Run {
    std::uint32_t first, count;
  };
  std::vector<Run> runs;
  const std::uint32_t count = 200000;
  const Fat32Map map = ClassifyFat32Map(count, 1, 2,
                                        [&](std::uint32_t first, std::uint32_t wanted, std::uint32_t* into) {
                                          runs.push_back({first, wanted});
                                          for (std::uint32_t i = 0; i < wanted; ++i)
                                            into[i] = first + i < 2 + count / 2 ? U : F;
                                          return wanted;
                                        });
  EXPECT_EQ(map.clustersPerCell, 100000u);
  EXPECT_EQ(map.cells, (std::vector<Cell>{Cell::Used, Cell::Free}));
  // The FAT is read once, in order, in runs of a bounded size.
  std::uint32_t next = 2;
  for (const Run& run : runs) {
    EXPECT_EQ(run.first, next);
    EXPECT_LE(run.count, kFat32RunEntries);
    next += run.count;
  }
  EXPECT_EQ(next, count + 2);
}

TEST(Fat32MapCells, TheWalkReportsProgressAndCanBeLeft) {
  const std::uint32_t count = 3 * kFat32RunEntries;
  const std::vector<std::uint32_t> entries(count, U);
  std::vector<std::uint32_t> told;
  const Fat32Map whole = ClassifyFat32Map(count, 1, 3, Over(entries), [&](std::uint32_t done, std::uint32_t total) {
    EXPECT_EQ(total, count);
    told.push_back(done);
    return true;
  });
  EXPECT_EQ(told, (std::vector<std::uint32_t>{kFat32RunEntries, 2 * kFat32RunEntries}));
  EXPECT_EQ(whole.cells, (std::vector<Cell>{Cell::Used, Cell::Used, Cell::Used}));
  const Fat32Map left = ClassifyFat32Map(count, 1, 3, Over(entries),
                                         [](std::uint32_t, std::uint32_t) { return false; });
  EXPECT_TRUE(left.stopped);
  EXPECT_EQ(left.cells, (std::vector<Cell>{Cell::Used, Cell::Blank, Cell::Blank}));
}

TEST(Fat32MapCells, ARunThatCannotBeReadEndsTheMap) {
  // Four clusters claimed, two readable.
  const Fat32Map map = ClassifyFat32Map(4, 1, 4, Over({U, F}));
  EXPECT_EQ(map.clustersPerCell, 1u);
  EXPECT_EQ(map.cells, (std::vector<Cell>{Cell::Used, Cell::Free, Cell::Blank, Cell::Blank}));
}

TEST(Fat32MapCells, AClustersCellAndTheEmptyMap) {
  struct Case {
    std::uint32_t cluster, count, k;
    unsigned rows, columns;
    bool marked;
    std::uint32_t cell;
  };
  const Case cases[] = {
      {2, 100, 10, 2, 5, true, 0},   // the first cluster: the first cell
      {11, 100, 10, 2, 5, true, 0},  // the tenth cluster too
      {12, 100, 10, 2, 5, true, 1},
      {101, 100, 10, 2, 5, true, 9},                         // the last cluster
      {102, 100, 10, 2, 5, false, 0},                        // past the last one
      {1, 100, 10, 2, 5, false, 0},                          // not a data cluster
      {5, 100, 0, 2, 5, false, 0},                           // no cell
      {0x0FFFFFF6, 0x0FFFFFF5, 134218, 25, 80, true, 1999},  // beyond 16 bits
  };
  for (const Case& c : cases) {
    std::uint32_t cell = 0;
    EXPECT_EQ(Fat32MapCellOfCluster(c.cluster, c.count, c.k, c.rows, c.columns, cell), c.marked) << c.cluster;
    if (c.marked) {
      EXPECT_EQ(cell, c.cell) << c.cluster;
    }
  }
  EXPECT_EQ(Fat32EmptyMapCells(100, 10, 2, 5), 10u);
  EXPECT_EQ(Fat32EmptyMapCells(105, 11, 2, 5), 9u);
  EXPECT_EQ(Fat32EmptyMapCells(100, 0, 2, 5), 0u);
  EXPECT_EQ(Fat32EmptyMapCells(0x0FFFFFF5, 1, 25, 80), 2000u);
}

}  // namespace
