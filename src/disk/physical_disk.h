// Physical disks 0-3 as raw sectors: the count, the geometry, reading the
// current sector into the active buffer and writing the buffer back.
//
// An IOCtl handle is requested at the start of each operation and released at
// its end; no handle is kept between commands.
#pragma once

#include "os2.h"

namespace kelvor {

// Enables View > Disk Format > Disk n and Edit > Disk > Disk n for the disks
// the system reports, and disables the others (a fifth disk is never offered).
void CountPhysicalDisks();

// The common entry for every use of a physical disk: reads the geometry of
// diskSpec, clamps diskSector below the total, and by mode writes the four
// geometry lines (Idle), reads the sector (Disk0-Disk3, PartitionView) or
// nothing (Busy and the others). The caller sets diskSpec and mode first.
void ShowPhysicalDisk();

// The sectors of a disk from its device parameters: cylinders x heads x
// sectors per track, or the total the device reports when that is smaller
// (a partial last cylinder).
ULONG DiskTotalSectors(const DEVICEPARAMETERBLOCK& device);

// Reads diskSector into the active buffer through a new transfer packet while
// the handle is open. Only ShowPhysicalDisk calls it.
void ReadPhysicalSector(USHORT handle);

// An IOCtl handle for the disk of diskSpec, and its release.
APIRET RequestDiskHandle(USHORT& handle);
APIRET ReleaseDiskHandle(USHORT handle);

// The redraw after a transfer (editor.redrawSectorView, when set).
void RedrawAfterTransfer();
// After a sector was written back: the buffer is clean, the write commands
// are off, and the sector is shown again from its top.
void ShowSectorWritten();

}  // namespace kelvor
