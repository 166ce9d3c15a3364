// Media of any content: every call answers with a return code, never a crash
// or an access outside its buffers (the sanitizers watch).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2.h"

namespace {

// One row of the image table. Both flags only shape the random start of the image, so they have no
// effect below 512 bytes, where nothing random is written and the file stays all zeros.
struct DamagedImage {
  const char* name;
  std::size_t bytes;
  bool partitionTable;  // a 0xAA55 sector 0 with random entries
  bool fatBootSector;   // a jump instruction and random parameter fields
};

// The seed fixes the content: the same count and seed give the same bytes in every run, so a
// failing round can be repeated.
std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

// Return codes are mostly dropped on purpose, because random content may rightly fail. Only a
// parameter block that was reported as good is held to a rule: its geometry must be usable as a
// divisor.
void ExerciseDrive(char letter) {
  unsigned long handle = 0;
  if (media_test::OpenDrive(letter, OPEN_ACCESS_READONLY, handle) != NO_ERROR) return;
  BIOSPARAMETERBLOCK bpb;
  BYTE command = BUILD_BPB_FROM_MEDIUM;
  ULONG parameterLength = 1, dataLength = sizeof bpb;
  APIRET rc = DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, 1, &parameterLength,
                          &bpb, sizeof bpb, &dataLength);
  if (rc == NO_ERROR) {
    unsigned heads = bpb.cHeads, perTrack = bpb.usSectorsPerTrack;
    ASSERT_NE(heads, 0u);
    ASSERT_NE(perTrack, 0u);
    // The first two sectors of the volume, then one that lies past the end of a 1440 KB diskette
    // (2880 sectors). Widening to 64 bits before adding keeps a large hidden count from wrapping.
    for (std::uint64_t sector : {std::uint64_t{bpb.cHiddenSectors}, std::uint64_t{bpb.cHiddenSectors} + 1,
                                 std::uint64_t{bpb.cHiddenSectors} + 5000}) {
      std::vector<std::uint8_t> data;
      media_test::ReadSectorByTrack(handle, IOCTL_DISK, sector, heads, perTrack, data);
    }
  }
  std::vector<std::uint8_t> buffer(4096);
  ULONG actual = 0;
  DosRead(static_cast<HFILE>(handle), buffer.data(), static_cast<ULONG>(buffer.size()), &actual);
  DosClose(static_cast<HFILE>(handle));
  FSALLOCATE allocation;
  FSINFO info;
  // These queries take a drive number instead of a handle, A = 1 to Z = 26, so they still work
  // after the close.
  DosQueryFSInfo(static_cast<ULONG>(letter - 'A' + 1), FSIL_ALLOC, &allocation, sizeof allocation);
  DosQueryFSInfo(static_cast<ULONG>(letter - 'A' + 1), FSIL_VOLSER, &info, sizeof info);
  std::vector<std::uint8_t> attach(64);
  ULONG length = static_cast<ULONG>(attach.size());
  char name[3] = {letter, ':', '\0'};
  DosQueryFSAttach(name, 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(attach.data()), &length);
}

// Seven images with eight rounds each. The seed runs on from image to image, 1 to 56, so no two
// rounds share their content.
TEST(DamagedMedia, EveryCallAnswersWithoutCrashing) {
  const DamagedImage images[] = {
      {"empty", 0, false, false},
      {"shorter than a sector", 100, false, false},
      {"one sector", 512, true, false},
      {"random partition table", 4 << 20, true, false},
      {"random FAT boot sector", 1440 * 1024, false, true},
      {"random FAT boot sector on a hard-disk size", 3 << 20, false, true},
      {"random everything", 1 << 20, false, false},
  };
  std::uint32_t seed = 1;
  for (const DamagedImage& item : images) {
    for (int round = 0; round < 8; ++round, ++seed) {
      SCOPED_TRACE(std::string(item.name) + " round " + std::to_string(round));
      media_test::ScratchFolder scratch;
      std::string image = scratch.File("damaged.img");
      ASSERT_EQ(media_test::RunCommand("truncate -s " + std::to_string(item.bytes) + " " + image), 0);
      if (item.bytes >= 512) {
        std::vector<std::uint8_t> start = RandomBytes(std::min<std::size_t>(item.bytes, 64 * 1024), seed);
        if (item.partitionTable) {
          start[510] = 0x55;
          start[511] = 0xAA;
          // Four entries of 16 bytes from offset 446 end at 510, just before the signature. One
          // entry per round becomes an extended partition: seed 1 gives entry 1 type 0x05, seed 2
          // gives entry 2 type 0x0F.
          for (int entry = 0; entry < 4; ++entry) {
            start[446 + 16 * entry] = (seed + entry) % 3 == 0 ? 0x80 : 0x00;
            if (entry == static_cast<int>(seed % 4)) start[446 + 16 * entry + 4] = seed % 2 ? 0x05 : 0x0F;
          }
        }
        if (item.fatBootSector) {
          start[0] = 0xEB;
          // Eight consecutive seeds take this through 1, 2, 4 up to 128.
          start[13] = static_cast<std::uint8_t>(1u << (seed % 8));  // a power of two, sometimes in range
          // Bytes 11 and 12 read as 0x0200, a sector size of 512, so the random fields behind them
          // get looked at too.
          start[11] = 0x00;
          start[12] = 0x02;
        }
        media_test::WriteFileBytes(image, 0, start);
        // A second random sector where an EBR chain may lead.
        if (item.bytes > 1 << 20) media_test::WriteFileBytes(image, 1 << 20, RandomBytes(512, seed + 1000));
      }
      // The same image serves as a partitioned disk and as a diskette, so both ways of reading it
      // meet the damage.
      media_test::ScopedMedia media("disk 0=" + image + ";drive A=" + image);
      USHORT count = 0;
      ASSERT_EQ(DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0), NO_ERROR);
      USHORT disk = 0;
      char unit[3] = "1:";
      if (DosPhysicalDisk(INFO_GETIOCTLHANDLE, &disk, sizeof disk, unit, sizeof unit) == NO_ERROR) {
        DEVICEPARAMETERBLOCK block;
        BYTE command = 0;
        ULONG parameterLength = 1, dataLength = sizeof block;
        ASSERT_EQ(DosDevIOCtl(disk, IOCTL_PHYSICALDISK, PDSK_GETPHYSDEVICEPARAMS, &command, 1, &parameterLength,
                              &block, sizeof block, &dataLength),
                  NO_ERROR);
        unsigned heads = block.cHeads, perTrack = block.cSectorsPerTrack;
        EXPECT_NE(heads, 0u);
        EXPECT_NE(perTrack, 0u);
        // The last number lies far beyond the largest image, 4 MiB or 8192 sectors.
        for (std::uint64_t sector : {0u, 1u, 63u, 100000u}) {
          std::vector<std::uint8_t> data;
          media_test::ReadSectorByTrack(disk, IOCTL_PHYSICALDISK, sector, heads, perTrack, data);
        }
        DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &disk, sizeof disk);
      }
      // Random partition entries may or may not yield drives, so every letter is tried, and those
      // that do not open return at once.
      for (char letter = 'A'; letter <= 'Z'; ++letter) ExerciseDrive(letter);
    }
  }
}

}  // namespace
