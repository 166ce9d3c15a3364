// The little-endian numbers of the GUID partition table's header and
// entries (16, 32 and 64 bits), read byte by byte so that the bytes need not
// be aligned.
#pragma once

#include <cstdint>

namespace kelvor {

inline std::uint64_t GptLittleEndian(const unsigned char* bytes, unsigned width) {
  std::uint64_t value = 0;
  for (unsigned i = width; i > 0; --i) value = value << 8 | bytes[i - 1];
  return value;
}

inline std::uint32_t GptLittleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(GptLittleEndian(bytes, 4));
}

inline std::uint64_t GptLittleEndian64(const unsigned char* bytes) { return GptLittleEndian(bytes, 8); }

}  // namespace kelvor
