// The partition walk of the media map over any disk: the MBR's entries, the
// chain of EBRs, a GUID partition table behind a protective MBR.
#include <cstddef>
#include <cstdint>

#include "memory_medium.h"
#include "os2/media/partition_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryMedium disk(data, size);
  if (disk.get() == nullptr) return 0;
  for (const os2::media::Partition& partition : os2::media::ReadPartitions(*disk.get())) {
    // Every partition the walk gives lies on the disk.
    if (partition.firstSector + partition.sectors > disk.get()->Sectors()) __builtin_trap();
    (void)os2::media::IsRecognisedPartitionType(partition.type);
  }
  return 0;
}
