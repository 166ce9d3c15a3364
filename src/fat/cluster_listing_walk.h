// The walk of the cluster listing over the FAT copy: a chain from its first
// cluster, cut into runs of consecutive clusters, and the lines that show
// the runs as clusters or as sectors. Works on the copy's bytes only.
#pragma once

#include <string>
#include <vector>

#include "core/fat_volume.h"
#include "os2.h"

namespace kelvor {

// Clusters first ... last, consecutive.
struct ClusterRun {
  USHORT first;
  USHORT last;
};

// A first cluster the listing can follow: 2 or more and below the count.
bool ListableStartCluster(USHORT start, ULONG clusterCount);

// Follows the chain from `start`, at most one step per cluster of the volume.
// Each cluster visited is passed to `visit` (when given) before its entry is
// read. The chain ends at an end-of-chain entry (of the copy's width), at a
// free entry (0), and at a link to a cluster whose entry lies past the copy
// (that cluster is not listed); the run read so far is then listed. A walk cut by the step limit lists its last
// run only when the last step was not contiguous.
std::vector<ClusterRun> WalkClusterRuns(const FatVolumeInfo& volume, USHORT start, void (*visit)(USHORT, void*) = nullptr,
                                        void* context = nullptr);

// "12  -  19", or "40" for a run of one cluster.
std::string ClusterRunLine(const ClusterRun& run);
// "first sector  -  last sector" of a run, for one-cluster runs too.
std::string SectorRunLine(const BIOSPARAMETERBLOCK& bpb, const ClusterRun& run);
// The separator before the sector lines: 0x19, " Sectors ", 0x19.
std::string SectorSeparatorLine();

}  // namespace kelvor
