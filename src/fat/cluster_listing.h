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
// On FAT32 the chain's 28-bit entries are read through the cache.
void ShowClusterListing(const char* name, ULONG startCluster);

// The empty map of the current drive (DrawEmptyMap), then the listing; the
// map stays on the screen afterwards until it is left, and volumeSector is as
// it was. The directory-entry assistant's "~Map" calls this with the name and
// first cluster of the entry it edits.
void MapAndListClusters(const char* name, ULONG startCluster);

// The main window's "~Map" (Ctrl+M), its button enabled: MapAndListClusters
// for the directory entry selected in the active buffer (its 8 name bytes,
// ".", its 3 extension bytes; its first cluster from bytes 26-27, and 20-21
// on FAT32).
void ListSelectedEntry();

}  // namespace kelvor
