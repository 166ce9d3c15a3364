// The CRC-32 of the IEEE polynomial (reflected, 0xEDB88320), as the GUID
// partition table uses it for its header and its entry array: the check
// value of "123456789" is 0xCBF43926.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvor {

// The CRC-32 of `length` bytes. To go on over more bytes, pass the result of
// the bytes before as `previous` (0 to start).
std::uint32_t Crc32(const unsigned char* bytes, std::size_t length, std::uint32_t previous = 0);

}  // namespace kelvor
