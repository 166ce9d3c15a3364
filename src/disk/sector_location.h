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

// Splits an absolute sector: cylinder = S / (H x T), kept as 16 bits;
// r = (S mod (H x T)) mod 65536; head = r / T; first sector = r mod T.
// False, with nothing computed, when heads or sectors per track is 0.
bool LocateSector(ULONG sector, USHORT heads, USHORT sectorsPerTrack, TrackPosition& position);

}  // namespace kelvor
