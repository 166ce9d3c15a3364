// The walk over the FAT of the FAT32 volume being edited that gives its map's
// cells. The FAT is read once, in order, in runs through a handle of its own.
// A large FAT is walked on a worker thread while a progress window names the
// clusters read so far; its "~Stop" (or Escape) ends the walk after the run
// being read.
#pragma once

#include <optional>

#include "core/fat32_map_cells.h"

namespace kelvor {

// The volumes with more clusters than this are walked with the progress
// window (a FAT of more than 1 MiB); smaller ones at once.
inline constexpr std::uint32_t kFat32MapWindowClusters = 4 * kFat32RunEntries;

// The cells of the map over a rows x columns grid; nullopt when the walk was
// stopped, or could not start (after the report).
std::optional<Fat32Map> WalkFat32Map(unsigned rows, unsigned columns);

}  // namespace kelvor
