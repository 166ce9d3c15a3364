// The track-layout packet decoded, apart from any transfer: its header, and
// where on a region each sector of its table lies.
//
// The header selects a track (head, cylinder) and, by 0-based index into the
// packet's table, its first sector and the number of sectors; each table
// entry gives the 1-based sector number within the track and the sector's
// size s. With H heads and T sectors per track the entry names sector
// k = (cylinder x H + head) x T + number - 1, the bytes [k x s, (k + 1) x s)
// of the numbering; the numbering's `originBytes` is the region's first byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "os2.h"
#include "os2/media/geometry.h"

namespace os2::media {

struct TrackPacketHeader {
  std::uint32_t head = 0;
  std::uint32_t cylinder = 0;
  std::uint32_t firstIndex = 0;  // into the table
  std::uint32_t count = 0;       // of sectors
  const std::uint8_t* table = nullptr;  // within the packet's bytes, 4 per entry
};

// The header of a packet of `length` bytes: ERROR_INVALID_PARAMETER (87)
// when it is shorter than the header, or its table does not hold the
// entries the header names.
APIRET DecodeTrackPacketHeader(const std::uint8_t* packet, std::size_t length, TrackPacketHeader& header);

// How the packet's sectors are numbered on the region they are moved to.
struct TrackNumbering {
  Geometry geometry;             // heads and sectors per track
  std::uint64_t originBytes = 0;  // where the numbering starts, before the region
  std::uint64_t regionBytes = 0;  // the region's length; sectors beyond it are not found
};

struct TrackSector {
  std::uint64_t regionByte = 0;  // where it starts in the region
  std::uint32_t size = 0;
};

// Sectors [first, end) of the plan that follow one another in the region:
// one transfer of `bytes` bytes at `regionByte`.
struct TrackRun {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  std::uint64_t regionByte = 0;
  std::uint64_t bytes = 0;
};

struct TrackPlan {
  std::vector<TrackSector> sectors;  // in table order, their data one after another
  std::vector<TrackRun> runs;        // covering the sectors in order
  std::uint64_t totalBytes = 0;
};

// Where every sector the header names lies. Every entry is checked before
// anything is transferred: ERROR_SECTOR_NOT_FOUND (27) for a geometry beyond
// the rule (no heads or sectors, heads x sectors per track above 65535, more
// than 65535 cylinders), a head beyond the geometry, or a sector outside the
// region or the track; ERROR_INVALID_PARAMETER (87) for a sector of size 0 or
// sectors that need more than `dataMax` bytes. The first failing entry in
// table order gives the answer.
APIRET PlanTrackTransfer(const TrackPacketHeader& header, const TrackNumbering& numbering, std::uint64_t dataMax,
                         TrackPlan& plan);

}  // namespace os2::media
