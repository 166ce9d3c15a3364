// The header of a GUID partition table (sector 1, and its backup at the
// disk's last sector), decoded from its bytes with its CRC32 checked. Pure:
// bytes in, a record out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "partition/gpt_guid.h"

namespace kelvor {

inline constexpr unsigned kGptSectorSize = 512;
inline constexpr std::uint64_t kGptPrimaryHeaderSector = 1;
inline constexpr unsigned kGptMinimumHeaderSize = 92;
inline constexpr unsigned kGptSignatureSize = 8;
// The master boot record's entry of a disk with a GUID partition table.
inline constexpr unsigned char kGptProtectiveIndicator = 0xEE;
// The highest sector the program's 32-bit sector numbers reach.
inline constexpr std::uint64_t kLastReachableSector = 0xFFFFFFFFu;

struct GptHeader {
  unsigned char signature[kGptSignatureSize];  // "EFI PART"
  bool signatureValid;
  std::uint32_t revision;
  std::uint32_t headerSize;
  bool headerSizeValid;  // 92 up to the bytes there are
  std::uint32_t headerCrc;
  std::uint32_t computedHeaderCrc;  // 0 when the size is not valid
  std::uint64_t currentLba;
  std::uint64_t backupLba;
  std::uint64_t firstUsableLba;
  std::uint64_t lastUsableLba;
  GptGuid diskGuid;
  std::uint64_t entriesLba;
  std::uint32_t entryCount;
  std::uint32_t entrySize;
  std::uint32_t entriesCrc;
};

// The header in the first `length` bytes of `sector`; fewer than 92 bytes
// (or none) decode as all zeros, without a valid signature.
GptHeader DecodeGptHeader(const unsigned char* sector, std::size_t length);

// True when the header's size is valid and its CRC32 is the one computed.
bool HeaderCrcMatches(const GptHeader& header);

}  // namespace kelvor
