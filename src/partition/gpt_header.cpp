/*
 * Decodes a header sector at fixed offsets and computes its CRC32. A wrong signature or size does
 * not stop the decoding: the fields are filled anyway and the flags in the record carry the
 * verdicts.
 */
#include "partition/gpt_header.h"

#include <cstring>

#include "partition/crc32.h"
#include "core/little_endian.h"

namespace kelvor {
namespace {

constexpr char kSignature[] = "EFI PART";
constexpr unsigned kCrcOffset = 16;

}  // namespace

GptHeader DecodeGptHeader(const unsigned char* sector, std::size_t length) {
  GptHeader header = {};
  if (sector == nullptr || length < kGptMinimumHeaderSize) return header;
  std::memcpy(header.signature, sector, kGptSignatureSize);
  header.signatureValid = std::memcmp(sector, kSignature, kGptSignatureSize) == 0;
  header.revision = Le32(sector + 8);
  header.headerSize = Le32(sector + 12);
  header.headerCrc = Le32(sector + kCrcOffset);
  header.currentLba = Le64(sector + 24);
  header.backupLba = Le64(sector + 32);
  header.firstUsableLba = Le64(sector + 40);
  header.lastUsableLba = Le64(sector + 48);
  header.diskGuid = DecodeGuid(sector + 56);
  header.entriesLba = Le64(sector + 72);
  header.entryCount = Le32(sector + 80);
  header.entrySize = Le32(sector + 84);
  header.entriesCrc = Le32(sector + 88);
  // The size is read from the disk, so it is bounded here before it sets the length of the copy
  // into a 512-byte buffer.
  const std::size_t room = length < kGptSectorSize ? length : kGptSectorSize;
  header.headerSizeValid = header.headerSize >= kGptMinimumHeaderSize && header.headerSize <= room;
  if (header.headerSizeValid) {
    // The CRC32 covers the header with its own CRC field as zeros.
    unsigned char copy[kGptSectorSize];
    std::memcpy(copy, sector, header.headerSize);
    std::memset(copy + kCrcOffset, 0, 4);
    header.computedHeaderCrc = Crc32(copy, header.headerSize);
  }
  return header;
}

bool HeaderCrcMatches(const GptHeader& header) {
  // An invalid size leaves the computed CRC at 0, which would match a stored 0 if the size were
  // not tested too.
  return header.headerSizeValid && header.computedHeaderCrc == header.headerCrc;
}

}  // namespace kelvor
