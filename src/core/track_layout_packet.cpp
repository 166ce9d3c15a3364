/*
 * Releases a packet's bytes and clears the other fields; a second call deletes null.
 */
#include "core/track_layout_packet.h"

namespace kelvor {

void FreeTrackLayout(TrackLayoutPacket& packet) {
  delete[] packet.bytes;
  packet.bytes = nullptr;
  packet.entries = 0;
  packet.origin = 0;
  packet.sector = 0;
  packet.trackPlace = false;
}

}  // namespace kelvor
