// Where a medium ends and what shape its MBR gives it: the CHS addresses of
// partitions aligned to 1 MiB end inside a cylinder, and a disk whose last
// cylinder is partial reports its real sector count with its geometry.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "media_test_support.h"
#include "os2.h"
#include "os2/media/geometry.h"

namespace {

using os2::media::Geometry;
using os2::media::GeometryFromMbr;

// The three CHS bytes of an LBA with `heads` x `sectors`, clipped at 1023.
std::array<std::uint8_t, 3> Chs(std::uint32_t lba, std::uint32_t heads, std::uint32_t sectors) {
  std::uint32_t cylinder = lba / (heads * sectors);
  std::uint32_t head = lba / sectors % heads;
  std::uint32_t sector = lba % sectors + 1;
  if (cylinder > 1023) {
    cylinder = 1023;
    head = heads - 1;
    sector = sectors;
  }
  return {static_cast<std::uint8_t>(head), static_cast<std::uint8_t>(sector | (cylinder >> 8 & 3) << 6),
          static_cast<std::uint8_t>(cylinder & 0xFF)};
}

struct Entry {
  std::uint32_t first, size;
};

// An MBR whose entries carry the CHS addresses `heads` x `sectors` give them.
std::array<std::uint8_t, 512> Mbr(std::initializer_list<Entry> entries, std::uint32_t heads, std::uint32_t sectors) {
  std::array<std::uint8_t, 512> mbr{};
  int index = 0;
  for (const Entry& entry : entries) {
    std::uint8_t* at = mbr.data() + 446 + 16 * index++;
    const auto start = Chs(entry.first, heads, sectors);
    const auto end = Chs(entry.first + entry.size - 1, heads, sectors);
    std::copy(start.begin(), start.end(), at + 1);
    at[4] = 0x06;
    std::copy(end.begin(), end.end(), at + 5);
    for (int k = 0; k < 4; ++k) {
      at[8 + k] = static_cast<std::uint8_t>(entry.first >> (8 * k));
      at[12 + k] = static_cast<std::uint8_t>(entry.size >> (8 * k));
    }
  }
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  return mbr;
}

TEST(MbrGeometry, IsTheShapeThatMapsEveryAddressOfItsEntries) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 512> mbr;
    std::uint64_t sectors;
    std::optional<Geometry> expected;
  };
  const Case cases[] = {
      {"1 MiB-aligned, 255 heads", Mbr({{2048, 96256}}, 255, 63), 98304, Geometry{0, 255, 63}},
      {"1 MiB-aligned, 16 heads", Mbr({{2048, 96256}}, 16, 63), 98304, Geometry{0, 16, 63}},
      {"1 MiB-aligned, 240 heads", Mbr({{2048, 500000}, {600000, 100000}}, 240, 63), 800000, Geometry{0, 240, 63}},
      {"cylinder-aligned, 64 x 32", Mbr({{32, 64 * 32 * 10 - 32}}, 64, 32), 64 * 32 * 12, Geometry{0, 64, 32}},
      {"two partitions, 255 heads", Mbr({{2048, 40960}, {43008, 55296}}, 255, 63), 98304, Geometry{0, 255, 63}},
  };
  for (const Case& item : cases) {
    const std::optional<Geometry> found = GeometryFromMbr(item.mbr.data(), item.sectors);
    ASSERT_EQ(found.has_value(), item.expected.has_value()) << item.name;
    if (found) {
      EXPECT_EQ(*found, *item.expected) << item.name;
    }
  }
}

TEST(MbrGeometry, AddressesThatNoShapeMapsGiveNone) {
  std::array<std::uint8_t, 512> mbr = Mbr({{2048, 96256}}, 255, 63);
  mbr[446 + 8] ^= 0x01;  // the LBA no longer matches its addresses
  EXPECT_FALSE(GeometryFromMbr(mbr.data(), 98304));
  std::array<std::uint8_t, 512> unsigned_mbr = Mbr({{2048, 96256}}, 255, 63);
  unsigned_mbr[511] = 0;
  EXPECT_FALSE(GeometryFromMbr(unsigned_mbr.data(), 98304));
  const std::array<std::uint8_t, 512> empty = Mbr({}, 255, 63);
  EXPECT_FALSE(GeometryFromMbr(empty.data(), 98304));
}

APIRET OpenDisk(USHORT& handle) {
  char unit[] = "1:";
  return DosPhysicalDisk(INFO_GETIOCTLHANDLE, &handle, sizeof handle, unit, sizeof unit);
}

// An image of 98,304 sectors: 97.5 cylinders of 16 x 63 without an MBR,
// 6.1 of 255 x 63 with the table sfdisk writes; with chs= larger than the
// image, the image still ends where it ends.
TEST(PhysicalDiskParameters, CarryTheRealSectorCountBelowThePartialLastCylinder) {
  media_test::ScratchFolder scratch;
  const std::string blank = scratch.File("blank.img");
  const std::string partitioned = scratch.File("sfdisk.img");
  ASSERT_EQ(media_test::RunCommand("truncate -s 48M " + blank + " && truncate -s 48M " + partitioned +
                                   " && printf 'label: dos\\nstart=2048, type=6\\n' | sfdisk -q --no-reread "
                                   "--no-tell-kernel " + partitioned),
            0);
  struct Case {
    std::string statement;
    USHORT cylinders, heads, sectorsPerTrack;
  };
  const Case cases[] = {
      {"disk 0=" + blank, 98, 16, 63},
      {"disk 0=" + partitioned, 7, 255, 63},
      {"disk 0=" + blank + ",chs=200/16/63", 200, 16, 63},
  };
  for (const Case& item : cases) {
    media_test::ScopedMedia media(item.statement);
    USHORT handle = 0;
    ASSERT_EQ(OpenDisk(handle), NO_ERROR) << item.statement;
    DEVICEPARAMETERBLOCK block{};
    BYTE command = 0;
    ULONG parameterLength = 1, dataLength = sizeof block;
    ASSERT_EQ(DosDevIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_GETPHYSDEVICEPARAMS, &command, 1, &parameterLength, &block,
                          sizeof block, &dataLength),
              NO_ERROR);
    EXPECT_EQ(block.cCylinders, item.cylinders) << item.statement;
    EXPECT_EQ(block.cHeads, item.heads) << item.statement;
    EXPECT_EQ(block.cSectorsPerTrack, item.sectorsPerTrack) << item.statement;
    EXPECT_EQ(block.cTotalSectors, 98304u) << item.statement;
    DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &handle, sizeof handle);
  }
}

}  // namespace
