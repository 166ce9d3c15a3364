// The partition-table viewer: View > Partitions shows the four primary
// entries of a disk's master boot record, View > Extended Partitions walks
// the chain of extended boot records one link per "~Next Partition". Both
// only read; nothing is written to any disk.
#pragma once

#include "os2.h"

namespace kelvor {

// The two View commands: the title, PartitionView mode while the modal
// dialog runs, then Idle and a clear text window. True when the dialog ran
// (the caller repaints the client).
bool ShowPartitionDialog();
bool ShowExtendedDialog();

// Fill the dialogs for disk 0-3 (reading through the physical-disk access).
void ShowMasterBootRecord(HWND dialog, unsigned disk);
void ShowNextExtendedRecord(HWND dialog, unsigned disk);

// Reads sector `sector` of disk 0-3 into the active buffer, as the dialogs
// read (PartitionView: not shown, failures not reported). Its bytes, or
// nullptr when the sector is not on the disk or could not be read.
const unsigned char* ReadPartitionSector(unsigned disk, ULONG sector);

}  // namespace kelvor
