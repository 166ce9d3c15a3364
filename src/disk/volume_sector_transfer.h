// One sector of a logical volume moved through its DASD handle.
//
// A sector that has a track place (its cylinder fits the packet's 16 bits,
// and its size is one a packet carries) is moved by the track packet, in
// whole sectors of the volume's own size; when that fails, or when it has
// no such place, by a positioned read or write on the handle, which starts
// at the volume's first sector. Never part of a sector at another offset.
#pragma once

#include "os2.h"
#include "disk/track_layout.h"

namespace kelvor {

// A failed step, for the caller to report at the step's location code.
using StepReport = void (*)(APIRET rc, USHORT location);

// Positions the handle at a disk-absolute sector of the volume:
// (sector - hidden) x bytes per sector from its start.
APIRET PositionAtSector(HFILE handle, const BIOSPARAMETERBLOCK& bpb, ULONG sector);

// How many bytes a positioned transfer moves: the sector, never more than
// the buffer holds (its first 1024 bytes for larger sectors).
ULONG PositionedLength(const BIOSPARAMETERBLOCK& bpb);

// Reads disk-absolute `sector` into `buffer` (kTransferDataLength bytes)
// with `packet`, a packet of the volume's sectors per track: its header and
// table are set here, and its trackPlace tells how the sector was reached.
// The positioned steps report their failures (676, 677); the result is the
// final code, ERROR_READ_FAULT for a short read. The caller has checked
// that the volume has heads, sectors per track and a sector size.
APIRET ReadVolumeSector(HFILE handle, const BIOSPARAMETERBLOCK& bpb, ULONG sector, unsigned char* buffer,
                        TrackLayoutPacket& packet, StepReport report);

// Writes `buffer` to the sector `packet` was read from, as it was read: by
// the packet when it holds the sector's track place (then by position if
// that fails), else by position under the drive's lock. Each failed step is
// reported (527-531). True when the whole sector was written; a sector size
// no packet carries is never written (false, nothing reported).
bool WriteVolumeSector(HFILE handle, const BIOSPARAMETERBLOCK& bpb, const TrackLayoutPacket& packet,
                       const unsigned char* buffer, StepReport report);

}  // namespace kelvor
