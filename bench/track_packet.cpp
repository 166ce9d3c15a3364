/*
 * Fills the sector table once and rewrites only the header for each target, so one buffer serves
 * every request.
 */
#include "track_packet.h"

#include <cstring>

#include "bench_media.h"

namespace bench {

OneSectorPacket::OneSectorPacket() : bytes_(TRACKLAYOUT_HEADER_SIZE + sizeof(TRACKLAYOUTENTRY) * kDiskSectorsPerTrack) {
  for (unsigned k = 0; k < kDiskSectorsPerTrack; ++k) {
    const TRACKLAYOUTENTRY entry = {static_cast<USHORT>(k + 1), static_cast<USHORT>(kSectorBytes)};
    std::memcpy(bytes_.data() + TRACKLAYOUT_HEADER_SIZE + sizeof entry * k, &entry, sizeof entry);
  }
}

void OneSectorPacket::Aim(std::uint32_t sector) {
  const std::uint32_t track = sector / kDiskSectorsPerTrack;
  TRACKLAYOUT header = {};
  header.bCommand = 0;
  header.usHead = static_cast<USHORT>(track % kDiskHeads);
  header.usCylinder = static_cast<USHORT>(track / kDiskHeads);
  // This is a zero-based index into the table, whose numbers start at 1: index 0 picks sector 1.
  header.usFirstSector = static_cast<USHORT>(sector % kDiskSectorsPerTrack);
  header.cSectors = 1;
  // Copies just the header's bytes, leaving the table behind them intact.
  std::memcpy(bytes_.data(), &header, TRACKLAYOUT_HEADER_SIZE);
}

}  // namespace bench
