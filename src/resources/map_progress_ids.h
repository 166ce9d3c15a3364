// Resource numbers of the progress window of a FAT32 volume's map (6126).
#pragma once

namespace kelvor {

// The window: the line of the clusters read so far, and "~Stop" (2).
inline constexpr unsigned short IDD_MAP_PROGRESS = 6126;
inline constexpr unsigned short ID_MAP_PROGRESS_LINE = 6127;

}  // namespace kelvor
