// Little-endian numbers in the bytes of sectors and packets (partition
// records, GUID partition tables, directory entries, FAT entries, track layouts), read and written
// byte by byte so that the bytes need not be aligned.
#pragma once

#include <cstdint>

namespace kelvor {

inline std::uint16_t Le16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

inline std::uint32_t Le32(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

inline std::uint64_t Le64(const unsigned char* bytes) { return Le32(bytes) | (std::uint64_t{Le32(bytes + 4)} << 32); }

inline void PutLe16(unsigned char* bytes, std::uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value);
  bytes[1] = static_cast<unsigned char>(value >> 8);
}

inline void PutLe32(unsigned char* bytes, std::uint32_t value) {
  PutLe16(bytes, static_cast<std::uint16_t>(value));
  PutLe16(bytes + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace kelvor
