#include "os2/media/track_transfer.h"

#include <cstdint>

#include "os2/media/medium.h"
#include "os2/media/track_packet.h"

namespace os2::media {

namespace {

APIRET Transfer(const TrackRegion& region, bool write, std::uint64_t regionByte, std::uint8_t* bytes,
                std::size_t length) {
  return write ? region.medium->Write(region.firstByte + regionByte, bytes, length, region.lock, region.via)
               : region.medium->Read(region.firstByte + regionByte, bytes, length);
}

// The planned sectors, a run of consecutive sectors at a time: one transfer
// for each run, and one by one only within a run that fails, where the
// sectors before the failing one are transferred and its answer is the
// answer.
APIRET TransferPlan(const TrackRegion& region, bool write, const TrackPlan& plan, std::uint8_t* bytes,
                    std::uint64_t& done) {
  for (const TrackRun& run : plan.runs) {
    if (Transfer(region, write, run.regionByte, bytes + done, run.bytes) == NO_ERROR) {
      done += run.bytes;
      continue;
    }
    for (std::uint32_t index = run.first; index < run.end; ++index) {
      const TrackSector& sector = plan.sectors[index];
      if (APIRET result = Transfer(region, write, sector.regionByte, bytes + done, sector.size); result != NO_ERROR) {
        return result;
      }
      done += sector.size;
    }
  }
  return NO_ERROR;
}

}  // namespace

APIRET TransferTrack(const TrackRegion& region, bool write, const void* parameters, ULONG parametersLength,
                     void* data, ULONG dataMax, PULONG dataLength) {
  if (dataLength != nullptr) *dataLength = 0;
  // The packet is read as bytes: the caller's buffer need not be aligned.
  TrackPacketHeader header;
  if (APIRET result = DecodeTrackPacketHeader(static_cast<const std::uint8_t*>(parameters), parametersLength, header);
      result != NO_ERROR) {
    return result;
  }
  if (header.count == 0) return NO_ERROR;
  if (data == nullptr) return ERROR_INVALID_PARAMETER;
  TrackPlan plan;
  if (APIRET result = PlanTrackTransfer(header, {region.geometry, region.originBytes, region.bytes}, dataMax, plan);
      result != NO_ERROR) {
    return result;
  }
  std::uint64_t done = 0;
  const APIRET result = TransferPlan(region, write, plan, static_cast<std::uint8_t*>(data), done);
  if (dataLength != nullptr) *dataLength = static_cast<ULONG>(done);
  return result;
}

}  // namespace os2::media
