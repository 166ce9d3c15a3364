// The sector transfers of a track-layout packet (DSK_READTRACK/WRITETRACK and
// the physical-disk equivalents): the packet decoded (track_packet.h), then
// its sectors read or written.
#pragma once

#include <cstdint>
#include <string>

#include "os2.h"
#include "os2/media/geometry.h"

namespace os2::media {

class Medium;
class MediumLock;

struct TrackRegion {
  Medium* medium = nullptr;
  std::uint64_t firstByte = 0;  // where the region starts on the medium
  std::uint64_t bytes = 0;      // the region's length; sectors beyond it are not found
  Geometry geometry;            // heads and sectors per track that decode the packet
  std::uint64_t originBytes = 0;
  const MediumLock* lock = nullptr;  // held by the handle that transfers
  const std::string* via = nullptr;  // what the journal names as written (default: the medium)
};

// A geometry whose heads x sectors per track exceed 65535 (or with no heads,
// no sectors, more than 65535 cylinders) transfers nothing (27). Answers 87 for a malformed packet or a data buffer shorter than the
// sectors, 27 (nothing transferred) when a sector lies outside the region or
// the track, 23 for an unreadable sector (the sectors before it are
// transferred), 19 on read-only media, 108 where a file system is in use.
// *dataLength receives the bytes transferred.
APIRET TransferTrack(const TrackRegion& region, bool write, const void* parameters, ULONG parametersLength,
                     void* data, ULONG dataMax, PULONG dataLength);

}  // namespace os2::media
