// The record checksum is the standard CRC-32 (the one of zip and PNG): the
// records that journals already hold keep parsing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "os2/journal/journal_format.h"

namespace {

TEST(JournalChecksum, IsTheStandardCrc32) {
  struct Case {
    std::string bytes;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},  // the check value of CRC-32
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(os2::journal::Crc32(reinterpret_cast<const std::uint8_t*>(test.bytes.data()), test.bytes.size()),
              test.crc)
        << test.bytes;
  }
}

}  // namespace
