/*
 * Turns a chain in the FAT copy into runs of neighbouring clusters and formats them as text.
 * WalkClusterRuns follows the links and closes a run where the next cluster does not follow on,
 * and the line functions turn each run into a cluster or sector range. Nothing here touches the
 * disk or the screen, except through the visitor a caller passes in.
 */
#include "fat/cluster_listing_walk.h"

#include <cstdio>

namespace kelvor {

namespace {

// The entry of a cluster lies wholly inside the copy.
bool EntryInCopy(const FatVolumeInfo& volume, USHORT cluster) {
  // FAT12 packs an entry into one and a half bytes: cluster 5 starts at byte 5 + 2 = 7, while
  // FAT16 puts it at 10. Either kind touches two bytes, so the second must be inside too.
  const std::size_t at = IsFat16(volume) ? 2 * std::size_t{cluster} : std::size_t{cluster} + cluster / 2;
  return volume.loaded && at + 1 < volume.copy.size();
}

}  // namespace

bool ListableStartCluster(USHORT start, ULONG clusterCount) { return start >= 2 && start < clusterCount; }

std::vector<ClusterRun> WalkClusterRuns(const FatVolumeInfo& volume, USHORT start, void (*visit)(USHORT, void*),
                                        void* context) {
  std::vector<ClusterRun> runs;
  const bool fat16 = IsFat16(volume);
  const ULONG limit = volume.allocation.cUnit;
  USHORT cur = start;
  USHORT prev = start;
  USHORT runStart = start;
  bool stopped = false;
  // The limit also ends a chain that loops, which would otherwise never reach an end mark.
  for (ULONG step = 0; step < limit; ++step) {
    prev = cur;
    if (visit != nullptr) visit(prev, context);
    cur = ReadFatEntry(volume, prev);
    // A link to a cluster whose entry lies past the copy ends the chain too:
    // such a cluster is not on the volume.
    if (IsEndOfChain(cur, fat16) || cur == 0 || !EntryInCopy(volume, cur)) {
      stopped = true;
      break;
    }
    // A chain 5, 6, 9 closes the run 5 to 6 here and starts a new one at 9.
    if (cur != static_cast<USHORT>(prev + 1)) {
      runs.push_back({runStart, prev});
      runStart = cur;
    }
  }
  if (limit == 0) return runs;
  if (stopped || cur != static_cast<USHORT>(prev + 1)) runs.push_back({runStart, prev});
  return runs;
}

std::string ClusterRunLine(const ClusterRun& run) {
  char line[32];
  if (run.first == run.last) {
    std::snprintf(line, sizeof line, "%u", static_cast<unsigned>(run.first));
  } else {
    std::snprintf(line, sizeof line, "%u  -  %u", static_cast<unsigned>(run.first), static_cast<unsigned>(run.last));
  }
  return line;
}

std::string SectorRunLine(const BIOSPARAMETERBLOCK& bpb, const ClusterRun& run) {
  char line[40];
  const ULONG first = ClusterToSector(bpb, run.first);
  // The range ends with the last sector of the last cluster: if that cluster starts at 100 and has
  // 4 sectors, the end is 103.
  const ULONG last = static_cast<ULONG>(ClusterToSector(bpb, run.last) + bpb.bSectorsPerCluster - 1u);
  std::snprintf(line, sizeof line, "%lu  -  %lu", static_cast<unsigned long>(first), static_cast<unsigned long>(last));
  return line;
}

std::string SectorSeparatorLine() { return "\x19 Sectors \x19"; }

}  // namespace kelvor
