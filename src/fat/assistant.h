// The directory-entry assistant: a companion window, owned by the desktop,
// that shows the selected 32-byte entry of the current volume sector field
// by field, writes the changed entry back with the sector, and walks the
// directory (entries, sectors, root, parent, the selected entry).
//
// The assistant and the main window share the active buffer, volumeSector,
// entryIndex and directorySectorCount of the editor state.
#pragma once

#include "core/fat_volume.h"
#include "os2.h"

namespace kelvor {

// The "~Assist" command (its button is enabled): focuses the open assistant
// (a beep while a message box is up), or opens it and returns when it closes.
void OpenAssistant();

// Closes the assistant from outside, when it is open.
void CloseAssistant();

// The form from the entry at entryIndex of the active buffer, and the
// attribute work byte.
void LoadEntryFields(HWND dialog);
// The form into that entry. False, with the range message shown and the
// entry unchanged, when a numeric field holds no number or one that does not
// fit its bits.
bool StoreEntryFields(HWND dialog);

// The first cluster of the chain that holds `cluster`, walked back with
// FindPreviousCluster. False when the walk does not end within the volume's
// cluster count: the chain loops.
bool WalkToChainStart(const FatVolumeInfo& volume, USHORT cluster, USHORT& first);

}  // namespace kelvor
