// The volume map's cells and the cluster listing's walk on FAT bytes: tables
// of the edge cases, a made-up FAT16 copy for each, and damaged input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fat/cluster_listing_walk.h"
#include "core/fat_volume.h"
#include "fat/volume_map_cells.h"

namespace {

using namespace kelvor;

// A FAT16 copy for `count` clusters with the given entries set (all others 0).
FatVolumeInfo Fat16(ULONG count, const std::vector<std::pair<USHORT, USHORT>>& entries, ULONG bytes = 0) {
  FatVolumeInfo volume;
  volume.allocation.cUnit = count;
  MakeFatCopy(volume, bytes != 0 ? bytes : 2 * (count + 2));
  volume.fat16 = 1;
  for (const auto& [cluster, value] : entries) {
    volume.copy[2u * cluster] = static_cast<unsigned char>(value);
    volume.copy[2u * cluster + 1] = static_cast<unsigned char>(value >> 8);
  }
  return volume;
}

// A FAT12 copy with the given entries.
FatVolumeInfo Fat12(ULONG count, const std::vector<std::pair<USHORT, USHORT>>& entries, ULONG bytes = 0) {
  FatVolumeInfo volume;
  volume.allocation.cUnit = count;
  MakeFatCopy(volume, bytes != 0 ? bytes : (count + 2) * 3 / 2 + 2);
  volume.fat16 = 0;
  for (const auto& [n, value] : entries) {
    const std::size_t at = n + n / 2u;
    if ((n & 1) != 0) {
      volume.copy[at] = static_cast<unsigned char>((volume.copy[at] & 0x0F) | ((value << 4) & 0xF0));
      volume.copy[at + 1] = static_cast<unsigned char>(value >> 4);
    } else {
      volume.copy[at] = static_cast<unsigned char>(value);
      volume.copy[at + 1] = static_cast<unsigned char>((volume.copy[at + 1] & 0xF0) | ((value >> 8) & 0x0F));
    }
  }
  return volume;
}

std::string Kinds(const std::vector<MapCellKind>& cells, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < cells.size(); ++i) text += "_fuX"[static_cast<int>(cells[i])];
  return text;
}

TEST(MapCells, ClustersPerCellRoundsUpAndNeverDividesByAnEmptyGrid) {
  struct Case {
    ULONG count;
    unsigned rows, columns;
    USHORT k;
  } cases[] = {
      {3000, 24, 80, 2},  {1920, 24, 80, 1}, {1921, 24, 80, 2}, {65524, 32, 80, 26},
      {3000, 0, 80, 0},   {3000, 24, 0, 0},  {0, 24, 80, 0},    {1, 1, 1, 1},
      {200000, 1, 1, 0},  // held at 65536 clusters: 65536 in 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClustersPerCell(c.count, c.rows, c.columns), c.k) << c.count << " " << c.rows << "x" << c.columns;
  }
}

TEST(MapCells, FreePercentageIsAnIntegerAndZeroWithoutClusters) {
  struct Case {
    ULONG freeUnits, count;
    unsigned percent;
  } cases[] = {{1000, 3000, 33}, {3000, 3000, 100}, {0, 3000, 0}, {10, 0, 0}, {4000000000u, 4000000000u, 100}};
  for (const Case& c : cases) EXPECT_EQ(FreePercentage(c.freeUnits, c.count), c.percent) << c.freeUnits;
}

TEST(MapCells, TheFirstCellOf24x80With3000ClustersGathersClusters2And3) {
  ASSERT_EQ(ClustersPerCell(3000, 24, 80), 2);
  struct Case {
    std::vector<std::pair<USHORT, USHORT>> entries;
    std::string kinds;
  } cases[] = {
      {{{2, 3}, {3, 0xFFFF}}, "uf"},  // 2 and 3 used; 4 and 5 free
      {{}, "ff"},
      {{{4, 5}, {5, 0xFFFF}}, "fu"},  // 2, 3 free; 4, 5 used
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kinds(ClassifyVolumeMap(Fat16(3000, c.entries), 24, 80), 2), c.kinds);
  }
}

TEST(MapCells, CellsGoColumnByColumnAndTheCellsAfterTheLastCompleteOneStayBlank) {
  // 3 x 2 grid, 13 clusters: k = 3; clusters 2..12 (11 of them) fill three
  // cells of three and leave two gathered: cell 3 is never drawn.
  FatVolumeInfo volume = Fat16(13, {{5, 0xFFFF}, {6, 0xFFFF}, {7, 0xFFFF}});
  const std::vector<MapCellKind> cells = ClassifyVolumeMap(volume, 3, 2);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(Kinds(cells, 6), "fuf___");
  // Column by column: cell 1 is row 1 of column 0.
  EXPECT_EQ(cells[1], MapCellKind::Used);
}

TEST(MapCells, ABadClusterAmongFewerThanKTurnsTheCellAndCarriesItsCountOver) {
  struct Case {
    const char* what;
    std::vector<std::pair<USHORT, USHORT>> entries;
    ULONG count;
    std::string kinds;  // 12 clusters: k = 3 on a 1 x 4 grid; 4096: k = 2 on 1 x 2048
  } cases[] = {
      // 2 free, 3 bad, 4 free, 5 free: free reaches 3 with bad 1 -> X; free
      // becomes 1 and goes on; 6, 7 free complete the next cell as free.
      {"bad among free", {{3, 0xFFF7}}, 12, "Xff_"},
      // 2 used, 3 bad, 4 used, 5 used: X, used carries 1.
      {"bad among used", {{2, 0xFFFF}, {3, 0xFFF7}, {4, 0xFFFF}, {5, 0xFFFF}}, 12, "Xff_"},
      // Three bad clusters make an X cell by themselves.
      {"three bad", {{2, 0xFFF7}, {3, 0xFFF7}, {4, 0xFFF7}}, 12, "Xff_"},
      // 0xFFF7 that names an in-use cluster below the count is used.
      {"0x?FF7 to a used cluster", {{2, 0x0FF7}, {3, 0xFFFF}, {4, 0xFFFF}, {0x0FF7, 0xFFFF}}, 0x1000, "uf"},
  };
  for (const Case& c : cases) {
    const FatVolumeInfo volume = Fat16(c.count, c.entries);
    const std::vector<MapCellKind> cells = ClassifyVolumeMap(volume, 1, c.count == 12 ? 4 : 2048);
    EXPECT_EQ(Kinds(cells, c.kinds.size()), c.kinds) << c.what;
  }
}

TEST(MapCells, OnlyTheLow12BitsClassify) {
  struct Case {
    USHORT entry;
    bool targetUsed;
    MapCellKind kind;
  } cases[] = {
      {0x1000, false, MapCellKind::Free},  // a used cluster pointing to 4096 counts as free
      {0x1FF7, true, MapCellKind::Used},   // 0xFF7 in the low bits, cluster 0x1FF7 in use
      {0x1FF7, false, MapCellKind::Bad},   // the same with cluster 0x1FF7 free
      {0xFFF7, false, MapCellKind::Bad},   // the bad mark is beyond the count
      {0x0003, false, MapCellKind::Used},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<USHORT, USHORT>> entries = {{2, c.entry}};
    if (c.targetUsed) entries.push_back({0x1FF7, 0xFFFF});
    // 1 x 1 grid... k must be 1: one cell per cluster on a grid as large as the count.
    const ULONG count = 0x2000;
    const FatVolumeInfo volume = Fat16(count, entries);
    const std::vector<MapCellKind> cells = ClassifyVolumeMap(volume, 32, 256);
    ASSERT_EQ(ClustersPerCell(count, 32, 256), 1);
    EXPECT_EQ(cells[0], c.kind) << std::hex << c.entry;
  }
}

TEST(MapCells, A12BitFatIsClassifiedLikeA16BitOne) {
  const FatVolumeInfo volume = Fat12(2000, {{2, 0xFFF}, {3, 0xFF7}, {4, 0x005}, {5, 0xFFF}});
  const std::vector<MapCellKind> cells = ClassifyVolumeMap(volume, 40, 50);
  EXPECT_EQ(Kinds(cells, 5), "uXuuf");
}

TEST(MapCells, AGridWithoutCellsOrAVolumeWithoutClustersGivesNoCell) {
  const FatVolumeInfo volume = Fat16(3000, {});
  EXPECT_TRUE(ClassifyVolumeMap(volume, 0, 80).empty());
  EXPECT_TRUE(ClassifyVolumeMap(volume, 24, 0).empty());
  const FatVolumeInfo none = Fat16(0, {});
  EXPECT_EQ(Kinds(ClassifyVolumeMap(none, 2, 2), 4), "____");
}

TEST(MapCells, TheEmptyMapFillsCountOverKCellsWithinTheGrid) {
  struct Case {
    ULONG count;
    USHORT k;
    unsigned rows, columns;
    ULONG cells;
  } cases[] = {{3000, 2, 24, 80, 1500}, {3001, 2, 24, 80, 1500}, {100, 0, 0, 80, 0}, {65536, 1, 2, 2, 4}};
  for (const Case& c : cases) EXPECT_EQ(EmptyMapCells(c.count, c.k, c.rows, c.columns), c.cells) << c.count;
}

TEST(MapCells, AMarkStaysInsideTheGrid) {
  struct Case {
    USHORT cluster;
    ULONG count;
    unsigned rows, columns;
    bool marked;
    ULONG cell;
  } cases[] = {
      {10, 3000, 24, 80, true, 5},
      {2999, 3000, 24, 80, true, 1499},
      {3000, 3000, 24, 80, false, 0},
      {0xFFF7, 3000, 24, 80, false, 0},  // a corrupt chain beyond the volume
      {10, 3000, 0, 80, false, 0},       // no grid
      {47, 48, 4, 10, true, 23},         // k = 2 on 40 cells: cluster 47 in cell 23
  };
  for (const Case& c : cases) {
    const USHORT k = ClustersPerCell(c.count, c.rows, c.columns);
    ULONG cell = 0;
    EXPECT_EQ(MapCellOfCluster(c.cluster, c.count, k, c.rows, c.columns, cell), c.marked) << c.cluster;
    if (c.marked) {
      EXPECT_EQ(cell, c.cell) << c.cluster;
    }
  }
  // A k too small for the grid (as a caller might pass) still never leaves it.
  ULONG cell = 0;
  EXPECT_FALSE(MapCellOfCluster(47, 48, 1, 4, 10, cell));
  EXPECT_TRUE(MapCellOfCluster(39, 48, 1, 4, 10, cell));
  EXPECT_EQ(cell, 39u);
}

TEST(MapCells, RandomFatsNeverLeaveTheGrid) {
  std::mt19937 random(14);
  for (int round = 0; round < 200; ++round) {
    FatVolumeInfo volume;
    volume.allocation.cUnit = random() % 70000;
    MakeFatCopy(volume, random() % 140000);
    volume.fat16 = random() % 2;
    for (auto& byte : volume.copy) byte = static_cast<unsigned char>(random());
    const unsigned rows = random() % 40, columns = random() % 90;
    const std::vector<MapCellKind> cells = ClassifyVolumeMap(volume, rows, columns);
    EXPECT_EQ(cells.size(), std::size_t{rows} * columns);
    const USHORT k = ClustersPerCell(volume.allocation.cUnit, rows, columns);
    for (int i = 0; i < 50; ++i) {
      ULONG cell = 0;
      if (MapCellOfCluster(static_cast<USHORT>(random()), volume.allocation.cUnit, k, rows, columns, cell)) {
        EXPECT_LT(cell, ULONG{rows} * columns);
      }
    }
    const USHORT start = static_cast<USHORT>(random());
    if (ListableStartCluster(start, volume.allocation.cUnit)) {
      const std::vector<ClusterRun> runs = WalkClusterRuns(volume, start);
      EXPECT_LE(runs.size(), std::size_t{volume.allocation.cUnit} + 1);
    }
  }
}

// ---- the listing walk ----

std::vector<std::string> Lines(const std::vector<ClusterRun>& runs) {
  std::vector<std::string> lines;
  for (const ClusterRun& run : runs) lines.push_back(ClusterRunLine(run));
  return lines;
}

TEST(ListingWalk, RunsOfAChain) {
  struct Case {
    const char* what;
    std::vector<std::pair<USHORT, USHORT>> entries;
    USHORT start;
    std::vector<std::string> lines;
  } cases[] = {
      {"12-19", {}, 12, {"12  -  19"}},
      {"40", {{40, 0xFFFF}}, 40, {"40"}},
      {"5-6 with 9-11", {{5, 6}, {6, 9}, {9, 10}, {10, 11}, {11, 0xFFF8}}, 5, {"5  -  6", "9  -  11"}},
      {"a free entry ends the chain", {{7, 8}, {8, 0}}, 7, {"7  -  8"}},
      {"a chain past the copy ends and lists its run", {{30, 31}, {31, 5000}}, 30, {"30  -  31"}},
      {"a free entry of the first cluster lists that cluster", {}, 99, {"99"}},
      {"the bad mark does not end a chain", {{20, 21}, {21, 0xFFF7}}, 20, {"20  -  21", "65527"}},
  };
  for (Case& c : cases) {
    if (std::string(c.what) == "12-19") {
      for (USHORT n = 12; n <= 19; ++n) c.entries.push_back({n, n == 19 ? USHORT{0xFFFF} : USHORT(n + 1)});
    }
    // A copy of 131072 bytes holds every entry; one for 100 clusters ends at
    // entry 101, so that entry 5000 lies past it.
    const bool wholeCopy = std::string(c.what) == "the bad mark does not end a chain";
    const FatVolumeInfo volume = Fat16(100, c.entries, wholeCopy ? 131072 : 0);
    EXPECT_EQ(Lines(WalkClusterRuns(volume, c.start)), c.lines) << c.what;
  }
}

TEST(ListingWalk, ASelfPointingClusterIsCutByTheStepLimit) {
  const FatVolumeInfo volume = Fat16(50, {{9, 9}});
  const std::vector<std::string> lines = Lines(WalkClusterRuns(volume, 9));
  // One line for each of the 50 steps, and the last run (9 does not follow
  // itself contiguously).
  EXPECT_EQ(lines.size(), 51u);
  for (const std::string& line : lines) EXPECT_EQ(line, "9");
}

TEST(ListingWalk, AContiguousLastStepBeforeTheLimitHasNoFinalLine) {
  // 10 clusters, a chain 2 -> 3 -> ... -> 9 -> 2 loops: every step but the
  // loop-back is contiguous; the walk stops after 10 steps at 3 -> 4.
  std::vector<std::pair<USHORT, USHORT>> entries;
  for (USHORT n = 2; n <= 9; ++n) entries.push_back({n, n == 9 ? USHORT{2} : USHORT(n + 1)});
  const FatVolumeInfo volume = Fat16(10, entries);
  EXPECT_EQ(Lines(WalkClusterRuns(volume, 2)), std::vector<std::string>{"2  -  9"});
}

TEST(ListingWalk, EveryVisitedClusterIsPassedOn) {
  const FatVolumeInfo volume = Fat16(100, {{5, 6}, {6, 9}, {9, 0xFFFF}});
  std::vector<USHORT> seen;
  WalkClusterRuns(volume, 5, [](USHORT c, void* into) { static_cast<std::vector<USHORT>*>(into)->push_back(c); },
                  &seen);
  EXPECT_EQ(seen, (std::vector<USHORT>{5, 6, 9}));
}

TEST(ListingWalk, TheStartClusterCheck) {
  struct Case {
    USHORT start;
    ULONG count;
    bool listable;
  } cases[] = {{0, 100, false}, {1, 100, false}, {2, 100, true}, {99, 100, true}, {100, 100, false}};
  for (const Case& c : cases) EXPECT_EQ(ListableStartCluster(c.start, c.count), c.listable) << c.start;
}

TEST(ListingWalk, SectorLinesJoinTheFirstAndLastSectorOfARun) {
  BIOSPARAMETERBLOCK bpb = {};
  bpb.usBytesPerSector = 512;
  bpb.bSectorsPerCluster = 4;
  bpb.usReservedSectors = 1;
  bpb.cFATs = 2;
  bpb.cRootEntries = 512;
  bpb.usSectorsPerFAT = 40;
  bpb.cHiddenSectors = 2048;
  const ULONG first = 2048 + 1 + 80 + 32;  // cluster 2
  struct Case {
    ClusterRun run;
    std::string line;
  } cases[] = {
      {{12, 19}, std::to_string(first + 40) + "  -  " + std::to_string(first + 40 + 32 - 1)},
      {{40, 40}, std::to_string(first + 152) + "  -  " + std::to_string(first + 152 + 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(SectorRunLine(bpb, c.run), c.line);
  EXPECT_EQ(SectorSeparatorLine(), "\x19 Sectors \x19");
}

}  // namespace
