// The volume map in the main text window: Map > Drive X, the empty map behind
// the cluster listing and its marks, the switch into and out of map display,
// and the volume information panel.
#pragma once

#include "os2.h"

namespace kelvor {

// Map > Drive X (letter index 0-25): a map shown before is left first; the
// current drive is remembered for the return, the letter becomes the drive,
// and for A and B the drive survey runs again (scope "A" or "B"). Then
// MapDrive.
void MapDriveCommand(unsigned index);

// The map of the drive in driveSpec: map display, the survey of the volume,
// a fresh FAT copy and then the full map (a FAT volume) or the HPFS dates and
// notice 48 (any other), with the information panel in both cases. A volume
// that cannot be opened or whose FAT is too large leaves the map display.
void MapDrive();

// The full map over the window's visible grid: of the FAT copy, or of a
// FAT32 volume's FAT read through its walk. False when that walk was stopped
// (the map has been left then).
bool DrawVolumeMap();
// The map of free cells behind the cluster listing: remembers the drive, the
// mode and volumeSector for LeaveMap.
void DrawEmptyMap();
// Marks the cell of a cluster as used on the map drawn last. A cluster that
// lies beyond the volume or the grid is not marked.
void MarkMapCluster(ULONG cluster);
// Marks the cells of clusters first .. last (a run of a chain) as used.
void MarkMapClusterRun(ULONG first, ULONG last);

// Off: hides the cursor, saves the ten buttons' states, disables the File,
// Select, Edit, Zap, Options and View menus and hides the eleven buttons.
// On: the reverse, with the return bar hidden and mapShown cleared.
void SetMapDisplay(bool on);

// The panel of mapTextLines.
void ShowVolumeInformation();

// The map read another sector into the active buffer (the HPFS dates): a
// return to the volume being edited reads its sector again. Cleared by
// reading it.
bool TakeMapBufferReplaced();
void NoteMapBufferReplaced();

}  // namespace kelvor
