#include "core/fat32_chain.h"

#include <algorithm>

#include "core/fat_entry.h"

namespace kelvor {

std::vector<Fat32Run> WalkFat32Chain(std::uint32_t start, std::uint32_t clusterCount, const Fat32EntryReader& entryOf) {
  std::vector<Fat32Run> runs;
  const std::uint64_t end = std::uint64_t{clusterCount} + 2;
  if (start < 2 || start >= end) return runs;
  Fat32Run run{start, start};
  std::uint32_t current = start;
  // Brent's loop finding: `mark` is a cluster of the chain, moved to the
  // current one whenever the steps since it reach a power of two; meeting it
  // again means the chain turns back on itself.
  std::uint32_t mark = start;
  std::uint64_t power = 1;
  std::uint64_t sinceMark = 0;
  for (std::uint32_t step = 0; step < clusterCount; ++step) {
    const std::optional<std::uint32_t> entry = entryOf(current);
    if (!entry) break;
    const std::uint32_t next = *entry & kFat32EntryMask;
    if (IsFat32EndOfChain(next) || next < 2 || next >= end || next == mark) break;
    if (++sinceMark == power) {
      mark = next;
      power *= 2;
      sinceMark = 0;
    }
    if (next == current + 1) {
      run.last = next;
    } else {
      runs.push_back(run);
      run = {next, next};
    }
    current = next;
  }
  runs.push_back(run);
  return runs;
}

std::uint32_t FindFat32Predecessor(std::uint32_t cluster, std::uint32_t clusterCount,
                                   const Fat32EntryRunReader& readRun) {
  if (!readRun) return 0;
  std::vector<std::uint32_t> run(std::min(clusterCount, kFat32RunEntries));
  for (std::uint32_t done = 0; done < clusterCount;) {
    const std::uint32_t wanted = std::min(clusterCount - done, kFat32RunEntries);
    const std::uint32_t got = std::min(readRun(2 + done, wanted, run.data()), wanted);
    for (std::uint32_t i = 0; i < got; ++i) {
      if ((run[i] & kFat32EntryMask) == cluster) return 2 + done + i;
    }
    if (got < wanted) return 0;
    done += got;
  }
  return 0;
}

}  // namespace kelvor
