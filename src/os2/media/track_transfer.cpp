/*
 * Carries out the sector transfers of a track packet in two passes. The first decodes the packet
 * and checks each table entry against the buffer, the track and the region, noting where its
 * sector lies; the second moves the bytes through the region's medium in table order. As nothing
 * moves until the last entry has passed, a bad packet leaves medium and buffer untouched, while a
 * read or write that fails midway keeps what was done before it.
 */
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

}  // namespace

APIRET TransferTrack(const TrackRegion& region, bool write, const void* parameters, ULONG parametersLength,
                     void* data, ULONG dataMax, PULONG dataLength) {
  if (dataLength != nullptr) *dataLength = 0;
  if (parameters == nullptr || parametersLength < TRACKLAYOUT_HEADER_SIZE) return ERROR_INVALID_PARAMETER;
  // The packet is read as bytes: the caller's buffer need not be aligned.
  const auto* packet = static_cast<const std::uint8_t*>(parameters);
  // The 16-bit fields start at offset 1, after a byte that is not looked at here.
  const std::uint32_t head = Le16(packet + 1);
  const std::uint32_t cylinder = Le16(packet + 3);
  const std::uint32_t firstIndex = Le16(packet + 5);
  const std::uint32_t count = Le16(packet + 7);
  const std::uint32_t tableEntries = (parametersLength - TRACKLAYOUT_HEADER_SIZE) / 4;
  // The table may be longer than the selection but not shorter: first index 2 with count 3 needs 5
  // entries.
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
  // With 2 heads and 18 sectors per track, cylinder 1, head 1 starts at (1 x 2 + 1) x 18 = 54; its
  // sector number 1 of 512 bytes is byte 27648 of the numbering.
  const std::uint64_t trackStart = (std::uint64_t{cylinder} * geometry.heads + head) * geometry.sectorsPerTrack;
  std::vector<SectorTransfer> sectors;
  sectors.reserve(count);
  std::uint64_t totalBytes = 0;
  for (std::uint32_t index = firstIndex; index < firstIndex + count; ++index) {
    const std::uint8_t* entry = packet + TRACKLAYOUT_HEADER_SIZE + 4 * index;
    const std::uint32_t number = Le16(entry);
    const std::uint32_t size = Le16(entry + 2);
    if (size == 0) return ERROR_INVALID_PARAMETER;
    totalBytes += size;
    if (totalBytes > dataMax) return ERROR_INVALID_PARAMETER;
    if (number == 0 || number > geometry.sectorsPerTrack) return ERROR_SECTOR_NOT_FOUND;
    const std::uint64_t sectorNumber = trackStart + number - 1;
    // Keeps the product below from wrapping; size is not zero here, so the division is defined.
    if (sectorNumber > UINT64_MAX / size) return ERROR_SECTOR_NOT_FOUND;
    const std::uint64_t numberingByte = sectorNumber * size;
    if (numberingByte < region.originBytes) return ERROR_SECTOR_NOT_FOUND;
    const std::uint64_t regionByte = numberingByte - region.originBytes;
    // Compared by subtraction, so that no sum can overflow near the end of the region.
    if (regionByte >= region.bytes || size > region.bytes - regionByte) return ERROR_SECTOR_NOT_FOUND;
    sectors.push_back({regionByte, size});
  }

  auto* bytes = static_cast<std::uint8_t*>(data);
  std::uint64_t done = 0;
  for (const SectorTransfer& sector : sectors) {
    APIRET result = write ? region.medium->Write(region.firstByte + sector.regionByte, bytes + done, sector.size,
                                                 region.lock, region.via)
                          : region.medium->Read(region.firstByte + sector.regionByte, bytes + done, sector.size);
    if (result != NO_ERROR) {
      // The count covers whole sectors before the failing one.
      if (dataLength != nullptr) *dataLength = static_cast<ULONG>(done);
      return result;
    }
    done += sector.size;
  }
  if (dataLength != nullptr) *dataLength = static_cast<ULONG>(done);
  return NO_ERROR;
}

}  // namespace os2::media
