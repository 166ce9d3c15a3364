/*
 * Computes a CRC-32 one byte at a time through a 256-entry table built at compile time.
 */
#include "partition/crc32.h"

#include <array>

namespace kelvor {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table = {};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t value = n;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? (value >> 1) ^ kPolynomial : value >> 1;
    table[n] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t Crc32(const unsigned char* bytes, std::size_t length, std::uint32_t previous) {
  // Inverting the previous result undoes its final inversion, so chunks chain; a previous of 0
  // gives the usual start, 0xFFFFFFFF.
  std::uint32_t crc = ~previous;
  for (std::size_t i = 0; i < length; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace kelvor
