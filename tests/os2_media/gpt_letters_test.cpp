// Drive letters of the partitions of GUID partition tables: after the letters
// the MBR rules give on all disks, disk by disk in entry order; an EFI system
// partition gets one when it holds a FAT file system. Disks made by sfdisk,
// volumes by mkfs.fat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/media/media_map.h"

namespace {

using os2::media::BuildMediaMap;
using os2::media::MediaMap;

MediaMap MapOf(const std::vector<std::string>& statements) {
  return BuildMediaMap(statements, [] { return std::vector<std::string>{}; });
}

// A FAT volume of `sectors` at sector `first` of the image.
std::string MakeFat(const std::string& image, unsigned long first, unsigned long sectors, const char* bits) {
  return "mkfs.fat --offset " + std::to_string(first) + " -F " + bits + " -n GPTFAT " + image + " " +
         std::to_string(sectors / 2) + " >/dev/null";
}

TEST(GptLetters, ComeAfterTheMbrLettersOfAllDisksInEntryOrderWithAFatEfiSystemPartition) {
  media_test::ScratchFolder scratch;
  const std::string gpt = scratch.File("gpt.img");
  const std::string mbr = scratch.File("mbr.img");
  ASSERT_EQ(media_test::RunCommand(
                "truncate -s 40M " + gpt + " && printf '%s\\n' 'label: gpt' "
                "'start=2048, size=8192, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B' "
                "'start=10240, size=8192, type=0657FD6D-A4AB-43C4-84E5-0933C84B4F4F' "
                "'start=18432, size=20480, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7' "
                "| sfdisk --quiet --no-reread --no-tell-kernel " + gpt + " && " +
                MakeFat(gpt, 2048, 8192, "12") + " && " + MakeFat(gpt, 18432, 20480, "16")),
            0);
  ASSERT_EQ(media_test::RunCommand("truncate -s 20M " + mbr + " && printf '%s\\n' 'label: dos' "
                                   "'start=2048, size=20480, type=6' "
                                   "| sfdisk --quiet --no-reread --no-tell-kernel " + mbr + " && " +
                                   MakeFat(mbr, 2048, 20480, "16")),
            0);
  // The GPT disk is disk 0, the MBR disk disk 1: the MBR primary comes first.
  MediaMap map = MapOf({"disk 0=" + gpt, "disk 1=" + mbr});
  ASSERT_NE(map.Drive('C'), nullptr);
  EXPECT_EQ(map.Drive('C')->disk, 1);
  EXPECT_EQ(map.Drive('C')->firstSector, 2048u);
  ASSERT_NE(map.Drive('D'), nullptr);
  EXPECT_EQ(map.Drive('D')->disk, 0);
  EXPECT_EQ(map.Drive('D')->firstSector, 2048u);  // the EFI system partition, FAT12
  ASSERT_NE(map.Drive('E'), nullptr);
  EXPECT_EQ(map.Drive('E')->firstSector, 18432u);  // basic data; the swap gets none
  EXPECT_EQ(map.Drive('F'), nullptr);
}

TEST(GptLetters, AnEfiSystemPartitionWithoutFatGetsNone) {
  media_test::ScratchFolder scratch;
  const std::string gpt = scratch.File("gpt.img");
  ASSERT_EQ(media_test::RunCommand("truncate -s 20M " + gpt + " && printf '%s\\n' 'label: gpt' "
                                   "'start=2048, size=8192, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B' "
                                   "'start=10240, size=8192, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7' "
                                   "| sfdisk --quiet --no-reread --no-tell-kernel " + gpt),
            0);
  MediaMap map = MapOf({"disk 0=" + gpt});
  ASSERT_NE(map.Drive('C'), nullptr);
  EXPECT_EQ(map.Drive('C')->firstSector, 10240u);
  EXPECT_EQ(map.Drive('D'), nullptr);
}

}  // namespace
