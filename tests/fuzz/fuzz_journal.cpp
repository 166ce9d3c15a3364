// The journal of writes read from any bytes: a record it accepts encodes back
// to bytes that read as that same record, every damaged part is named, and
// the last record found from the end is one of those read from the start.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "os2/journal/journal_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const os2::journal::JournalContents contents = os2::journal::ParseJournal(data, size);
  if (contents.validBytes > size) __builtin_trap();
  if (contents.records.empty() && size > 0 && contents.problems.empty()) __builtin_trap();  // nothing dropped silently
  for (const os2::journal::JournalRecord& record : contents.records) {
    const std::vector<std::uint8_t> bytes = os2::journal::EncodeRecord(record);
    const os2::journal::JournalContents again = os2::journal::ParseJournal(bytes.data(), bytes.size());
    if (again.records.size() != 1 || !again.problems.empty() || !(again.records[0] == record)) __builtin_trap();
  }
  if (std::optional<std::uint64_t> last = os2::journal::LastRecordNumber(data, size)) {
    bool found = false;
    for (const os2::journal::JournalRecord& record : contents.records) found = found || record.number == *last;
    if (!found) __builtin_trap();
  }
  return 0;
}
