// The FAT structures the layer decodes from bytes: the BIOS parameter block
// (judged by minfo on the volumes mkfs.fat made), FAT entries of each width
// and the directory entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/media/boot_parameter_block.h"
#include "os2/media/fat_directory_entry.h"
#include "os2/media/fat_entry.h"

namespace {

// The numbers of minfo's "bootsector information", by their names.
std::map<std::string, unsigned long> MinfoNumbers(const std::string& image) {
  std::map<std::string, unsigned long> numbers;
  FILE* out = popen(("MTOOLS_SKIP_CHECK=1 minfo -i '" + image + "' :: 2>/dev/null").c_str(), "r");
  // An empty map is the result when the pipe cannot be opened, the same as when minfo prints no
  // numbers; the caller has to tell the causes apart.
  if (out == nullptr) return numbers;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    const char* colon = std::strchr(line, ':');
    // Only a colon followed by a space introduces a value. Looking at colon[1] stays in bounds
    // even when the colon is the last character, because the terminating zero follows it.
    if (colon == nullptr || colon[1] != ' ') continue;
    char* end = nullptr;
    // Base 0 accepts both notations: "0xf0" gives 240 and "512" gives 512. Where no number
    // follows, strtoul leaves `end` at the start of the text, and the next check drops the line.
    const unsigned long value = std::strtoul(colon + 2, &end, 0);
    if (end == colon + 2) continue;
    // The key is the text before the colon; emplace keeps the first number if a name comes twice.
    numbers.emplace(std::string(line, static_cast<std::size_t>(colon - line)), value);
  }
  pclose(out);
  return numbers;
}

TEST(BootParameterBlockDecode, GivesTheFieldsMinfoReadsOnEveryMkfsVolume) {
  for (const char* name :
       {"floppy-1440.img", "floppy-720.img", "fat12-4084.img", "fat16-4085.img", "fat16-65524.img"}) {
    SCOPED_TRACE(name);
    const std::string image = media_test::FixturePath(name);
    const std::map<std::string, unsigned long> minfo = MinfoNumbers(image);
    // An empty result has two causes: if the shell finds no minfo the whole test is skipped, but
    // an installed minfo that gave no numbers fails the assertion below.
    if (minfo.empty() && std::system("command -v minfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "minfo is not installed";
    ASSERT_FALSE(minfo.empty()) << "minfo reads no boot sector";
    const std::vector<std::uint8_t> boot = media_test::ReadFileBytes(image, 0, 512);
    const os2::media::BootParameterBlock block = os2::media::DecodeBootParameterBlock(boot.data());
    EXPECT_EQ(block.bytesPerSector, minfo.at("sector size"));
    EXPECT_EQ(block.sectorsPerCluster, minfo.at("cluster size"));
    EXPECT_EQ(block.reservedSectors, minfo.at("reserved (boot) sectors"));
    EXPECT_EQ(block.fats, minfo.at("fats"));
    EXPECT_EQ(block.rootEntries, minfo.at("max available root directory slots"));
    // A size line that minfo does not print counts as 0, so the decoded field must then be 0 too;
    // at() alone would throw on the missing name.
    EXPECT_EQ(block.totalSectors16, minfo.count("small size") != 0 ? minfo.at("small size") : 0);
    EXPECT_EQ(block.totalSectors32, minfo.count("big size") != 0 ? minfo.at("big size") : 0);
    EXPECT_EQ(block.media, minfo.at("media descriptor byte"));
    EXPECT_EQ(block.sectorsPerFat16, minfo.at("sectors per fat"));
    EXPECT_EQ(block.sectorsPerTrack, minfo.at("sectors per track"));
    EXPECT_EQ(block.heads, minfo.at("heads"));
    EXPECT_EQ(block.hiddenSectors, minfo.at("hidden sectors"));
  }
}

// The values are little-endian at offsets 36 and 44: 10 02 00 00 gives 0x210, and 02 00 00 80
// gives 0x80000002. The set top bit shows that the root cluster comes back unmasked, so a caller
// sees the raw field.
TEST(BootParameterBlockDecode, ReadsTheFat32Extension) {
  std::uint8_t boot[512] = {};
  const std::uint8_t extension[] = {0x10, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x80};
  std::memcpy(boot + 36, extension, sizeof extension);
  const os2::media::BootParameterBlock block = os2::media::DecodeBootParameterBlock(boot);
  EXPECT_EQ(block.sectorsPerFat32, 0x210u);
  EXPECT_EQ(block.rootCluster, 0x80000002u);
}

TEST(FatEntryDecode, PlacesAndReadsEntriesOfEachWidth) {
  // Entries 0-3 of a FAT12 (0xFF0, 0xFFF, 0x003, 0xABC) packed as stored,
  // then the same bytes read as 16- and 32-bit entries.
  const std::uint8_t bytes[] = {0xF0, 0xFF, 0xFF, 0x03, 0xC0, 0xAB, 0x12, 0xF0};
  // `offset` and `length` say which bytes of the FAT hold the entry, and `value` is what they must
  // decode to.
  struct Case {
    int bits;
    std::uint64_t entry;
    std::uint64_t offset;
    std::uint32_t length;
    std::uint32_t value;
  };
  // A FAT12 entry starts at byte entry * 3 / 2, rounded down, and takes 12 of the 16 bits read
  // there. Entry 2 reads 03 C0 at offset 3, 0xC003, and keeps the low 12 bits, 0x003. Entry 3
  // reads C0 AB at offset 4, 0xABC0, and keeps the high 12 bits, 0xABC.
  const Case cases[] = {
      {12, 0, 0, 2, 0xFF0},
      {12, 1, 1, 2, 0xFFF},
      {12, 2, 3, 2, 0x003},
      {12, 3, 4, 2, 0xABC},
      {16, 0, 0, 2, 0xFFF0},
      {16, 3, 6, 2, 0xF012},
      {32, 0, 0, 4, 0x03FFFFF0},
      // The top four bits of a FAT32 entry are reserved.
      {32, 1, 4, 4, 0x0012ABC0},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(std::to_string(item.bits) + " bits, entry " + std::to_string(item.entry));
    const os2::media::FatEntryPlace place = os2::media::PlaceOfFatEntry(item.bits, item.entry);
    EXPECT_EQ(place.offset, item.offset);
    EXPECT_EQ(place.length, item.length);
    // The decoder gets a pointer to the entry's own bytes, not to the start of the FAT; it still
    // needs the index, since odd and even FAT12 entries use different halves of the shared byte.
    EXPECT_EQ(os2::media::DecodeFatEntry(item.bits, item.entry, bytes + place.offset), item.value);
  }
  // Far entries: no offset wraps.
  EXPECT_EQ(os2::media::PlaceOfFatEntry(12, 0x0FFFFFFF).offset, 0x0FFFFFFFull * 3 / 2);
  EXPECT_EQ(os2::media::PlaceOfFatEntry(32, 0x0FFFFFFF).offset, 0x0FFFFFFFull * 4);
}

// The first cluster is stored in two halves: 0x0001 at offset 20 and 0x0302 at offset 26 join to
// 0x00010302. The two bytes of each nonzero number differ, so a swapped byte order would show.
TEST(FatDirectoryEntryDecode, GivesTheNameAttributesTimesClusterAndSize) {
  std::uint8_t raw[32] = {'H', 'E', 'L', 'L', 'O', ' ', ' ', ' ', 'T', 'X', 'T', 0x20};
  raw[20] = 0x01;  // FAT32 high word of the cluster
  raw[21] = 0x00;
  raw[22] = 0x34;  // time
  raw[23] = 0x12;
  raw[24] = 0x78;  // date
  raw[25] = 0x56;
  raw[26] = 0x02;  // low word of the cluster
  raw[27] = 0x03;
  raw[28] = 0x04;
  raw[29] = 0x03;
  raw[30] = 0x02;
  raw[31] = 0x01;
  const os2::media::FatDirectoryEntry entry = os2::media::DecodeFatDirectoryEntry(raw);
  // The name field has no terminating zero, so its length of 11 is given explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.name), 11), "HELLO   TXT");
  EXPECT_EQ(entry.attributes, 0x20);
  EXPECT_EQ(entry.time, 0x1234);
  EXPECT_EQ(entry.date, 0x5678);
  EXPECT_EQ(entry.firstCluster, 0x00010302u);
  EXPECT_EQ(entry.size, 0x01020304u);
}

}  // namespace
