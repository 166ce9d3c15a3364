// 28-bit FAT32 entries over bytes: the top four bits ignored on reading and
// kept on writing, the chain ends and the bad mark, and entries whose bytes
// do not all lie inside the FAT. The FAT of a volume mkfs.fat and mtools
// filled reads as mshowfat names the fragmented file's clusters.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/fat_entry.h"
#include "core/little_endian.h"
#include "program_support/fixture_media.h"

namespace {

using kelvor::FatEntryWidth;

TEST(Fat32Entry, ReadsTwentyEightBitsAndNothingPastTheEnd) {
  // Entries 0x0FFFFFF8, 0xFFFFFFFF, 0xA0000003 and two bytes of a fourth.
  const std::vector<unsigned char> fat = {0xF8, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0x03, 0x00, 0x00, 0xA0, 0x12, 0x34};
  struct Case {
    std::uint32_t entry;
    std::size_t length;
    std::optional<std::uint32_t> value;
  };
  // Entry 3 would take bytes 12 to 15, but only 14 bytes exist; entry 2 ends at byte 11, so a
  // length of 11 is one short. For entry 0xFFFFFFFF, 4 * entry + 4 comes to 0 in 32 bits and would
  // look in range.
  const Case cases[] = {{0, fat.size(), 0x0FFFFFF8}, {1, fat.size(), 0x0FFFFFFF}, {2, fat.size(), 0x00000003},
                        {3, fat.size(), {}},         {2, 11, {}},                 {0xFFFFFFFF, fat.size(), {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(kelvor::ReadFatEntryBytes(fat.data(), c.length, FatEntryWidth::Bits28, c.entry), c.value);
  }
}

TEST(Fat32Entry, AWriteKeepsTheTopFourBitsAndTheNeighbours) {
  std::vector<unsigned char> fat(16);
  // Byte 7, the top byte of entry 1, becomes 0xA5 + 29 * 7 = 368, cut to 0x70. Its top four bits
  // are neither all clear nor all set, so a write that clears or sets them shows: the entry must
  // become 0x7FFFFFFF, then 0x70000005.
  for (std::size_t i = 0; i < fat.size(); ++i) fat[i] = static_cast<unsigned char>(0xA5 + 29 * i);
  const std::vector<unsigned char> before = fat;
  ASSERT_TRUE(kelvor::WriteFatEntryBytes(fat.data(), fat.size(), FatEntryWidth::Bits28, 1, 0xFFFFFFFF));
  EXPECT_EQ(kelvor::Le32(fat.data() + 4), (kelvor::Le32(before.data() + 4) & 0xF0000000) | 0x0FFFFFFF);
  ASSERT_TRUE(kelvor::WriteFatEntryBytes(fat.data(), fat.size(), FatEntryWidth::Bits28, 1, 0x00000005));
  EXPECT_EQ(kelvor::Le32(fat.data() + 4), (kelvor::Le32(before.data() + 4) & 0xF0000000) | 5);
  for (std::size_t i : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(fat[i], before[i]) << i;
  // Entry 3 needs byte 15, which a length of 15 leaves out. The refused write must not store the
  // bytes that would fit either; byte 12 holds 0x01, so a stored 0 would be seen.
  EXPECT_FALSE(kelvor::WriteFatEntryBytes(fat.data(), 15, FatEntryWidth::Bits28, 3, 0));
  EXPECT_EQ(fat[12], before[12]);
}

TEST(Fat32Entry, EndsAChainFromF8AndMarksF7Bad) {
  struct Case {
    std::uint32_t entry;
    bool end;
    bool bad;
  };
  // Both checks look at the low 28 bits only: 0xFFFFFFF8 ends a chain as 0x0FFFFFF8 does, and
  // 0x10000000 counts as 0, neither an end nor bad.
  const Case cases[] = {{0x0FFFFFF8, true, false}, {0x0FFFFFFF, true, false}, {0xFFFFFFF8, true, false},
                        {0x0FFFFFF7, false, true}, {0xFFFFFFF7, false, true}, {0x0FFFFFF6, false, false},
                        {0x00000002, false, false}, {0x10000000, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(kelvor::IsFat32EndOfChain(c.entry), c.end);
    EXPECT_EQ(kelvor::IsFat32BadCluster(c.entry), c.bad);
  }
}

TEST(Fat32Entry, TheFatOfAMkfsVolumeChainsTheFragmentedFileAsMshowfatDoes) {
  const std::string image = harness::FixturePath("fat32-s8.img");
  std::ifstream file(image, std::ios::binary);
  std::vector<unsigned char> boot(512);
  file.read(reinterpret_cast<char*>(boot.data()), 512);
  const std::uint32_t reserved = kelvor::Le16(boot.data() + 14);
  // 4096 bytes hold 1024 entries, ample for a chain that ends at cluster 12.
  std::vector<unsigned char> fat(4096);
  file.seekg(static_cast<std::streamoff>(reserved) * 512);
  file.read(reinterpret_cast<char*>(fat.data()), static_cast<std::streamsize>(fat.size()));
  ASSERT_TRUE(file.good());
  // make-fat32-volumes: FRAG.BIN at clusters 5, 7, 9, 11 and 12 (mshowfat).
  std::string command = "MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image + "' ::/FRAG.BIN";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, out) != nullptr;
  // Closed before the assertion, which would leave the test with the pipe still open.
  pclose(out);
  ASSERT_TRUE(got);
  EXPECT_EQ(std::string(line), "::/FRAG.BIN <5> <7> <9> <11-12>\n");
  std::string walked;
  std::uint32_t cluster = 5;
  // The entry read becomes the next cluster, so an end mark stops the loop before it is added to
  // the text. The limit of 16 steps ends the walk if the links form a loop.
  for (int step = 0; step < 16 && !kelvor::IsFat32EndOfChain(cluster); ++step) {
    walked += std::to_string(cluster) + " ";
    cluster = *kelvor::ReadFatEntryBytes(fat.data(), fat.size(), FatEntryWidth::Bits28, cluster);
  }
  EXPECT_EQ(walked, "5 7 9 11 12 ");
}

}  // namespace
