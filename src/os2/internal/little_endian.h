// Little-endian numbers in the bytes the layer reads (partition tables, boot
// sectors, superblocks, track-layout packets, journal records, font files),
// read byte by byte so that the bytes need not be aligned.
#pragma once

#include <cstdint>

namespace os2 {

inline std::uint16_t Le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t Le32(const std::uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

inline std::uint64_t Le64(const std::uint8_t* bytes) {
  return Le32(bytes) | (std::uint64_t{Le32(bytes + 4)} << 32);
}

}  // namespace os2
