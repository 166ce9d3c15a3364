// The FAT32 map counts the entries of a run in blocks while no cell fills:
// its cells are those of the gathering rule applied entry by entry (the rule
// restated here, as the FAT12/16 map applies it), over FATs with long runs of
// one kind, short mixed runs and bad marks, cells of one cluster to more than
// a block, a grid that runs out in the middle of a run, and a run that
// cannot be read whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/fat32_map_cells.h"

namespace {

using namespace kelvor;
using Cell = MapCellKind;

// The rule, one entry at a time: a cell is taken when one of the counters
// reaches k; a bad mark among the clusters of a free or used cell makes it
// bad and carries over; the other counters carry into the next cell.
std::vector<Cell> CellsByTheRule(const std::vector<std::uint32_t>& entries, std::uint32_t readable, std::uint32_t k,
                                 std::size_t cellCount) {
  std::vector<Cell> cells(cellCount, Cell::Blank);
  std::uint32_t freeCount = 0, usedCount = 0, badCount = 0;
  std::size_t index = 0;
  for (std::uint32_t i = 0; i < readable && index < cellCount; ++i) {
    const std::uint32_t value = entries[i] & 0x0FFFFFFF;
    if (value == 0) {
      ++freeCount;
    } else if (value == 0x0FFFFFF7) {
      ++badCount;
    } else {
      ++usedCount;
    }
    Cell kind = Cell::Blank;
    if (freeCount == k) {
      kind = badCount > 0 ? Cell::Bad : Cell::Free;
      freeCount = badCount;
      badCount = 0;
    } else if (usedCount == k) {
      kind = badCount > 0 ? Cell::Bad : Cell::Used;
      usedCount = badCount;
      badCount = 0;
    } else if (badCount == k) {
      kind = Cell::Bad;
      badCount = 0;
    } else {
      continue;
    }
    cells[index++] = kind;
  }
  return cells;
}

// Runs of one kind of entry, each of 1 to `longest` entries; one run in
// `badEvery` a bad mark or a few; the top four bits set now and then.
std::vector<std::uint32_t> MadeFat(std::uint32_t count, std::uint32_t longest, unsigned badEvery, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> entries;
  entries.reserve(count);
  while (entries.size() < count) {
    const std::uint32_t length = 1 + random() % longest;
    const unsigned choice = random() % (2 * badEvery);
    for (std::uint32_t i = 0; i < length && entries.size() < count; ++i) {
      const std::uint32_t top = random() % 8 == 0 ? 0xF0000000 : 0;
      const std::uint32_t value = choice == 0 ? 0x0FFFFFF7 : choice % 2 == 0 ? 0 : 3 + static_cast<std::uint32_t>(i);
      entries.push_back(top | value);
    }
  }
  return entries;
}

TEST(Fat32MapCounting, CellsAreThoseOfTheRuleEntryByEntry) {
  struct Case {
    const char* what;
    std::uint32_t count;
    unsigned rows, columns;
    std::uint32_t longest;  // the longest run of one kind
    unsigned badEvery;
  };
  const Case cases[] = {
      {"one cluster a cell", 3000, 30, 100, 7, 5},
      {"cells smaller than a block, short runs", 100000, 25, 80, 20, 9},
      {"cells of about a block", 64 * 2000 - 5, 25, 80, 90, 11},
      {"cells of many blocks, long runs", 3 * kFat32RunEntries + 17, 31, 76, 3000, 13},
      {"long runs of bad marks too", 2 * kFat32RunEntries, 10, 10, 5000, 2},
      {"few cells of many runs", 2 * kFat32RunEntries + 1000, 3, 7, 400, 6},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      const std::vector<std::uint32_t> entries = MadeFat(c.count, c.longest, c.badEvery, seed);
      const auto reader = [&entries](std::uint32_t first, std::uint32_t wanted, std::uint32_t* into) {
        for (std::uint32_t i = 0; i < wanted; ++i) into[i] = entries[first - 2 + i];
        return wanted;
      };
      const Fat32Map map = ClassifyFat32Map(c.count, c.rows, c.columns, reader);
      ASSERT_NE(map.clustersPerCell, 0u);
      EXPECT_EQ(map.cells, CellsByTheRule(entries, c.count, map.clustersPerCell, std::size_t{c.rows} * c.columns));
    }
  }
}

TEST(Fat32MapCounting, ARunReadInPartEndsTheCellsWhereTheRuleWouldStop) {
  // 200,000 clusters claimed; the second run is read only up to entry 70,001,
  // in the middle of a block.
  const std::uint32_t count = 200000;
  const std::uint32_t readable = kFat32RunEntries + 4471;
  const std::vector<std::uint32_t> entries = MadeFat(count, 300, 8, 4);
  const auto reader = [&](std::uint32_t first, std::uint32_t wanted, std::uint32_t* into) {
    std::uint32_t got = 0;
    for (; got < wanted && first - 2 + got < readable; ++got) into[got] = entries[first - 2 + got];
    return got;
  };
  for (unsigned columns : {10u, 80u}) {
    SCOPED_TRACE(columns);
    const Fat32Map map = ClassifyFat32Map(count, 25, columns, reader);
    EXPECT_EQ(map.cells, CellsByTheRule(entries, readable, map.clustersPerCell, std::size_t{25} * columns));
    EXPECT_EQ(map.cells.back(), Cell::Blank);
  }
}

}  // namespace
