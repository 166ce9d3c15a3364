// The partition-record decode of the partition table viewer: any bytes as a
// chain of boot records (512 bytes each, the last one possibly short), each
// decoded, named and formatted for its dialog, and followed by its extended
// link as the viewer follows it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "partition/partition_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t records = (size + kelvor::kBootRecordSize - 1) / kelvor::kBootRecordSize;
  std::uint32_t base = 0;
  std::uint32_t sector = 0;
  bool fromMaster = true;
  // The viewer stops at a record without the signature or link; a chain that
  // loops is cut after as many steps as there are records.
  for (std::size_t step = 0; step < records; ++step) {
    const std::size_t index = sector % records;
    const unsigned char* record = data + index * kelvor::kBootRecordSize;
    const std::size_t length =
        size - index * kelvor::kBootRecordSize < kelvor::kBootRecordSize ? size - index * kelvor::kBootRecordSize
                                                                          : kelvor::kBootRecordSize;
    const bool signed_ = kelvor::HasBootSignature(record, length);
    for (unsigned i = 0; i < kelvor::kPartitionRecordCount; ++i) {
      const kelvor::PartitionEntry entry = kelvor::BootRecordEntry(record, length, i);
      char fields[kelvor::kEntryFieldCount][kelvor::kEntryFieldRoom];
      std::memset(fields, 0x7F, sizeof fields);
      kelvor::FormatEntryFields(entry, fields);
      for (const auto& field : fields) {
        if (std::memchr(field, '\0', sizeof field) == nullptr) __builtin_trap();
      }
      const char* name = kelvor::SystemIndicatorName(entry.systemIndicator);
      if (name == nullptr) __builtin_trap();
    }
    const int link = kelvor::FindExtendedLink(record, length);
    if (!signed_ || link < 0) break;
    if (link > 3) __builtin_trap();
    const kelvor::PartitionEntry entry = kelvor::BootRecordEntry(record, length, static_cast<unsigned>(link));
    if (!kelvor::NextExtendedSector(fromMaster, entry.firstSector, base, sector)) break;
    fromMaster = false;
  }
  return 0;
}
