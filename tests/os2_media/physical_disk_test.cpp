// Physical disks: DosPhysicalDisk and the track IOCtls of category 9.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2.h"

namespace {

using media_test::FixturePath;
using media_test::ReadFileBytes;

// EXPECT_EQ takes its operands by reference. Returning a copy gives it an aligned object even
// where the field sits in a packed structure.
template <typename Field>
Field Value(Field field) {
  return field;
}

APIRET CountDisks(USHORT& count) {
  return DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0);
}

APIRET OpenDisk(const char* unit, USHORT& handle) {
  // The length includes the closing null, so "1:" is passed as 3 bytes. The cast only satisfies
  // the parameter type.
  return DosPhysicalDisk(INFO_GETIOCTLHANDLE, &handle, sizeof handle, const_cast<char*>(unit),
                         static_cast<ULONG>(std::strlen(unit) + 1));
}

// The handle to free goes in as the parameter, and there is no result buffer.
APIRET CloseDisk(USHORT handle) { return DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &handle, sizeof handle); }

APIRET Geometry(USHORT handle, DEVICEPARAMETERBLOCK& block) {
  BYTE command = 0;
  ULONG parameterLength = 1, dataLength = sizeof block;
  return DosDevIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_GETPHYSDEVICEPARAMS, &command, 1, &parameterLength, &block,
                     sizeof block, &dataLength);
}

// Unit names count from 1 while the statements count from 0: disk 0 opens as "1:" and disk 2 as
// "3:".
TEST(PhysicalDisks, AreCountedAndOpenedByUnitName) {
  media_test::ScopedMedia media("disk 0=" + FixturePath("disk.img") + ";disk 2=" + FixturePath("floppy-1440.img"));
  USHORT count = 0;
  ASSERT_EQ(CountDisks(count), NO_ERROR);
  // The count is the highest disk number plus one, so the gap at disk 1 is included although it
  // cannot be opened.
  EXPECT_EQ(count, 3);
  USHORT handle = 0;
  // In turn: the gap at disk 1, a unit past the count, a unit below the first, a name without its
  // colon, and a letter in place of a number.
  for (const char* unit : {"2:", "5:", "0:", "1", "A:"}) {
    EXPECT_EQ(OpenDisk(unit, handle), ERROR_INVALID_PARAMETER) << unit;
  }
  USHORT first = 0, third = 0;
  ASSERT_EQ(OpenDisk("1:", first), NO_ERROR);
  ASSERT_EQ(OpenDisk("3:", third), NO_ERROR);
  EXPECT_NE(first, third);
  DEVICEPARAMETERBLOCK block;
  ASSERT_EQ(Geometry(first, block), NO_ERROR);
  const media_test::LayoutRecord disk = media_test::LayoutDisk();
  EXPECT_EQ(Value(block.cCylinders), disk.Number("cylinders"));
  EXPECT_EQ(Value(block.cHeads), disk.Number("heads"));
  EXPECT_EQ(Value(block.cSectorsPerTrack), disk.Number("sectors_per_track"));
  ASSERT_EQ(Geometry(third, block), NO_ERROR);
  // 80 cylinders * 2 heads * 18 sectors = 2880 sectors, or 1440 KiB.
  EXPECT_EQ(Value(block.cCylinders), 80);
  EXPECT_EQ(Value(block.cHeads), 2);
  EXPECT_EQ(Value(block.cSectorsPerTrack), 18);
  EXPECT_EQ(CloseDisk(first), NO_ERROR);
  // A handle is dead after its first close, and closing it again is reported.
  EXPECT_EQ(CloseDisk(first), ERROR_INVALID_HANDLE);
  EXPECT_EQ(CloseDisk(third), NO_ERROR);

  // A DASD handle is not a physical-disk handle.
  unsigned long volume = 0;
  ASSERT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READONLY, volume), NO_ERROR);
  EXPECT_EQ(CloseDisk(static_cast<USHORT>(volume)), ERROR_INVALID_HANDLE);
  DosClose(static_cast<HFILE>(volume));
}

TEST(PhysicalDisks, NoDiskStatementMeansNoDisk) {
  media_test::ScopedMedia media("disk 0=");
  // The count starts at 9 so that the 0 below can only come from the call.
  USHORT count = 9;
  ASSERT_EQ(CountDisks(count), NO_ERROR);
  EXPECT_EQ(count, 0);
}

TEST(PhysicalDiskTracks, SectorReadsEqualTheImageBytes) {
  media_test::ScopedMedia media("disk 0=" + FixturePath("disk.img"));
  const std::string image = FixturePath("disk.img");
  const media_test::LayoutRecord disk = media_test::LayoutDisk();
  const unsigned heads = static_cast<unsigned>(disk.Number("heads"));
  const unsigned perTrack = static_cast<unsigned>(disk.Number("sectors_per_track"));
  const std::uint64_t last = disk.Number("sectors") - 1;
  USHORT handle = 0;
  ASSERT_EQ(OpenDisk("1:", handle), NO_ERROR);
  // The list takes in both sides of a track change and of a cylinder change. With 255 heads and 63
  // sectors per track, for instance, it holds 62, 63 and 255 * 63 = 16065, where a mistake in the
  // conversion would show.
  for (std::uint64_t sector : {std::uint64_t{0}, std::uint64_t{perTrack} - 1, std::uint64_t{perTrack},
                               std::uint64_t{heads} * perTrack, std::uint64_t{2048}, std::uint64_t{61440}, last}) {
    std::vector<std::uint8_t> data;
    ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, sector, heads, perTrack, data), NO_ERROR)
        << sector;
    EXPECT_EQ(data, ReadFileBytes(image, sector * 512, 512)) << sector;
  }
  std::vector<std::uint8_t> data;
  // Sectors count from 0, so last + 1 is the first one past the end of the disk.
  EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, last + 1, heads, perTrack, data),
            ERROR_SECTOR_NOT_FOUND);
  CloseDisk(handle);
}

TEST(PhysicalDiskTracks, BadSectorsAndReadOnlyDisks) {
  // The bad range includes both ends and crosses a track change: with 63 sectors per track, 62
  // ends the first track and 63 begins the second. The reads of 61 and 64 show that the neighbours
  // stay good.
  media_test::ScopedMedia media("disk 0=" + FixturePath("disk.img") + ",bad=62-63,ro");
  USHORT handle = 0;
  ASSERT_EQ(OpenDisk("1:", handle), NO_ERROR);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, 61, 255, 63, data), NO_ERROR);
  EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, 62, 255, 63, data), ERROR_CRC);
  EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, 63, 255, 63, data), ERROR_CRC);
  EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, 64, 255, 63, data), NO_ERROR);
  // This names the first sector of the disk, which is outside the bad range, so the refusal can
  // only come from "ro".
  std::vector<std::uint8_t> packet = media_test::TrackPacket(0, 0, 0, 1, 63);
  std::vector<std::uint8_t> sector(1025);
  EXPECT_EQ(media_test::TrackIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, packet, sector),
            ERROR_WRITE_PROTECT);
  CloseDisk(handle);
}

TEST(PhysicalDiskTracks, AWriteLandsInOneSectorAndTheVolumeStaysClean) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.CopyOf("disk.img", "disk.img");
  media_test::ScopedMedia media("disk 0=" + image);
  const media_test::LayoutRecord volume = media_test::LayoutVolume('C');
  // The volume's place is given in sectors from the start of the disk, as the track calls need it.
  const std::uint64_t first = volume.Number("first");
  USHORT handle = 0;
  ASSERT_EQ(OpenDisk("1:", handle), NO_ERROR);
  // The boot sector, the first FAT, the root directory and a data sector of C.
  const std::uint64_t fat = first + volume.Number("reserved");
  // The root directory follows the last FAT. With first 2048, 1 reserved sector and 2 FATs of 100
  // sectors, fat is 2049 and root is 2249.
  const std::uint64_t root = fat + volume.Number("fats") * volume.Number("sectors_per_fat");
  for (std::uint64_t sector : {first, fat, root, root + 40}) {
    SCOPED_TRACE(sector);
    std::vector<std::uint8_t> original;
    ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, sector, 255, 63, original), NO_ERROR);
    // Sector 2048, for example, is cylinder 0, head 32, index 32, because 32 * 63 + 32 = 2048.
    media_test::TrackPlace place = media_test::PlaceOf(sector, 255, 63);
    std::vector<std::uint8_t> packet = media_test::TrackPacket(place.head, place.cylinder, place.index, 1, 63);
    std::vector<std::uint8_t> changed(1025, 0xC3);
    ASSERT_EQ(media_test::TrackIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, packet, changed), NO_ERROR);
    std::vector<std::uint64_t> differing = media_test::DifferingBytes(image, FixturePath("disk.img"));
    // The number of differing bytes is not fixed at 512, because bytes that already were 0xC3 do
    // not show up.
    EXPECT_FALSE(differing.empty());
    for (std::uint64_t offset : differing) ASSERT_EQ(offset / 512, sector);
    // The read gave 512 bytes; padding brings the buffer to the length used for the first write.
    original.resize(1025, 0);
    // Putting the old contents back lets the next round compare with the fixture again, so that
    // only its own sector differs.
    ASSERT_EQ(media_test::TrackIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, packet, original), NO_ERROR);
  }
  CloseDisk(handle);
  EXPECT_TRUE(media_test::DifferingBytes(image, FixturePath("disk.img")).empty());
  std::string extracted = scratch.File("c.img");
  std::string report;
  // fsck.fat expects the file system at the start of its file, so the volume is first cut out of
  // the disk image. With bs=512, skip and count are in sectors.
  ASSERT_EQ(media_test::RunCommand("dd if=" + image + " of=" + extracted + " bs=512 skip=" + std::to_string(first) +
                                   " count=" + volume.Text("sectors") + " status=none"),
            0);
  // With -n the checker changes nothing, and status 0 means it found no errors.
  EXPECT_EQ(media_test::RunCommand("fsck.fat -n " + extracted, &report), 0) << report;
}

// Two handles on one disk compete for its lock, and the lock also bars writes through a volume on
// that disk.
TEST(PhysicalDiskLocks, ADiskLockShutsOutOtherHandles) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.CopyOf("disk.img", "disk.img");
  media_test::ScopedMedia media("disk 0=" + image);
  USHORT first = 0, second = 0;
  ASSERT_EQ(OpenDisk("1:", first), NO_ERROR);
  ASSERT_EQ(OpenDisk("1:", second), NO_ERROR);
  BYTE parameter = 0, data = 0;
  ULONG parameterLength = 1, dataLength = 1;
  ASSERT_EQ(DosDevIOCtl(first, IOCTL_PHYSICALDISK, PDSK_LOCKPHYSDRIVE, &parameter, 1, &parameterLength, &data, 1,
                        &dataLength),
            NO_ERROR);
  EXPECT_EQ(DosDevIOCtl(second, IOCTL_PHYSICALDISK, PDSK_LOCKPHYSDRIVE, &parameter, 1, &parameterLength, &data, 1,
                        &dataLength),
            ERROR_DRIVE_LOCKED);
  // A volume of the locked disk cannot be written either.
  unsigned long volume = 0;
  // The volume can still be opened for writing while the disk is locked; the write is what fails.
  ASSERT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READWRITE, volume), NO_ERROR);
  std::vector<std::uint8_t> sector(512);
  ULONG actual = 0;
  EXPECT_EQ(DosWrite(static_cast<HFILE>(volume), sector.data(), 512, &actual), ERROR_DRIVE_LOCKED);
  DosClose(static_cast<HFILE>(volume));
  // Closing the holder frees the disk.
  CloseDisk(first);
  EXPECT_EQ(DosDevIOCtl(second, IOCTL_PHYSICALDISK, PDSK_LOCKPHYSDRIVE, &parameter, 1, &parameterLength, &data, 1,
                        &dataLength),
            NO_ERROR);
  CloseDisk(second);
}

}  // namespace

#include "os2/media/medium.h"
#include "os2/media/track_transfer.h"

namespace {

// A 48 MiB image partitioned by sfdisk: its MBR's entries speak of 255 heads,
// so whole cylinders would leave its end out of reach.
TEST(PhysicalDiskGeometry, EverySectorOfThePartitionedImageIsReachable) {
  media_test::ScratchFolder scratch;
  const std::string image = scratch.File("48m.img");
  // The first partition starts at sector 2048 and takes 49152 sectors, or 24 MiB; the second takes
  // the rest. The two --no options fit a plain file, which has no kernel partition table to read
  // again.
  ASSERT_EQ(media_test::RunCommand("truncate -s 48M " + image + " && printf '2048,49152,6\\n,,c\\n' | sfdisk -q "
                                   "--no-reread --no-tell-kernel " + image + " >/dev/null"),
            0);
  // 2048 sectors of 512 bytes make 1 MiB, so the image has 98304 sectors.
  constexpr std::uint64_t kSectors = 48 * 2048;
  // Marks the last sector after sfdisk has run, so that reading it back proves the end of the
  // image was reached.
  media_test::WriteFileBytes(image, (kSectors - 1) * 512, std::vector<std::uint8_t>(512, 0x5A));
  media_test::ScopedMedia media("disk 0=" + image);
  USHORT count = 0, handle = 0;
  ASSERT_EQ(CountDisks(count), NO_ERROR);
  ASSERT_EQ(OpenDisk("1:", handle), NO_ERROR);
  DEVICEPARAMETERBLOCK block;
  ASSERT_EQ(Geometry(handle, block), NO_ERROR);
  const unsigned cylinders = block.cCylinders, heads = block.cHeads, perTrack = block.cSectorsPerTrack;
  // The product is formed in 64 bits. With 255 heads and 63 sectors a cylinder has 16065 sectors:
  // 6 cylinders would leave the last 1914 sectors out, while 7 give 112455, which is 14151 more
  // than the image holds.
  const std::uint64_t total = std::uint64_t{cylinders} * heads * perTrack;
  EXPECT_GE(total, kSectors);
  EXPECT_LT(total - kSectors, std::uint64_t{heads} * perTrack);  // one partial cylinder at most
  std::vector<std::uint8_t> data;
  ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, kSectors - 1, heads, perTrack, data), NO_ERROR);
  EXPECT_EQ(data, std::vector<std::uint8_t>(512, 0x5A));
  // A geometry that divides the image evenly leaves nothing past its end, and then there is
  // nothing to test.
  if (total > kSectors) {
    // The rest of the partial last cylinder is not there.
    EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, kSectors, heads, perTrack, data),
              ERROR_SECTOR_NOT_FOUND);
    EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_PHYSICALDISK, total - 1, heads, perTrack, data),
              ERROR_SECTOR_NOT_FOUND);
  }
  CloseDisk(handle);
}

// Whatever gives a geometry beyond the rule, no sector is transferred with it:
// its 16-bit arithmetic would name one sector and reach another.
TEST(PhysicalDiskGeometry, TrackTransfersRefuseAGeometryBeyondTheRule) {
  media_test::ScratchFolder scratch;
  const std::string image = scratch.CopyOf("disk.img", "disk.img");
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  // The medium is opened directly, without a drive map, so that the test can hand any geometry to
  // the transfer itself.
  ASSERT_EQ(os2::media::Medium::Open(image, {}, medium, message), NO_ERROR) << message;
  const std::vector<std::uint8_t> before = ReadFileBytes(image, 0, 64 * 512);
  struct Case {
    os2::media::Geometry geometry;
    APIRET expected;
  };
  // In 16 bits, 65535 * 65535 would wrap to 1 and 256 * 257 = 65792 to 256, so a wrong sector
  // would be reached. Zero heads give a cylinder without sectors. The accepted geometry stands
  // last because its transfer may change the image, after which the comparison with "before" would
  // no longer hold.
  const Case cases[] = {
      {{1, 65535, 65535}, ERROR_SECTOR_NOT_FOUND},
      {{65535, 65535, 65535}, ERROR_SECTOR_NOT_FOUND},
      {{16, 256, 257}, ERROR_SECTOR_NOT_FOUND},
      {{16, 0, 63}, ERROR_SECTOR_NOT_FOUND},
      {{16, 255, 63}, NO_ERROR},
  };
  for (const Case& item : cases) {
    // The region covers the whole medium from byte 0, so a refusal comes from the geometry and not
    // from a sector out of range.
    os2::media::TrackRegion region{medium.get(), 0, medium->Bytes(), item.geometry, 0, nullptr};
    std::vector<std::uint8_t> packet = media_test::TrackPacket(0, 0, 1, 1, 2);  // sector 2 of track 0
    std::vector<std::uint8_t> data(1025, 0xEE);
    ULONG transferred = 0;
    EXPECT_EQ(os2::media::TransferTrack(region, true, packet.data(), static_cast<ULONG>(packet.size()), data.data(),
                                        static_cast<ULONG>(data.size()), &transferred),
              item.expected);
    // A refused transfer must report nothing moved and leave the first 64 sectors, which include
    // all of a 63-sector first track, as they were.
    if (item.expected != NO_ERROR) {
      EXPECT_EQ(transferred, 0u);
      EXPECT_EQ(ReadFileBytes(image, 0, 64 * 512), before);
    }
  }
}

}  // namespace
