// The track-layout packet as the editor keeps it: its bytes (see
// disk/track_layout.h for their layout) and where the sector read through it
// came from.
#pragma once

#include "os2.h"

namespace kelvor {

struct TrackLayoutPacket {
  unsigned char* bytes = nullptr;  // the TRACKLAYOUT; null when there is none
  USHORT entries = 0;              // table entries the packet holds
  // Where the sector read with the packet came from: the unit digit ("1"-"4")
  // of a physical disk or the letter ("A"-"Z") of a logical drive; 0 for a
  // packet through which nothing was read. The head, cylinder and sector of
  // the header only mean a place on that medium.
  char origin = 0;
  // The sector read: diskSector for a disk, volumeSector for a drive.
  ULONG sector = 0;
  // The header names the sector's track place. False for a sector read by
  // the positioned read because it has none (its cylinder does not fit the
  // header, or its size is not one a packet carries): it is written back the
  // same way, never through the header.
  bool trackPlace = false;
};

// Frees the bytes; the packet is empty again (no bytes, entries or origin).
void FreeTrackLayout(TrackLayoutPacket& packet);

}  // namespace kelvor
