/*
 * Decodes partition entries and tests the signature of a boot record; the caller supplies all 512
 * bytes and an index of 0 to 3.
 */
#include "os2/media/mbr_entry.h"

#include "os2/internal/little_endian.h"

namespace os2::media {

namespace {

constexpr int kFirstEntryOffset = 446;
constexpr int kEntryBytes = 16;

ChsAddress DecodeChs(const std::uint8_t* chs) {
  // Stored bytes 0xC1, 0xFF: 0xC0 << 2 is 0x300, so cylinder 1023, sector 1.
  return {static_cast<std::uint32_t>(chs[2] | ((chs[1] & 0xC0u) << 2)), chs[0], chs[1] & 0x3Fu};
}

}  // namespace

MbrEntry DecodeMbrEntry(const std::uint8_t* record, int index) {
  const std::uint8_t* raw = record + kFirstEntryOffset + kEntryBytes * index;
  return MbrEntry{raw[0], DecodeChs(raw + 1), raw[4], DecodeChs(raw + 5), Le32(raw + 8), Le32(raw + 12)};
}

bool HasBootSignature(const std::uint8_t* record) { return record[510] == 0x55 && record[511] == 0xAA; }

}  // namespace os2::media
