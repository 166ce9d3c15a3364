#include "partition/gpt_header.h"

#include <cstring>

#include "partition/crc32.h"
#include "partition/gpt_little_endian.h"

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
  header.revision = GptLittleEndian32(sector + 8);
  header.headerSize = GptLittleEndian32(sector + 12);
  header.headerCrc = GptLittleEndian32(sector + kCrcOffset);
  header.currentLba = GptLittleEndian64(sector + 24);
  header.backupLba = GptLittleEndian64(sector + 32);
  header.firstUsableLba = GptLittleEndian64(sector + 40);
  header.lastUsableLba = GptLittleEndian64(sector + 48);
  header.diskGuid = DecodeGuid(sector + 56);
  header.entriesLba = GptLittleEndian64(sector + 72);
  header.entryCount = GptLittleEndian32(sector + 80);
  header.entrySize = GptLittleEndian32(sector + 84);
  header.entriesCrc = GptLittleEndian32(sector + 88);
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
  return header.headerSizeValid && header.computedHeaderCrc == header.headerCrc;
}

}  // namespace kelvor
