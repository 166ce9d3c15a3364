#include "os2/media/track_packet.h"

#include "os2/internal/little_endian.h"

namespace os2::media {

namespace {

// Where the table entry's sector lies in the region; false when it lies
// outside the region or the track. The track's first sector is below 2^32
// (16-bit cylinders, heads x sectors per track below 2^16) and a size below
// 2^16, so the byte offset cannot overflow.
bool LocateSector(const TrackNumbering& numbering, std::uint64_t trackStart, const std::uint8_t* entry,
                  TrackSector& sector) {
  const std::uint32_t number = Le16(entry);
  const std::uint32_t size = Le16(entry + 2);
  if (number == 0 || number > numbering.geometry.sectorsPerTrack) return false;
  const std::uint64_t numberingByte = (trackStart + number - 1) * size;
  if (numberingByte < numbering.originBytes) return false;
  const std::uint64_t regionByte = numberingByte - numbering.originBytes;
  if (regionByte >= numbering.regionBytes || size > numbering.regionBytes - regionByte) return false;
  sector = {regionByte, size};
  return true;
}

// A table whose entries name consecutive sector numbers of one size, as a
// whole track in order does: its sectors follow one another on the medium,
// and checking its first and last entries checks them all. False for any
// other table, and for one that asks more than the data holds (the check of
// every entry then gives the answer).
bool PlanPlainRun(const TrackPacketHeader& header, const TrackNumbering& numbering, std::uint64_t trackStart,
                  std::uint64_t dataMax, TrackPlan& plan) {
  const std::uint8_t* entry = header.table + 4 * header.firstIndex;
  const std::uint32_t number = Le16(entry);
  const std::uint32_t size = Le16(entry + 2);
  const std::uint32_t count = header.count;
  if (size == 0 || std::uint64_t{count} * size > dataMax) return false;
  // An entry is its number in the low half of a 32-bit word, its size in the high half.
  for (std::uint32_t i = 1; i < count; ++i) {
    if (Le32(entry + 4 * i) != ((number + i) | size << 16)) return false;
  }
  TrackSector start{}, last{};
  if (!LocateSector(numbering, trackStart, entry, start) ||
      !LocateSector(numbering, trackStart, entry + 4 * (count - 1), last)) {
    return false;
  }
  plan.sectors.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) plan.sectors[i] = {start.regionByte + std::uint64_t{i} * size, size};
  plan.totalBytes = std::uint64_t{count} * size;
  plan.runs.push_back({0, count, start.regionByte, plan.totalBytes});
  return true;
}

}  // namespace

APIRET DecodeTrackPacketHeader(const std::uint8_t* packet, std::size_t length, TrackPacketHeader& header) {
  if (packet == nullptr || length < TRACKLAYOUT_HEADER_SIZE) return ERROR_INVALID_PARAMETER;
  header.head = Le16(packet + 1);
  header.cylinder = Le16(packet + 3);
  header.firstIndex = Le16(packet + 5);
  header.count = Le16(packet + 7);
  header.table = packet + TRACKLAYOUT_HEADER_SIZE;
  const std::uint64_t tableEntries = (length - TRACKLAYOUT_HEADER_SIZE) / 4;
  if (std::uint64_t{header.firstIndex} + header.count > tableEntries) return ERROR_INVALID_PARAMETER;
  return NO_ERROR;
}

APIRET PlanTrackTransfer(const TrackPacketHeader& header, const TrackNumbering& numbering, std::uint64_t dataMax,
                         TrackPlan& plan) {
  plan = TrackPlan{};
  if (header.count == 0) return NO_ERROR;
  const Geometry& geometry = numbering.geometry;
  // A geometry beyond the rule would let the caller's 16-bit arithmetic name
  // one sector and reach another: nothing is transferred with it.
  // (A volume's cylinder count does not bound the packet: its tracks are
  // numbered from the start of its disk.)
  if (geometry.heads == 0 || geometry.sectorsPerTrack == 0 || geometry.TrackSectors() > 65535 ||
      geometry.cylinders > 65535 || header.head >= geometry.heads) {
    return ERROR_SECTOR_NOT_FOUND;
  }
  const std::uint64_t trackStart =
      (std::uint64_t{header.cylinder} * geometry.heads + header.head) * geometry.sectorsPerTrack;
  if (PlanPlainRun(header, numbering, trackStart, dataMax, plan)) return NO_ERROR;

  plan.sectors.reserve(header.count);
  const std::uint32_t end = header.firstIndex + header.count;
  for (std::uint32_t index = header.firstIndex; index < end; ++index) {
    const std::uint8_t* entry = header.table + 4 * index;
    const std::uint32_t size = Le16(entry + 2);
    if (size == 0 || plan.totalBytes + size > dataMax) {
      plan = TrackPlan{};
      return ERROR_INVALID_PARAMETER;
    }
    TrackSector sector{};
    if (!LocateSector(numbering, trackStart, entry, sector)) {
      plan = TrackPlan{};
      return ERROR_SECTOR_NOT_FOUND;
    }
    // A sector that starts where the run so far ends continues it.
    const std::uint32_t at = static_cast<std::uint32_t>(plan.sectors.size());
    if (!plan.runs.empty() && sector.regionByte == plan.runs.back().regionByte + plan.runs.back().bytes) {
      plan.runs.back().end = at + 1;
      plan.runs.back().bytes += size;
    } else {
      plan.runs.push_back({at, at + 1, sector.regionByte, size});
    }
    plan.sectors.push_back(sector);
    plan.totalBytes += size;
  }
  return NO_ERROR;
}

}  // namespace os2::media
