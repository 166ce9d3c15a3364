// The single-field readers of a directory entry: each reads its bytes
// little-endian, and says what the whole decode says.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "fat/dir_entry.h"

namespace kelvor {
namespace {

// Each case lays its bytes into a raw entry, reads them back field by field, then decodes the same
// entry as a whole, so the two ways of reading cannot drift apart unnoticed.
TEST(DirEntryFields, EachReaderTakesItsOwnBytesLittleEndian) {
  struct Case {
    const char* what;
    BYTE attributes;
    std::array<unsigned char, 2> cluster;
    std::array<unsigned char, 4> size;
    USHORT expectedCluster;
    ULONG expectedSize;
  };
  const Case cases[] = {
      {"an empty file", kAttributeArchive, {0x00, 0x00}, {0, 0, 0, 0}, 0, 0},
      {"a directory", kAttributeDirectory, {0x34, 0x12}, {0, 0, 0, 0}, 0x1234, 0},
      {"every byte of the size",
       kAttributeReadOnly | kAttributeHidden,
       {0xFF, 0xFF},
       {0x04, 0x03, 0x02, 0x01},
       0xFFFF,
       0x01020304},
      {"the largest size", 0xFF, {0x02, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, 2, 0xFFFFFFFF},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    std::array<unsigned char, kDirEntrySize> entry;
    // The filler marks the bytes that no case sets. A reader that strays to a neighbouring offset
    // picks up 0xA5 and misses the expected value.
    entry.fill(0xA5);
    entry[11] = item.attributes;
    // The low byte comes first: 0x34 at offset 26 and 0x12 at 27 give 0x1234.
    entry[26] = item.cluster[0];
    entry[27] = item.cluster[1];
    // Offsets 28 to 31 hold the size. The bytes 04 03 02 01 all differ, so any swap changes
    // 0x01020304.
    for (int k = 0; k < 4; ++k) entry[28 + k] = item.size[k];
    EXPECT_EQ(DirEntryAttributes(entry.data()), item.attributes);
    EXPECT_EQ(DirEntryStartCluster(entry.data()), item.expectedCluster);
    EXPECT_EQ(DirEntryFileSize(entry.data()), item.expectedSize);
    const DirEntryFields fields = DecodeDirEntry(entry.data());
    EXPECT_EQ(fields.attributes, item.attributes);
    EXPECT_EQ(fields.cluster, item.expectedCluster);
    EXPECT_EQ(fields.size, item.expectedSize);
  }
}

}  // namespace
}  // namespace kelvor
