// The track-layout packet decoded for any geometry, region and data length:
// a plan places every sector where its table entry names it, inside the
// region and within the data, and its runs join exactly the sectors that
// follow one another. Input: heads, sectors per track, cylinders (2 bytes
// each), the numbering's origin and the region's length in sectors (4 bytes
// each), the data length (3 bytes), then the packet.
#include <cstddef>
#include <cstdint>

#include "os2.h"
#include "os2/media/track_packet.h"

namespace {

constexpr std::size_t kHeader = 17;

std::uint32_t Bytes(const std::uint8_t* p, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  os2::media::TrackNumbering numbering;
  numbering.geometry = {Bytes(data + 4, 2), Bytes(data, 2), Bytes(data + 2, 2)};
  numbering.originBytes = std::uint64_t{Bytes(data + 6, 4)} * 512;
  numbering.regionBytes = std::uint64_t{Bytes(data + 10, 4)} * 512;
  const std::uint64_t dataMax = Bytes(data + 14, 3);
  const std::uint8_t* packet = data + kHeader;
  const std::size_t length = size - kHeader;

  os2::media::TrackPacketHeader header;
  if (os2::media::DecodeTrackPacketHeader(packet, length, header) != NO_ERROR) {
    if (length >= TRACKLAYOUT_HEADER_SIZE &&
        header.firstIndex + std::uint64_t{header.count} <= (length - TRACKLAYOUT_HEADER_SIZE) / 4) {
      __builtin_trap();  // refused a packet whose table holds its entries
    }
    return 0;
  }
  if ((header.firstIndex + std::uint64_t{header.count}) * 4 + TRACKLAYOUT_HEADER_SIZE > length) __builtin_trap();
  os2::media::TrackPlan plan;
  if (os2::media::PlanTrackTransfer(header, numbering, dataMax, plan) != NO_ERROR) {
    if (!plan.sectors.empty() || !plan.runs.empty()) __builtin_trap();  // a refusal plans nothing
    return 0;
  }
  if (plan.sectors.size() != header.count) __builtin_trap();
  const os2::media::Geometry& geometry = numbering.geometry;
  const std::uint64_t trackStart =
      header.count == 0 ? 0 : (std::uint64_t{header.cylinder} * geometry.heads + header.head) * geometry.sectorsPerTrack;
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const std::uint8_t* entry = header.table + 4 * (header.firstIndex + i);
    const std::uint32_t number = Bytes(entry, 2);
    const std::uint32_t sectorSize = Bytes(entry + 2, 2);
    const os2::media::TrackSector& sector = plan.sectors[i];
    if (number == 0 || number > geometry.sectorsPerTrack || sectorSize == 0) __builtin_trap();
    if (sector.size != sectorSize) __builtin_trap();
    if (sector.regionByte + numbering.originBytes != (trackStart + number - 1) * sectorSize) __builtin_trap();
    if (sector.regionByte + sector.size > numbering.regionBytes) __builtin_trap();  // inside the region
    total += sector.size;
  }
  if (total != plan.totalBytes || total > dataMax) __builtin_trap();  // within the data
  std::uint32_t next = 0;
  for (const os2::media::TrackRun& run : plan.runs) {
    if (run.first != next || run.end <= run.first || run.end > plan.sectors.size()) __builtin_trap();
    if (plan.sectors[run.first].regionByte != run.regionByte) __builtin_trap();
    std::uint64_t bytes = 0;
    for (std::uint32_t i = run.first; i < run.end; ++i) {
      if (plan.sectors[i].regionByte != run.regionByte + bytes) __builtin_trap();  // one after another
      bytes += plan.sectors[i].size;
    }
    if (bytes != run.bytes) __builtin_trap();
    // A run ends where the next sector does not follow it.
    if (run.end < plan.sectors.size() && plan.sectors[run.end].regionByte == run.regionByte + run.bytes) {
      __builtin_trap();
    }
    next = run.end;
  }
  if (next != plan.sectors.size()) __builtin_trap();
  return 0;
}
