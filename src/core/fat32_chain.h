// A FAT32 cluster chain walked over 28-bit entries, cut into runs of
// consecutive clusters, with the loop bound of the FAT12/16 listing: at most
// one step per cluster of the volume. The entries come through a function,
// so that the walk is tested without a disk.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelvor {

struct Fat32Run {
  std::uint32_t first;
  std::uint32_t last;
};

// The entry of a cluster; nullopt when it cannot be read.
using Fat32EntryReader = std::function<std::optional<std::uint32_t>(std::uint32_t cluster)>;

// The whole FAT is read in runs of consecutive entries, at most this many a run.
inline constexpr std::uint32_t kFat32RunEntries = 65536;
// Reads the entries of clusters first .. first + count - 1 into `into`;
// returns how many were read from the first on (fewer where the FAT cannot
// be read).
using Fat32EntryRunReader = std::function<std::uint32_t(std::uint32_t first, std::uint32_t count, std::uint32_t* into)>;

// The runs of the chain from `start` on a volume of `clusterCount` clusters
// (numbered 2 .. clusterCount + 1). The chain ends at an end-of-chain entry
// (0x0FFFFFF8 and above), a free entry, an entry that cannot be read, and a
// link outside the clusters (a bad mark among them), and where the chain is
// found to turn back on itself (so that a loop of two clusters does not make
// a run a step); the cluster reached last is listed. A start outside the
// clusters gives no run.
std::vector<Fat32Run> WalkFat32Chain(std::uint32_t start, std::uint32_t clusterCount, const Fat32EntryReader& entryOf);

// The first cluster (2 .. clusterCount + 1) whose entry, less its top four
// bits, links to `cluster`; 0 when none does or the FAT cannot be read up to
// one that does. The FAT is read once, in order, in runs.
std::uint32_t FindFat32Predecessor(std::uint32_t cluster, std::uint32_t clusterCount,
                                   const Fat32EntryRunReader& readRun);

}  // namespace kelvor
