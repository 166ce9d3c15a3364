// The cluster listing: the runs of a file's FAT chain in a modal dialog, as
// clusters and (on "~Sectors") as sector ranges, marking each cluster of the
// chain on the empty map behind it.
#pragma once

#include "os2.h"

namespace kelvor {

// Opens the listing for `name` (shown in the name line and the title) from
// the first cluster `startCluster`, modal, owned by the desktop; returns when
// it is closed. A first cluster below 2 or not below the cluster count gives
// the cluster value message and no listing. volumeSector is not changed.
// Callers draw the empty map first (DrawEmptyMap) so the marks are seen.
void ShowClusterListing(const char* name, USHORT startCluster);

// The main window's "~Map" (Ctrl+M), its button enabled: the empty map, then
// the listing of the directory entry selected in the active buffer.
void ListSelectedEntry();

}  // namespace kelvor
