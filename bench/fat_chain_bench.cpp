// The FAT arithmetic on a copy of the largest FAT16 that is held (65524
// clusters): following a chain entry by entry, and the linear scan for a
// cluster's predecessor, which the previous-sector and previous-cluster
// steps run once per move.
#include <benchmark/benchmark.h>

#include "core/fat_volume.h"

namespace {

constexpr ULONG kClusters = 65524;

// One chain through every cluster: 2 -> 3 -> ... -> last, then the end.
kelvor::FatVolumeInfo OneLongChain() {
  kelvor::FatVolumeInfo volume;
  volume.allocation.cUnit = kClusters;
  kelvor::MakeFatCopy(volume, 2 * (kClusters + 2));
  for (ULONG n = 2; n < kClusters + 2; ++n) {
    const ULONG next = n + 1 < kClusters + 2 ? n + 1 : 0xFFFF;
    volume.copy[2 * n] = static_cast<unsigned char>(next);
    volume.copy[2 * n + 1] = static_cast<unsigned char>(next >> 8);
  }
  return volume;
}

void FollowTheWholeChain(benchmark::State& state) {
  const kelvor::FatVolumeInfo volume = OneLongChain();
  for (auto _ : state) {
    ULONG links = 0;
    for (USHORT c = 2; !kelvor::IsEndOfChain(c, true); c = kelvor::ReadFatEntry(volume, c)) ++links;
    benchmark::DoNotOptimize(links);
  }
}
BENCHMARK(FollowTheWholeChain);

// The worst case: the predecessor of the chain's last cluster is found at
// the end of the scan.
void FindThePredecessorOfTheLastCluster(benchmark::State& state) {
  const kelvor::FatVolumeInfo volume = OneLongChain();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvor::FindPreviousCluster(volume, static_cast<USHORT>(kClusters)));
  }
}
BENCHMARK(FindThePredecessorOfTheLastCluster);

}  // namespace
