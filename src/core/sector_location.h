// Where an absolute sector lies on a disk of a given geometry.
#pragma once

#include "os2.h"

namespace kelvor {

// Where a sector lies on a disk of the given geometry.
struct TrackPosition {
  USHORT cylinder;
  USHORT head;
  USHORT firstSector;  // 0-based position in the track; the medium's number is one more
};

// Splits an absolute sector: cylinder = S / (H x T); r = S mod (H x T);
// head = r / T; first sector = r mod T. False, with nothing computed, when
// heads or sectors per track is 0, or when the cylinder does not fit in the
// 16 bits of a track packet: such a sector has no track place, and a packet
// with a cut cylinder would name another sector.
bool LocateSector(ULONG sector, USHORT heads, USHORT sectorsPerTrack, TrackPosition& position);

// The cylinders that hold sectors of a medium of `totalSectors`: no more
// than the geometry's, and none past the last sector (a partial last one
// counts). 0 without heads or sectors per track.
USHORT CylindersHolding(ULONG totalSectors, USHORT heads, USHORT sectorsPerTrack, USHORT cylinders);

}  // namespace kelvor
