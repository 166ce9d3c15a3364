/*
 * Picks the fields of a raw directory entry from their fixed little-endian offsets; the caller
 * must supply all 32 bytes, as nothing here checks the length.
 */
#include "os2/media/fat_directory_entry.h"

#include <algorithm>

#include "os2/internal/little_endian.h"

namespace os2::media {

FatDirectoryEntry DecodeFatDirectoryEntry(const std::uint8_t* entry) {
  FatDirectoryEntry fields;
  std::copy(entry, entry + sizeof fields.name, fields.name);
  fields.attributes = entry[11];
  fields.time = Le16(entry + 22);
  fields.date = Le16(entry + 24);
  fields.firstCluster = std::uint32_t{Le16(entry + 20)} << 16 | Le16(entry + 26);
  fields.size = Le32(entry + 28);
  return fields;
}

}  // namespace os2::media
