// FAT32 chains over 28-bit entries, the search for a cluster's predecessor,
// the 28-bit start cluster of a directory entry, and the cluster arithmetic
// of a FAT32 volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/dir_entry_layout.h"
#include "core/fat32_boot_sector.h"
#include "core/fat32_chain.h"

namespace {

using kelvor::Fat32Run;

std::string RunsText(const std::vector<Fat32Run>& runs) {
  std::string text;
  for (const Fat32Run& run : runs) {
    text += " " + std::to_string(run.first);
    if (run.last != run.first) text += "-" + std::to_string(run.last);
  }
  return text;
}

TEST(Fat32Chain, EndsWhereTheFatSaysAndNeverRunsAway) {
  struct Case {
    const char* what;
    std::map<std::uint32_t, std::uint32_t> fat;  // missing: cannot be read
    std::uint32_t start;
    const char* runs;
  };
  const Case cases[] = {
      {"a fragmented file", {{5, 7}, {7, 9}, {9, 11}, {11, 12}, {12, 0x0FFFFFFF}}, 5, " 5 7 9 11-12"},
      {"contiguous, ended by F8", {{2, 3}, {3, 4}, {4, 0x0FFFFFF8}}, 2, " 2-4"},
      {"the top four bits ignored", {{2, 0xF0000003}, {3, 0xFFFFFFF8}}, 2, " 2-3"},
      {"a link to a bad cluster", {{2, 3}, {3, 0x0FFFFFF7}}, 2, " 2-3"},
      {"a free entry", {{2, 3}, {3, 0}}, 2, " 2-3"},
      {"an entry that cannot be read", {{2, 3}}, 2, " 2-3"},
      {"a link past the last cluster", {{2, 3}, {3, 102}}, 2, " 2-3"},
      {"the last cluster", {{100, 101}, {101, 0x0FFFFFFF}}, 100, " 100-101"},
      {"a loop of two clusters", {{5, 9}, {9, 5}}, 5, " 5 9"},
      {"a loop behind a tail", {{2, 3}, {3, 4}, {4, 50}, {50, 60}, {60, 4}}, 2, " 2-4 50 60"},
      {"a start of 1", {{1, 2}}, 1, ""},
      {"a start past the clusters", {{102, 0x0FFFFFFF}}, 102, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int reads = 0;
    const auto entryOf = [&](std::uint32_t cluster) -> std::optional<std::uint32_t> {
      ++reads;
      const auto found = c.fat.find(cluster);
      if (found == c.fat.end()) return std::nullopt;
      return found->second;
    };
    const std::string runs = RunsText(kelvor::WalkFat32Chain(c.start, 100, entryOf));
    // A loop is found within a few turns.
    EXPECT_LE(reads, 20);
    if (std::string(c.what).find("loop") != std::string::npos) {
      EXPECT_EQ(runs.rfind(c.runs, 0), 0u) << runs;
    } else {
      EXPECT_EQ(runs, c.runs);
    }
  }
}

TEST(Fat32Chain, AChainThroughEveryClusterTakesOneStepEach) {
  int reads = 0;
  const auto entryOf = [&](std::uint32_t cluster) -> std::optional<std::uint32_t> {
    ++reads;
    return cluster == 70001 ? 0x0FFFFFFF : cluster + 1;
  };
  EXPECT_EQ(RunsText(kelvor::WalkFat32Chain(2, 70000, entryOf)), " 2-70001");
  EXPECT_EQ(reads, 70000);
}

// A run reader over the entries of clusters 2, 3, ... that reads at most
// `readable` of them.
kelvor::Fat32EntryRunReader RunsOver(const std::vector<std::uint32_t>& entries, std::size_t readable) {
  return [entries, readable](std::uint32_t first, std::uint32_t count, std::uint32_t* into) {
    std::uint32_t got = 0;
    for (; got < count && first - 2 + got < std::min(entries.size(), readable); ++got)
      into[got] = entries[first - 2 + got];
    return got;
  };
}

TEST(Fat32Predecessor, TheFirstClusterLinkingToItIsFoundOverRuns) {
  // Clusters 2 .. 200001; cluster 150000 (past the first run) links to 7,
  // and so does 190000 (the first one counts); 9's link has its top bits set.
  std::vector<std::uint32_t> entries(200000, 0);
  entries[150000 - 2] = 7;
  entries[190000 - 2] = 7;
  entries[5 - 2] = 0xF0000009;
  struct Case {
    std::uint32_t cluster;
    std::size_t readable;
    std::uint32_t previous;
  };
  const Case cases[] = {
      {7, entries.size(), 150000},
      {9, entries.size(), 5},  // the top four bits are not part of the link
      {8, entries.size(), 0},  // no cluster links to it
      {7, 100000, 0},          // the FAT cannot be read as far as its link
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kelvor::FindFat32Predecessor(c.cluster, static_cast<std::uint32_t>(entries.size()),
                                           RunsOver(entries, c.readable)),
              c.previous)
        << c.cluster << " " << c.readable;
  }
  EXPECT_EQ(kelvor::FindFat32Predecessor(7, 200000, nullptr), 0u);
}

TEST(DirEntryStartCluster28, ReadsAndWritesBothWordsKeepingTheTopBits) {
  unsigned char entry[32] = {};
  entry[20] = 0x34;
  entry[21] = 0xF2;  // high word 0xF234: its top four bits are not the cluster's
  entry[26] = 0x78;
  entry[27] = 0x56;
  EXPECT_EQ(kelvor::DirEntryStartCluster28(entry), 0x02345678u);
  EXPECT_EQ(kelvor::DirEntryStartCluster(entry), 0x5678u);  // the FAT12/16 reading: the low word
  kelvor::SetDirEntryStartCluster28(entry, 0x0ABCDEF1);
  EXPECT_EQ(entry[20], 0xBC);
  EXPECT_EQ(entry[21], 0xFA);
  EXPECT_EQ(entry[26], 0xF1);
  EXPECT_EQ(entry[27], 0xDE);
  EXPECT_EQ(kelvor::DirEntryStartCluster28(entry), 0x0ABCDEF1u);
  kelvor::SetDirEntryStartCluster28(entry, 2);
  EXPECT_EQ(kelvor::DirEntryStartCluster28(entry), 2u);
  EXPECT_EQ(entry[21], 0xF0);
}

TEST(Fat32ClusterArithmetic, ClustersAndSectorsMeetAtTheDataArea) {
  kelvor::Fat32BootSector boot;
  boot.claimed = true;
  boot.sectorsPerCluster = 8;
  boot.firstDataSector = 32 + 2 * 640;
  boot.clusterCount = 81751;
  const std::uint32_t hidden = 2048;
  const std::uint32_t data = hidden + 32 + 2 * 640;
  EXPECT_EQ(kelvor::Fat32ClusterToSector(boot, hidden, 2), data);
  EXPECT_EQ(kelvor::Fat32ClusterToSector(boot, hidden, 5), data + 24);
  kelvor::Fat32BootSector large = boot;
  large.sectorsPerCluster = 64;
  EXPECT_EQ(kelvor::Fat32ClusterToSector(large, hidden, 0x0FFFFFF5), 0xFFFFFFFFu);  // held past 32 bits
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data - 1), 0u);
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data), 2u);
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data + 7), 2u);
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data + 8), 3u);
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data + 8 * 81751 - 1), 81752u);
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data + 8 * 81751), 0u);  // past the last cluster
  boot.fault = kelvor::Fat32Field::ClusterCount;
  EXPECT_EQ(kelvor::Fat32SectorToCluster(boot, hidden, data), 0u);
}

}  // namespace
