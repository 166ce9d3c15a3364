// The search itself, on a worker thread: the target's sectors (or a file's
// 512-byte units) are read in runs, a track of a disk or 128 units of a
// volume or a file at a time, from the bound onward or back to the start, and
// fed to a StreamSearch. A run that cannot be read is read again unit by unit;
// the units that still fail are skipped, counted, and end any match across
// them. The worker makes no window-system call: the window thread shows its
// progress, and reports what went wrong once it has ended.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "find/byte_pattern.h"
#include "os2.h"

namespace kelvor {

enum class SearchTargetKind : unsigned char { Disk, Volume, File };

struct SearchRecord {
  // Set by the window thread before the worker starts.
  SearchTargetKind kind = SearchTargetKind::Disk;
  char diskSpec[3] = {0, 0, 0};  // a disk: "1:" ... "4:"
  USHORT heads = 0;              // a disk: its geometry
  USHORT sectorsPerTrack = 0;
  HFILE handle = NULLHANDLE;      // a volume's DASD handle or the file's, opened and closed by the window thread
  BIOSPARAMETERBLOCK bpb = {};    // a volume: where its sectors are
  ULONG unitSize = 512;           // bytes a sector (a file: 512)
  std::uint64_t units = 0;        // sectors of the target (a file: its 512-byte units)
  std::uint64_t targetBytes = 0;  // bytes of the target
  std::uint64_t bound = 0;        // the first start taken forward, the last one backward
  bool backward = false;
  BytePattern pattern;

  // Written by the window thread, read by the worker once a run.
  std::atomic<bool> stopRequested{false};
  // Written by the worker.
  std::atomic<std::uint64_t> unitReached{0};
  std::atomic<bool> finished{false};
  // Read by the window thread once the worker has ended.
  std::optional<std::uint64_t> match;  // the byte where the match starts
  ULONG skippedUnits = 0;
  APIRET failure = NO_ERROR;  // the disk handle could not be had
};

// Runs the search of `record` on this thread, to its end or its stop.
void RunSearch(SearchRecord& record);

// Starts a worker thread that runs RunSearch(record).
APIRET StartSearchWorker(SearchRecord& record, TID& thread);

}  // namespace kelvor
