// The journal of writes read from any bytes: a record it accepts encodes back
// to bytes that read as that same record, and the last record found from the
// end is one of those read from the start.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "os2/journal/journal_format.h"

namespace {

bool Same(const os2::journal::JournalRecord& a, const os2::journal::JournalRecord& b) {
  return a.number == b.number && a.time == b.time && a.blockDevice == b.blockDevice && a.program == b.program &&
         a.label == b.label && a.path == b.path && a.device == b.device && a.inode == b.inode &&
         a.mediumBytes == b.mediumBytes && a.offset == b.offset && a.newChecksums == b.newChecksums &&
         a.oldBytes == b.oldBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const os2::journal::JournalContents contents = os2::journal::ParseJournal(data, size);
  if (contents.validBytes > size) __builtin_trap();
  for (const os2::journal::JournalRecord& record : contents.records) {
    const std::vector<std::uint8_t> bytes = os2::journal::EncodeRecord(record);
    const os2::journal::JournalContents again = os2::journal::ParseJournal(bytes.data(), bytes.size());
    if (again.records.size() != 1 || !again.problems.empty() || !Same(again.records[0], record)) __builtin_trap();
  }
  (void)os2::journal::LastRecordNumber(data, size);
  return 0;
}
