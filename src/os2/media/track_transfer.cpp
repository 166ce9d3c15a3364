#include "os2/media/track_transfer.h"

#include <cstring>
#include <vector>

#include "os2/media/little_endian.h"
#include "os2/media/medium.h"

namespace os2::media {

namespace {

struct SectorTransfer {
  std::uint64_t regionByte;
  std::uint32_t size;
};

// A run of table entries whose sectors follow one another on the medium:
// transferred with one call, to and from consecutive bytes of the data.
struct Run {
  std::uint32_t firstIndex;
  std::uint32_t count;
  std::uint64_t regionByte;
  std::uint64_t bytes;
};

APIRET Transfer(const TrackRegion& region, bool write, std::uint64_t regionByte, std::uint8_t* bytes,
                std::size_t length) {
  return write ? region.medium->Write(region.firstByte + regionByte, bytes, length, region.lock, region.via)
               : region.medium->Read(region.firstByte + regionByte, bytes, length);
}

// Where the table entry's sector lies in the region; false when it lies
// outside the region or the track.
bool LocateSector(const TrackRegion& region, std::uint64_t trackStart, const std::uint8_t* entry,
                  SectorTransfer& sector) {
  const std::uint32_t number = Le16(entry);
  const std::uint32_t size = Le16(entry + 2);
  if (number == 0 || number > region.geometry.sectorsPerTrack) return false;
  const std::uint64_t sectorNumber = trackStart + number - 1;
  if (sectorNumber > UINT64_MAX / size) return false;
  const std::uint64_t numberingByte = sectorNumber * size;
  if (numberingByte < region.originBytes) return false;
  const std::uint64_t regionByte = numberingByte - region.originBytes;
  if (regionByte >= region.bytes || size > region.bytes - regionByte) return false;
  sector = {regionByte, size};
  return true;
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
  // Every entry is checked before anything is transferred. A whole track in
  // order is one run; entries out of order make more.
  std::vector<Run> runs;
  std::uint64_t totalBytes = 0;
  for (std::uint32_t index = firstIndex; index < firstIndex + count; ++index) {
    const std::uint8_t* entry = table + 4 * index;
    const std::uint32_t size = Le16(entry + 2);
    if (size == 0) return ERROR_INVALID_PARAMETER;
    totalBytes += size;
    if (totalBytes > dataMax) return ERROR_INVALID_PARAMETER;
    SectorTransfer sector{};
    if (!LocateSector(region, trackStart, entry, sector)) return ERROR_SECTOR_NOT_FOUND;
    if (!runs.empty() && runs.back().regionByte + runs.back().bytes == sector.regionByte) {
      runs.back().count += 1;
      runs.back().bytes += sector.size;
    } else {
      runs.push_back({index, 1, sector.regionByte, sector.size});
    }
  }

  auto* bytes = static_cast<std::uint8_t*>(data);
  std::uint64_t done = 0;
  for (const Run& run : runs) {
    if (Transfer(region, write, run.regionByte, bytes + done, run.bytes) == NO_ERROR) {
      done += run.bytes;
      continue;
    }
    // The run failed somewhere: sector by sector, the ones before the
    // failing sector are transferred and its answer is the answer.
    for (std::uint32_t index = run.firstIndex; index < run.firstIndex + run.count; ++index) {
      SectorTransfer sector{};
      LocateSector(region, trackStart, table + 4 * index, sector);
      const APIRET result = Transfer(region, write, sector.regionByte, bytes + done, sector.size);
      if (result != NO_ERROR) {
        if (dataLength != nullptr) *dataLength = static_cast<ULONG>(done);
        return result;
      }
      done += sector.size;
    }
  }
  if (dataLength != nullptr) *dataLength = static_cast<ULONG>(done);
  return NO_ERROR;
}

}  // namespace os2::media
