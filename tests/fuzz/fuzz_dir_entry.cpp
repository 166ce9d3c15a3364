// A directory entry of any 32 bytes through the assistant's form: decoded,
// shown as texts and packed again, it comes back byte for byte; texts taken
// from the input either pack within their fields' ranges or leave the entry
// exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fat/dir_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 32) return 0;
  unsigned char entry[32];
  std::memcpy(entry, data, 32);
  const kelvor::DirEntryFields fields = kelvor::DecodeDirEntry(entry);
  const kelvor::EntryTexts shown = kelvor::FormatEntryFields(fields);
  unsigned char again[32];
  std::memcpy(again, entry, 32);
  const kelvor::PackResult same = kelvor::PackDirEntry(shown, fields.attributes, again);
  if (!same.ok || std::memcmp(again, entry, 32) != 0) __builtin_trap();

  // The rest of the input as the texts a user typed, field after field.
  kelvor::EntryTexts typed = shown;
  std::size_t at = 32;
  for (unsigned field = 0; field < kelvor::kEntryFieldCount && at < size; ++field) {
    std::size_t length = data[at++] % kelvor::kFieldTextRoom;
    if (length > size - at) length = size - at;
    std::memcpy(typed.text[field], data + at, length);
    typed.text[field][length] = '\0';
    at += length;
  }
  unsigned char packed[32];
  std::memcpy(packed, entry, 32);
  const kelvor::PackResult result = kelvor::PackDirEntry(typed, fields.attributes, packed);
  if (!result.ok && std::memcmp(packed, entry, 32) != 0) __builtin_trap();
  for (unsigned field = 0; field < kelvor::kEntryFieldCount; ++field) {
    std::int64_t value = 0;
    (void)kelvor::ReadFieldNumber(typed.text[field], value);
  }
  // The first two entries of a sector: the one given and the one packed.
  unsigned char sector[64];
  std::memcpy(sector, entry, 32);
  std::memcpy(sector + 32, packed, 32);
  (void)kelvor::IsSubdirectoryStart(sector);
  (void)kelvor::ParentClusterOf(sector);
  char name[14];
  kelvor::EntryDisplayName(typed.text[kelvor::FieldName], typed.text[kelvor::FieldExtension], name);
  return 0;
}
