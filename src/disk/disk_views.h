// The views of a physical disk and paging one sector at a time.
//
// Edit > Disk > Disk n shows the disk's current sector for editing
// (ShowPhysicalEdit); View > Disk Format > Disk n shows its geometry
// (ShowDiskFormat). Page Down and Page Up, and the NxtSec and PrvSec buttons
// outside a directory, step by the mode: sectors of a physical disk here,
// sectors of a volume and elements of a file in their own parts
// (fat/sector_steps.h steps by mode).
#pragma once

#include "os2.h"

namespace kelvor {

// The question whether unsaved changes may be dropped (message 4 with the
// "unsaved changes" string); true for Yes. It changes nothing.
bool AskDropUnsaved();

// Asked before every plain step while the active buffer holds unsaved
// changes. Yes drops them (the buffer is marked clean, the write commands are
// disabled, the text window is cleared and scrolled home) and the step goes
// on: true. No cancels the step: false. Without changes nothing is asked.
bool ConfirmDiscard();

// The next or previous sector of a physical disk (the other half of the
// sector first, in half-sector display), after the unsaved-changes question.
// At the first or last sector of the disk: a beep, no move, no read.
void PhysicalNextSector();
void PhysicalPreviousSector();

// Shows diskSector of the disk named by diskSpec's digit for editing: title,
// Select entries, buttons, then the read and the redraw. The caller sets mode
// (Disk0-Disk3) and the digit first.
void ShowPhysicalEdit();

// Shows the geometry of physical disk `disk` (0-3) in Idle mode; in
// PartitionView it reads diskSector into the active buffer without showing it.
void ShowDiskFormat(unsigned disk);

}  // namespace kelvor
