// The GPT decoder of the GPT view: any bytes as the primary header (512
// bytes), the backup header (512 bytes) and the entry array (the rest), each
// possibly short, decoded, checked and formatted for every field, entry and
// fault, as the view shows them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "partition/gpt_fields.h"
#include "partition/gpt_table.h"

namespace {

void ExpectTerminated(const char* text, std::size_t room) {
  if (std::memchr(text, '\0', room) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  const std::size_t headerLength = size < kGptSectorSize ? size : kGptSectorSize;
  const std::size_t backupLength = size - headerLength < kGptSectorSize ? size - headerLength : kGptSectorSize;
  GptSectors sectors = {};
  sectors.header = data;
  sectors.headerLength = headerLength;
  sectors.backup = data + headerLength;
  sectors.backupLength = backupLength;
  sectors.entries = data + headerLength + backupLength;
  sectors.entriesLength = size - headerLength - backupLength;
  const GptHeader primary = DecodeGptHeader(data, headerLength);
  // An even input has its backup at the disk's end; an odd one lies on a
  // disk whose end is beyond 32-bit sector numbers.
  sectors.diskSectors = size % 2 == 0 ? primary.backupLba + 1 : kLastReachableSector + 1 + size;
  sectors.backupSector = GptBackupSector(primary, sectors.diskSectors);
  if (GptEntryArrayBytes(primary) > kGptEntryArrayLimit) __builtin_trap();

  const GptTable table = DecodeGptTable(sectors);
  if (table.findings.size() > kGptFindingLimit) __builtin_trap();
  char header[kGptHeaderFieldCount][kGptFieldRoom];
  std::memset(header, 0x7F, sizeof header);
  FormatGptHeaderFields(table, header);
  for (const auto& field : header) ExpectTerminated(field, sizeof field);
  for (const GptEntry& entry : table.entries) {
    if (!IsEntryInUse(entry)) __builtin_trap();
    char fields[kGptEntryFieldCount][kGptFieldRoom];
    std::memset(fields, 0x7F, sizeof fields);
    FormatGptEntryFields(entry, fields);
    for (const auto& field : fields) ExpectTerminated(field, sizeof field);
  }
  for (const GptFinding& finding : table.findings) {
    char line[2 * kGptFieldRoom];
    std::memset(line, 0x7F, sizeof line);
    FormatGptFinding(finding, line, sizeof line);
    ExpectTerminated(line, sizeof line);
  }
  for (std::size_t first = 0; first < table.entries.size(); first += 4) {
    char note[kGptFieldRoom];
    FormatGptPage(first, table.entries.size() - first < 4 ? table.entries.size() - first : 4, table.entries.size(),
                  note, sizeof note);
    ExpectTerminated(note, sizeof note);
  }
  return 0;
}
