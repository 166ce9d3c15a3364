// The partition decoding of the media map over any disk, as its pure steps:
// the input is the disk's sectors (the last one zero-filled when short);
// sector 0 decoded as an MBR, then the chain of EBRs or the GUID partition
// table behind a protective MBR, each sector given to its step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "os2/media/partition_table.h"

namespace {

using os2::media::Partition;

void CheckOnDisk(const Partition& partition, std::uint64_t diskSectors) {
  if (partition.sectors == 0 || partition.firstSector + partition.sectors > diskSectors) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSector = 512;
  if (size == 0) return 0;
  std::vector<std::uint8_t> disk(data, data + size);
  disk.resize((size + kSector - 1) / kSector * kSector, 0);
  const std::uint64_t sectors = disk.size() / kSector;
  auto sectorAt = [&disk](std::uint64_t number) { return disk.data() + number * kSector; };

  const os2::media::MasterRecord master = os2::media::DecodeMasterRecord(sectorAt(0), sectors);
  if (master.kind == os2::media::MasterRecord::Kind::None && (!master.primaries.empty() || master.extended)) {
    __builtin_trap();
  }
  for (const Partition& partition : master.primaries) CheckOnDisk(partition, sectors);
  if (master.kind == os2::media::MasterRecord::Kind::ProtectiveMbr && sectors > 1) {
    const std::optional<os2::media::GptEntries> table = os2::media::DecodeGptHeader(sectorAt(1), sectors);
    if (table) {
      if (table->count > 256 || table->entryBytes < 128 || table->firstSector >= sectors) __builtin_trap();
      for (std::uint32_t index = 0; index < table->count; ++index) {
        const std::uint64_t at = table->firstSector * kSector + std::uint64_t{index} * table->entryBytes;
        if (at + table->entryBytes > disk.size()) break;
        if (std::optional<Partition> partition = os2::media::DecodeGptEntry(disk.data() + at, sectors,
                                                                            static_cast<int>(index))) {
          CheckOnDisk(*partition, sectors);
        }
      }
    }
  }
  if (!master.extended) return 0;
  if (master.extended->base >= master.extended->end || master.extended->end > sectors) __builtin_trap();
  std::set<std::uint64_t> visited;
  std::uint64_t at = master.extended->base;
  for (int place = 0; place < 256 && visited.insert(at).second; ++place) {
    const os2::media::ExtendedStep step = os2::media::DecodeExtendedRecord(sectorAt(at), at, *master.extended, sectors,
                                                                           place);
    if (step.logical) {
      CheckOnDisk(*step.logical, sectors);
      if (step.logical->firstSector + step.logical->sectors > master.extended->end) __builtin_trap();
    }
    if (!step.next) break;
    // The next record lies inside the extended partition, and so on the disk.
    if (*step.next < master.extended->base || *step.next >= master.extended->end) __builtin_trap();
    at = *step.next;
  }
  return 0;
}
