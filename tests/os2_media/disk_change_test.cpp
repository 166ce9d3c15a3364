// The change line of a diskette drive: an image replaced behind drive A
// answers ERROR_DISK_CHANGE once, at the next DASD open, and the open after
// it reads the new diskette. What the drive's own handles write is no change.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2.h"

namespace {

std::vector<std::uint8_t> BootSectorThroughTheDrive(char letter) {
  unsigned long handle = 0;
  std::vector<std::uint8_t> bytes(512);
  if (media_test::OpenDrive(letter, OPEN_ACCESS_READONLY, handle) != NO_ERROR) return {};
  ULONG got = 0;
  DosRead(static_cast<HFILE>(handle), bytes.data(), 512, &got);
  DosClose(static_cast<HFILE>(handle));
  return bytes;
}

void Replace(const std::string& image, const std::string& by, bool inPlace) {
  if (inPlace) {
    std::filesystem::copy_file(by, image, std::filesystem::copy_options::overwrite_existing);
  } else {
    const std::string fresh = image + ".new";
    std::filesystem::copy_file(by, fresh, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(fresh, image);
  }
}

TEST(DiskChange, AReplacedDisketteAnswers107OnceThenTheNewOneIsRead) {
  for (bool inPlace : {false, true}) {
    media_test::ScratchFolder scratch;
    const std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
    const std::string other = scratch.CopyOf("floppy-720.img", "other.img");
    media_test::ScopedMedia media("disk 0=;drive A=" + image);
    EXPECT_EQ(BootSectorThroughTheDrive('A'), media_test::ReadFileBytes(image, 0, 512));
    EXPECT_EQ(BootSectorThroughTheDrive('A'), media_test::ReadFileBytes(image, 0, 512));  // no change, no 107

    Replace(image, other, inPlace);
    unsigned long handle = 0;
    EXPECT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), ERROR_DISK_CHANGE) << inPlace;
    EXPECT_EQ(BootSectorThroughTheDrive('A'), media_test::ReadFileBytes(other, 0, 512)) << inPlace;
    // The new diskette's parameter block, and no second 107.
    ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), NO_ERROR);
    BYTE command = 1;
    ULONG commandLength = 1;
    BIOSPARAMETERBLOCK bpb = {};
    ULONG length = sizeof bpb;
    ASSERT_EQ(DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, 1, &commandLength,
                          &bpb, sizeof bpb, &length),
              NO_ERROR);
    EXPECT_EQ(static_cast<unsigned>(bpb.usSectorsPerTrack), 9u) << inPlace;  // 720 KB
    DosClose(static_cast<HFILE>(handle));
  }
}

TEST(DiskChange, WritesThroughTheDriveAreNoChangeAndFixedDisksHaveNoChangeLine) {
  media_test::ScratchFolder scratch;
  const std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
  const std::string disk = scratch.CopyOf("disk.img", "disk.img");
  media_test::ScopedMedia media("disk 0=" + disk + ";drive A=" + image);
  // The boot sector written through the drive's own handle.
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READWRITE, handle), NO_ERROR);
  std::vector<std::uint8_t> boot = media_test::ReadFileBytes(image, 0, 512);
  boot[43] = 'X';  // a byte of the label
  ULONG written = 0;
  ASSERT_EQ(DosWrite(static_cast<HFILE>(handle), boot.data(), 512, &written), NO_ERROR);
  DosClose(static_cast<HFILE>(handle));
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  DosClose(static_cast<HFILE>(handle));
  // Drive C is a partition of a fixed disk: an image changed behind it is no
  // diskette change.
  ASSERT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  DosClose(static_cast<HFILE>(handle));
  media_test::WriteFileBytes(disk, 2048 * 512 + 43, {'Y'});
  ASSERT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  DosClose(static_cast<HFILE>(handle));
}

TEST(DiskChange, AnEmptyDriveIsNotReadyAndAVanishedImageToo) {
  media_test::ScratchFolder scratch;
  const std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
  media_test::ScopedMedia media("disk 0=;drive A=;drive B=" + image);
  unsigned long handle = 0;
  EXPECT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), ERROR_NOT_READY);
  FSINFO info = {};
  EXPECT_EQ(DosQueryFSInfo(1, FSIL_VOLSER, &info, sizeof info), ERROR_NOT_READY);
  ASSERT_EQ(media_test::OpenDrive('B', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  DosClose(static_cast<HFILE>(handle));
  std::filesystem::remove(image);
  EXPECT_EQ(media_test::OpenDrive('B', OPEN_ACCESS_READONLY, handle), ERROR_NOT_READY);
}

}  // namespace
