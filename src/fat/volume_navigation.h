// Moving within a logical volume: sector steps (whole and half sectors),
// the cluster chain, the directory entries of a sector, the root directory,
// the selected entry and the landmarks, and Edit > Volume > Drive X itself.
//
// Every move ends by reading volumeSector (OpenVolume). The cluster, entry,
// root, select and landmark commands do not ask about unsaved changes.
#pragma once

#include "os2.h"

namespace kelvor {

// Edit > Volume > Drive X: the letter is in driveSpec.
void EditVolume();

// The plain steps of Volume mode (Page Down / Page Up; NxtSec / PrvSec
// outside a directory). The caller has asked about unsaved changes.
void VolumeNextSector();
void VolumePreviousSector();

// The FAT commands of the navigation buttons.
void ChainNextSector();
void ChainPreviousSector();
void NextCluster();
void PreviousCluster();
void NextEntry();
void PreviousEntry();
void GoRootDirectory();
void OpenSelectedEntry();

// The Select menu landmarks in Volume mode: partition boot sector, 1st and
// 2nd FAT, root directory, a relative sector and a cluster (the last two
// through the value-entry dialog).
void GoLandmark(USHORT command);

// Select > absolute ~Cylinder... and ~Head... in Volume mode (value entry
// kinds 5 and 2): the cylinder counts from the volume start, the head on the
// whole disk; afterwards the plain-sector buttons and a read.
void VolumeCylinderEntry();
void VolumeHeadEntry();
// A plain move to a sector of the volume (disk-absolute): the plain-sector
// buttons, then the read. The caller has asked about unsaved changes.
void GoVolumeSector(ULONG sector);

}  // namespace kelvor
