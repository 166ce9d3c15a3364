#include "os2/media/track_transfer.h"

#include <cstdint>

#include "os2/internal/little_endian.h"
#include "os2/media/medium.h"

namespace os2::media {

namespace {

struct SectorTransfer {
  std::uint64_t regionByte;
  std::uint32_t size;
};

APIRET Transfer(const TrackRegion& region, bool write, std::uint64_t regionByte, std::uint8_t* bytes,
                std::size_t length) {
  return write ? region.medium->Write(region.firstByte + regionByte, bytes, length, region.lock, region.via)
               : region.medium->Read(region.firstByte + regionByte, bytes, length);
}

// Where the table entry's sector lies in the region; false when it lies
// outside the region or the track. The track's first sector is below 2^32
// (16-bit cylinders, heads x sectors per track below 2^16) and a size below
// 2^16, so the byte offset cannot overflow.
bool LocateSector(const TrackRegion& region, std::uint64_t trackStart, const std::uint8_t* entry,
                  SectorTransfer& sector) {
  const std::uint32_t number = Le16(entry);
  const std::uint32_t size = Le16(entry + 2);
  if (number == 0 || number > region.geometry.sectorsPerTrack) return false;
  const std::uint64_t numberingByte = (trackStart + number - 1) * size;
  if (numberingByte < region.originBytes) return false;
  const std::uint64_t regionByte = numberingByte - region.originBytes;
  if (regionByte >= region.bytes || size > region.bytes - regionByte) return false;
  sector = {regionByte, size};
  return true;
}

// A table whose entries name consecutive sector numbers of one size, as a
// whole track in order does: its sectors follow one another on the medium,
// and checking its first and last entries checks them all. False for any
// other table, and for one that asks more than the data holds (the check of
// every entry then gives the answer).
bool IsPlainRun(const TrackRegion& region, std::uint64_t trackStart, const std::uint8_t* table, std::uint32_t first,
                std::uint32_t end, ULONG dataMax, SectorTransfer& start, std::uint64_t& bytes) {
  const std::uint8_t* entry = table + 4 * first;
  const std::uint32_t number = Le16(entry);
  const std::uint32_t size = Le16(entry + 2);
  const std::uint32_t count = end - first;
  if (size == 0 || std::uint64_t{count} * size > dataMax) return false;
  // An entry is its number in the low half of a 32-bit word, its size in the high half.
  for (std::uint32_t i = 1; i < count; ++i) {
    if (Le32(entry + 4 * i) != ((number + i) | size << 16)) return false;
  }
  SectorTransfer last{};
  if (!LocateSector(region, trackStart, entry, start) ||
      !LocateSector(region, trackStart, entry + 4 * (count - 1), last)) {
    return false;
  }
  bytes = std::uint64_t{count} * size;
  return true;
}

// The entries [first, end) one by one, into the data from `done` on: the
// sectors before a failing one are transferred and its answer is the answer.
APIRET TransferEach(const TrackRegion& region, bool write, std::uint64_t trackStart, const std::uint8_t* table,
                    std::uint32_t first, std::uint32_t end, std::uint8_t* bytes, std::uint64_t& done) {
  for (std::uint32_t index = first; index < end; ++index) {
    SectorTransfer sector{};
    LocateSector(region, trackStart, table + 4 * index, sector);
    if (APIRET result = Transfer(region, write, sector.regionByte, bytes + done, sector.size); result != NO_ERROR) {
      return result;
    }
    done += sector.size;
  }
  return NO_ERROR;
}

// The entries [first, end), all checked, a run of consecutive sectors at a
// time: one transfer for each run, and one by one only within a run that
// fails.
APIRET TransferRuns(const TrackRegion& region, bool write, std::uint64_t trackStart, const std::uint8_t* table,
                    std::uint32_t first, std::uint32_t end, std::uint8_t* bytes, std::uint64_t& done) {
  std::uint32_t runFirst = first;
  while (runFirst < end) {
    SectorTransfer start{};
    LocateSector(region, trackStart, table + 4 * runFirst, start);
    std::uint64_t runBytes = start.size;
    std::uint32_t runEnd = runFirst + 1;
    for (SectorTransfer next{}; runEnd < end; ++runEnd) {
      LocateSector(region, trackStart, table + 4 * runEnd, next);
      if (next.regionByte != start.regionByte + runBytes) break;
      runBytes += next.size;
    }
    if (Transfer(region, write, start.regionByte, bytes + done, runBytes) == NO_ERROR) {
      done += runBytes;
    } else if (APIRET result = TransferEach(region, write, trackStart, table, runFirst, runEnd, bytes, done);
               result != NO_ERROR) {
      return result;
    }
    runFirst = runEnd;
  }
  return NO_ERROR;
}

}  // namespace

APIRET TransferTrack(const TrackRegion& region, bool write, const void* parameters, ULONG parametersLength,
                     void* data, ULONG dataMax, PULONG dataLength) {
  if (dataLength != nullptr) *dataLength = 0;
  if (parameters == nullptr || parametersLength < TRACKLAYOUT_HEADER_SIZE) return ERROR_INVALID_PARAMETER;
  // The packet is read as bytes: the caller's buffer need not be aligned.
  const auto* packet = static_cast<const std::uint8_t*>(parameters);
  const std::uint32_t head = Le16(packet + 1);
  const std::uint32_t cylinder = Le16(packet + 3);
  const std::uint32_t firstIndex = Le16(packet + 5);
  const std::uint32_t count = Le16(packet + 7);
  const std::uint32_t tableEntries = (parametersLength - TRACKLAYOUT_HEADER_SIZE) / 4;
  if (std::uint64_t{firstIndex} + count > tableEntries) return ERROR_INVALID_PARAMETER;
  if (count == 0) return NO_ERROR;
  if (data == nullptr) return ERROR_INVALID_PARAMETER;

  const Geometry& geometry = region.geometry;
  // A geometry beyond the rule would let the caller's 16-bit arithmetic name
  // one sector and reach another: nothing is transferred with it.
  // (A volume's cylinder count does not bound the packet: its tracks are
  // numbered from the start of its disk.)
  if (geometry.heads == 0 || geometry.sectorsPerTrack == 0 || geometry.TrackSectors() > 65535 ||
      geometry.cylinders > 65535 || head >= geometry.heads) {
    return ERROR_SECTOR_NOT_FOUND;
  }
  const std::uint64_t trackStart = (std::uint64_t{cylinder} * geometry.heads + head) * geometry.sectorsPerTrack;
  const std::uint8_t* table = packet + TRACKLAYOUT_HEADER_SIZE;
  const std::uint32_t end = firstIndex + count;
  // Every entry is checked before anything is transferred; meanwhile it is
  // seen whether all the sectors follow one another, as a whole track's do.
  std::uint64_t totalBytes = 0;
  SectorTransfer first{};
  const bool plainRun = IsPlainRun(region, trackStart, table, firstIndex, end, dataMax, first, totalBytes);
  bool oneRun = true;
  for (std::uint32_t index = plainRun ? end : firstIndex; index < end; ++index) {
    const std::uint8_t* entry = table + 4 * index;
    const std::uint32_t size = Le16(entry + 2);
    if (size == 0) return ERROR_INVALID_PARAMETER;
    SectorTransfer sector{};
    if (totalBytes + size > dataMax) return ERROR_INVALID_PARAMETER;
    if (!LocateSector(region, trackStart, entry, sector)) return ERROR_SECTOR_NOT_FOUND;
    if (index == firstIndex) {
      first = sector;
    } else if (sector.regionByte != first.regionByte + totalBytes) {
      oneRun = false;
    }
    totalBytes += size;
  }

  auto* bytes = static_cast<std::uint8_t*>(data);
  std::uint64_t done = 0;
  APIRET result = NO_ERROR;
  if (!oneRun) {
    result = TransferRuns(region, write, trackStart, table, firstIndex, end, bytes, done);
  } else if (Transfer(region, write, first.regionByte, bytes, totalBytes) == NO_ERROR) {
    done = totalBytes;
  } else {
    result = TransferEach(region, write, trackStart, table, firstIndex, end, bytes, done);
  }
  if (dataLength != nullptr) *dataLength = static_cast<ULONG>(done);
  return result;
}

}  // namespace os2::media
