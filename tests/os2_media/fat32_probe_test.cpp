// FAT32 in the layer's probe: the volumes mkfs.fat made are FAT32 with the
// layout fsck.fat reads; a boot sector that only claims FAT32 is named FAT32
// without a layout, and still reads as a volume of sectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/media/file_system_probe.h"
#include "os2/media/medium.h"

namespace {

using os2::media::FileSystemKind;

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(Fat32Probe, ParsesEveryMkfsVolumeAsFat32) {
  for (const char* name : {"fat32-s1.img", "fat32-s8.img", "fat32-s64.img"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> boot = media_test::ReadFileBytes(media_test::FixturePath(name), 0, 512);
    const std::optional<os2::media::FatLayout> layout = os2::media::ParseFatBootSector(boot.data());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bits, 32);
    EXPECT_EQ(layout->rootCluster, 2u);
    EXPECT_GE(layout->clusterCount, 65525u);
    EXPECT_TRUE(os2::media::ClaimsFat32(boot.data()));
  }
}

TEST(Fat32Probe, RefusesTheLayoutOfAClaimThatDoesNotHoldUp) {
  const std::vector<std::uint8_t> good = media_test::ReadFileBytes(media_test::FixturePath("fat32-s8.img"), 0, 512);
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  // fat32-s8: 32 reserved sectors, 2 FATs of 640 sectors, 8 sectors a cluster.
  const Case cases[] = {{"a FAT16 cluster count", 32, 32 + 2 * 640 + 8 * 65524},
                        {"a FAT too short", 36, 600},
                        {"root cluster 1", 44, 1},
                        {"root cluster past the last", 44, 0x0FFFFFF0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> boot = good;
    Put32(boot, c.offset, c.value);
    EXPECT_FALSE(os2::media::ParseFatBootSector(boot.data()));
    EXPECT_TRUE(os2::media::ClaimsFat32(boot.data()));
    // Still a volume's boot sector for the partition walk, as before.
    EXPECT_TRUE(os2::media::LooksLikeVolumeBootSector(boot.data()));
  }
}

TEST(Fat32Probe, NamesAClaimFat32AndReadsItAsSectors) {
  media_test::ScratchFolder folder;
  const std::string image = folder.CopyOf("fat32-s1.img", "claim.img");
  std::vector<std::uint8_t> zero(4, 0);
  media_test::WriteFileBytes(image, 36, zero);  // no sectors per FAT
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  ASSERT_EQ(os2::media::Medium::Open(image, {}, medium, message), NO_ERROR) << message;
  const os2::media::VolumeSpan span{medium.get(), 0, medium->Bytes()};
  os2::media::VolumeProbe probe;
  ASSERT_EQ(os2::media::ProbeVolume(span, probe), NO_ERROR);
  EXPECT_EQ(probe.kind, FileSystemKind::Fat32);
  EXPECT_FALSE(probe.fat);
  EXPECT_STREQ(os2::media::FileSystemDriverName(probe.kind), "FAT32");
  os2::media::Allocation allocation;
  ASSERT_EQ(os2::media::ReadAllocation(span, probe, allocation), NO_ERROR);
  EXPECT_EQ(allocation.units, medium->Bytes() / 512);
  EXPECT_FALSE(os2::media::ReadVolumeLabel(span, probe));
}

}  // namespace
