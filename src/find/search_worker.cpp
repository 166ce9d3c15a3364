#include "find/search_worker.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/editor_state.h"
#include "core/sector_location.h"
#include "disk/track_layout.h"
#include "disk/volume_sector_transfer.h"
#include "disk/worker_progress.h"
#include "find/byte_search.h"

namespace kelvor {
namespace {

// Units a run of a volume or a file: 64 KiB of 512-byte sectors.
constexpr std::uint64_t kRunUnits = 128;

// Moves a handle to a byte of its file or volume: DosSetFilePtr takes a
// signed 32-bit distance, so larger offsets go in steps.
APIRET SeekTo(HFILE handle, std::uint64_t offset) {
  constexpr std::uint64_t kStep = 0x40000000;
  ULONG actual = 0;
  std::uint64_t step = std::min(offset, kStep);
  APIRET rc = DosSetFilePtr(handle, static_cast<LONG>(step), FILE_BEGIN, &actual);
  offset -= step;
  while (rc == NO_ERROR && offset > 0) {
    step = std::min(offset, kStep);
    rc = DosSetFilePtr(handle, static_cast<LONG>(step), FILE_CURRENT, &actual);
    offset -= step;
  }
  return rc;
}

class TargetReader {
 public:
  explicit TargetReader(SearchRecord& record) : record_(record) {}
  ~TargetReader() {
    if (diskHandleOpen_) DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &diskHandle_, sizeof diskHandle_);
    FreeTrackLayout(packet_);
  }

  APIRET Open() {
    if (record_.kind != SearchTargetKind::Disk) return NO_ERROR;
    if (record_.heads == 0 || record_.sectorsPerTrack == 0) return ERROR_SECTOR_NOT_FOUND;
    packet_ = BuildTrackLayout(record_.sectorsPerTrack, 512);
    if (packet_.bytes == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    const APIRET rc = DosPhysicalDisk(INFO_GETIOCTLHANDLE, &diskHandle_, sizeof diskHandle_, record_.diskSpec,
                                      sizeof record_.diskSpec);
    diskHandleOpen_ = rc == NO_ERROR;
    return rc;
  }

  // The most units a run from `unit` may hold: no more than the buffer, and
  // on a disk no further than the end of its track.
  std::uint64_t RunFrom(std::uint64_t unit) const {
    std::uint64_t run = kRunUnits;
    if (record_.kind == SearchTargetKind::Disk)
      run = std::min<std::uint64_t>(run, record_.sectorsPerTrack - unit % record_.sectorsPerTrack);
    return std::min(run, record_.units - unit);
  }
  // The first unit of the longest run that ends just before `end`.
  std::uint64_t RunBefore(std::uint64_t end) const {
    std::uint64_t run = kRunUnits;
    if (record_.kind == SearchTargetKind::Disk)
      run = std::min<std::uint64_t>(run, (end - 1) % record_.sectorsPerTrack + 1);
    return end - std::min(run, end);
  }

  // Reads `count` units from `unit` into `buffer`; `bytes` tells how many
  // bytes came (fewer only at the end of a file).
  APIRET Read(std::uint64_t unit, std::uint64_t count, unsigned char* buffer, ULONG& bytes) {
    const ULONG length = static_cast<ULONG>(count * record_.unitSize);
    bytes = 0;
    switch (record_.kind) {
      case SearchTargetKind::Disk: {
        TrackPosition position = {};
        if (unit > 0xFFFFFFFFu ||
            !LocateSector(static_cast<ULONG>(unit), record_.heads, record_.sectorsPerTrack, position)) {
          return ERROR_SECTOR_NOT_FOUND;
        }
        SetTrackLayoutHeader(packet_, 0, position, static_cast<USHORT>(count));
        ULONG parameterLength = TrackLayoutLength(packet_);
        ULONG dataLength = length;
        const APIRET rc = DosDevIOCtl(diskHandle_, IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet_.bytes,
                                      TrackLayoutLength(packet_), &parameterLength, buffer, length, &dataLength);
        if (rc == NO_ERROR) bytes = length;
        return rc;
      }
      case SearchTargetKind::Volume: {
        if (unit + record_.bpb.cHiddenSectors > 0xFFFFFFFFu) return ERROR_SECTOR_NOT_FOUND;
        APIRET rc = PositionAtSector(record_.handle, record_.bpb,
                                     static_cast<ULONG>(unit + record_.bpb.cHiddenSectors));
        if (rc == NO_ERROR) rc = DosRead(record_.handle, buffer, length, &bytes);
        if (rc == NO_ERROR && bytes != length) rc = ERROR_READ_FAULT;
        return rc;
      }
      case SearchTargetKind::File: {
        APIRET rc = SeekTo(record_.handle, unit * record_.unitSize);
        if (rc == NO_ERROR) rc = DosRead(record_.handle, buffer, length, &bytes);
        if (rc == NO_ERROR && bytes == 0) rc = ERROR_READ_FAULT;
        return rc;
      }
    }
    return ERROR_INVALID_FUNCTION;
  }

 private:
  SearchRecord& record_;
  TrackLayoutPacket packet_;
  USHORT diskHandle_ = 0;
  bool diskHandleOpen_ = false;
};

// Reads the run [unit, unit + count) and feeds it; a run that fails is read
// unit by unit, in the order of the search, and each unit that fails is
// skipped. True when a match was met.
bool SearchRun(SearchRecord& record, TargetReader& reader, StreamSearch& search, std::vector<unsigned char>& buffer,
               std::uint64_t unit, std::uint64_t count) {
  ULONG bytes = 0;
  auto feed = [&](std::uint64_t first, ULONG length) {
    record.match = search.Feed(buffer.data(), length, first * record.unitSize);
    return record.match.has_value();
  };
  if (reader.Read(unit, count, buffer.data(), bytes) == NO_ERROR) return feed(unit, bytes);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t one = record.backward ? unit + count - 1 - i : unit + i;
    if (reader.Read(one, 1, buffer.data(), bytes) != NO_ERROR) {
      ++record.skippedUnits;
      search.Break();
      continue;
    }
    if (feed(one, bytes)) return true;
  }
  return false;
}

void APIENTRY SearchWorker(ULONG) {
  auto* record = static_cast<SearchRecord*>(editor.handedSearch);
  RunSearch(*record);
}

}  // namespace

void RunSearch(SearchRecord& record) {
  TargetReader reader(record);
  record.failure = reader.Open();
  const std::uint64_t length = record.pattern.keys.size();
  if (record.failure == NO_ERROR && length != 0 && record.units != 0 && record.unitSize != 0) {
    StreamSearch search(record.pattern, record.backward, record.bound);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(kRunUnits * record.unitSize));
    if (!record.backward) {
      for (std::uint64_t unit = record.bound / record.unitSize; unit < record.units;) {
        if (record.stopRequested.load()) break;
        record.unitReached.store(unit);
        const std::uint64_t count = reader.RunFrom(unit);
        if (SearchRun(record, reader, search, buffer, unit, count)) break;
        unit += count;
      }
    } else {
      // A match that starts at the bound ends in the unit of its last byte.
      std::uint64_t end = std::min(record.units, (record.bound + length - 1) / record.unitSize + 1);
      while (end > 0) {
        if (record.stopRequested.load()) break;
        const std::uint64_t first = reader.RunBefore(end);
        record.unitReached.store(end - 1);
        if (SearchRun(record, reader, search, buffer, first, end - first)) break;
        end = first;
      }
    }
  }
  record.finished.store(true);
}

APIRET StartSearchWorker(SearchRecord& record, TID& thread) {
  editor.handedSearch = &record;
  return StartWorkerThread(thread, SearchWorker, 0);
}

}  // namespace kelvor
