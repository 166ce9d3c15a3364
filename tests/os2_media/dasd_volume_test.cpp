// Drives opened for direct access: parameter blocks, track packets of
// category 8, positioned transfers, locks, and the errors of bad, missing,
// read-only and damaged media.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2.h"

namespace {

using media_test::FixturePath;
using media_test::LayoutVolume;
using media_test::ReadFileBytes;

// A field of a packed structure, by value (gtest's macros would bind a
// reference to a misaligned field).
template <typename Field>
Field Value(Field field) {
  return field;
}

// Boot sector fields are little-endian: bytes 0x00, 0x02 give 512. The caller must see to it that
// at + 1 lies inside the vector.
std::uint16_t Le16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
// The top byte is widened to unsigned first, because a value of 0x80 or more shifted left by 24
// does not fit a signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// Hands back the return code unjudged, so that tests can expect failures as well as blocks.
APIRET QueryBpb(unsigned long handle, BIOSPARAMETERBLOCK& bpb) {
  BYTE command[2] = {BUILD_BPB_FROM_MEDIUM, 0};
  ULONG parameterLength = sizeof command;
  ULONG dataLength = sizeof bpb;
  // A field the call leaves unwritten then shows as 0xEE bytes and cannot pass for a genuine zero.
  std::memset(&bpb, 0xEE, sizeof bpb);
  return DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, DSK_GETDEVICEPARAMS, command, sizeof command,
                     &parameterLength, &bpb, sizeof bpb, &dataLength);
}

// The diskettes are drives A and B, and the volumes of the partitioned disk follow from C on.
std::string FixtureMedia() {
  return "disk 0=" + FixturePath("disk.img") + ";drive A=" + FixturePath("floppy-1440.img") +
         ";drive B=" + FixturePath("floppy-720.img");
}

// A number from fsstat's report: the first number after `label`, or the
// second one of a range "label a - b" when `second` is set.
std::uint64_t FsstatNumber(const std::string& report, const std::string& label, bool second = false) {
  std::size_t at = report.find(label);
  // A missing label is recorded as a failure but does not end the test; the 0 lets the remaining
  // comparisons run.
  if (at == std::string::npos) {
    ADD_FAILURE() << "fsstat reports no \"" << label << "\"";
    return 0;
  }
  std::istringstream in(report.substr(at + label.size()));
  std::uint64_t first = 0, last = 0;
  std::string dash;
  in >> first;
  // A range needs blanks around its dash to be split here: from "0 - 2879" the first number is 0
  // and the second 2879.
  if (!second) return first;
  in >> dash >> last;
  return last;
}

// Each block is held against sources that do not pass through the drive calls: the raw boot
// sector, the report of fsstat and the layout record of the fixture.
TEST(DasdParameterBlocks, EqualWhatMkfsMadeAndFsstatReports) {
  media_test::ScopedMedia media(FixtureMedia());
  struct Case {
    char letter;
    BYTE deviceType;
    USHORT attributes;
  };
  // The 1440 KB diskette is expected to report DEVTYPE_UNKNOWN, while the 720 KB one has a type of
  // its own. Volumes of the partitioned disk are fixed and not removable.
  const Case cases[] = {{'A', DEVTYPE_UNKNOWN, DEVATTR_CHANGELINE}, {'B', DEVTYPE_35, DEVATTR_CHANGELINE},
                        {'C', DEVTYPE_FIXED, DEVATTR_NONREMOVABLE}, {'D', DEVTYPE_FIXED, DEVATTR_NONREMOVABLE},
                        {'E', DEVTYPE_FIXED, DEVATTR_NONREMOVABLE}, {'F', DEVTYPE_FIXED, DEVATTR_NONREMOVABLE},
                        {'G', DEVTYPE_FIXED, DEVATTR_NONREMOVABLE}};
  for (const Case& item : cases) {
    SCOPED_TRACE(std::string("drive ") + item.letter);
    const media_test::LayoutRecord layout = LayoutVolume(item.letter);
    const std::string image = FixturePath(layout.Text("image"));
    const std::uint64_t first = layout.Number("first");
    // The layout counts in sectors from the start of the image file, so the boot sector lies at
    // byte first x 512. For a diskette image this is how the same code serves both kinds.
    const std::vector<std::uint8_t> boot = ReadFileBytes(image, first * 512, 512);
    std::string report;
    ASSERT_EQ(media_test::RunCommand("fsstat -o " + std::to_string(first) + " " + image, &report), 0) << report;

    unsigned long handle = 0;
    ASSERT_EQ(media_test::OpenDrive(item.letter, OPEN_ACCESS_READONLY, handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb;
    ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
    EXPECT_EQ(DosClose(static_cast<HFILE>(handle)), NO_ERROR);

    EXPECT_EQ(Value(bpb.usBytesPerSector), Le16(boot, 11));
    EXPECT_EQ(Value(bpb.usBytesPerSector), FsstatNumber(report, "Sector Size:"));
    EXPECT_EQ(Value(bpb.bSectorsPerCluster), boot[13]);
    // The report gives the cluster size in bytes and the block in sectors: 1024 bytes over 512
    // would be 2.
    EXPECT_EQ(Value(bpb.bSectorsPerCluster), FsstatNumber(report, "Cluster Size:") / Value(bpb.usBytesPerSector));
    // The first FAT follows the reserved sectors directly, so the number of its first sector
    // equals their count.
    EXPECT_EQ(Value(bpb.usReservedSectors), FsstatNumber(report, "* FAT 0:"));
    EXPECT_EQ(Value(bpb.cFATs), boot[16]);
    EXPECT_EQ(Value(bpb.cRootEntries), Le16(boot, 17));
    EXPECT_EQ(Value(bpb.cSectors), Le16(boot, 19));
    EXPECT_EQ(Value(bpb.cLargeSectors), Le32(boot, 32));
    // A FAT volume keeps its size in the 16-bit field when it fits there; otherwise that field is
    // 0 and the 32-bit one holds it.
    const std::uint64_t total = bpb.cSectors != 0 ? bpb.cSectors : bpb.cLargeSectors;
    // The range counts from 0 and includes its end, so 0 - 2879 means 2880 sectors.
    EXPECT_EQ(total, FsstatNumber(report, "Total Range:", true) + 1);
    EXPECT_EQ(total, layout.Number("fs_sectors"));
    EXPECT_EQ(Value(bpb.bMedia), boot[21]);
    EXPECT_EQ(Value(bpb.usSectorsPerFAT), Le16(boot, 22));
    // FAT32 sets the 16-bit length field to 0 and keeps the real length elsewhere, so the range
    // can be compared for FAT12 and FAT16 only. A FAT at 1 - 9 with one reserved sector gives 9 -
    // 1 + 1 = 9.
    if (layout.Number("fat") != 32) {
      EXPECT_EQ(Value(bpb.usSectorsPerFAT), FsstatNumber(report, "* FAT 0:", true) - Value(bpb.usReservedSectors) + 1);
    }
    EXPECT_EQ(Value(bpb.usSectorsPerTrack), Le16(boot, 24));
    EXPECT_EQ(Value(bpb.cHeads), Le16(boot, 26));
    // Disk-absolute, whatever the boot sector of a logical drive stores.
    EXPECT_EQ(Value(bpb.cHiddenSectors), first);
    // The report repeats the number stored in the boot sector, which has its own entry in the
    // layout because it need not equal the volume's true start.
    EXPECT_EQ(FsstatNumber(report, "Sectors before file system:"), layout.Number("boot_hidden"));
    const std::uint64_t perCylinder = std::uint64_t{bpb.cHeads} * bpb.usSectorsPerTrack;
    // Rounded up, so a partly used last cylinder counts: 2880 sectors at 2 x 18 give 80, and 2881
    // would give 81.
    EXPECT_EQ(Value(bpb.cCylinders), (total + perCylinder - 1) / perCylinder);
    EXPECT_EQ(Value(bpb.bDeviceType), item.deviceType);
    EXPECT_EQ(Value(bpb.fsDeviceAttr), item.attributes);
  }
}

// Drive H has no FAT parameters to copy. The block is made up from the partition's place and size,
// with one sector per cluster, no FATs and a geometry of 255 heads by 63 sectors.
TEST(DasdParameterBlocks, AreSynthesizedForOtherFileSystems) {
  media_test::ScopedMedia media(FixtureMedia());
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('H', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  BIOSPARAMETERBLOCK bpb;
  ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
  DosClose(static_cast<HFILE>(handle));
  const media_test::LayoutRecord layout = LayoutVolume('H');
  EXPECT_EQ(Value(bpb.usBytesPerSector), 512);
  EXPECT_EQ(Value(bpb.bSectorsPerCluster), 1);
  EXPECT_EQ(Value(bpb.cFATs), 0);
  EXPECT_EQ(Value(bpb.cSectors), layout.Number("sectors"));
  EXPECT_EQ(Value(bpb.cHiddenSectors), layout.Number("first"));
  EXPECT_EQ(Value(bpb.usSectorsPerTrack), 63);
  EXPECT_EQ(Value(bpb.cHeads), 255);
  // One cylinder holds 255 x 63 = 16065 sectors, and the small partition rounds up to a single
  // one.
  EXPECT_EQ(Value(bpb.cCylinders), 1);
  EXPECT_EQ(Value(bpb.bDeviceType), DEVTYPE_FIXED);
  EXPECT_EQ(Value(bpb.fsDeviceAttr), DEVATTR_NONREMOVABLE);
}

// Opening does not look for a file system, so a volume of zeros opens. The error comes from the
// first call that needs its parameter block.
TEST(DasdParameterBlocks, AVolumeWithoutFileSystemIsNotADosDisk) {
  media_test::ScratchFolder scratch;
  std::string blank = scratch.File("blank.img");
  ASSERT_EQ(media_test::RunCommand("truncate -s 100K " + blank), 0);
  media_test::ScopedMedia media("disk 0=;drive Q=" + blank);
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('Q', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  BIOSPARAMETERBLOCK bpb;
  EXPECT_EQ(QueryBpb(handle, bpb), ERROR_NOT_DOS_DISK);
  std::vector<std::uint8_t> data;
  // Sector 0 exists in the image, yet a track read fails as well: without a block there is no
  // geometry to turn cylinder and head into a position.
  EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, 0, 2, 9, data), ERROR_NOT_DOS_DISK);
  DosClose(static_cast<HFILE>(handle));
}

// A damaged boot sector never reaches a division: no heads or no sectors per
// track take the medium's geometry; no sector size or cluster size leaves no
// usable block.
TEST(DasdParameterBlocks, DamagedBootSectorsNeverCrash) {
  struct Case {
    const char* name;
    // Each pair overwrites two bytes, low byte first. A field of one byte therefore takes its
    // neighbour along.
    std::vector<std::pair<std::size_t, std::uint16_t>> words;  // offset, value
    APIRET expected;
  };
  // Offsets 24 and 26 hold the geometry, which can be replaced from the medium. Offsets 11 and 13
  // hold the sector and cluster size, for which there is no substitute, so those rows expect an
  // error.
  const Case cases[] = {
      {"no sectors per track", {{24, 0}}, NO_ERROR},
      {"no heads", {{26, 0}}, NO_ERROR},
      {"no geometry at all", {{24, 0}, {26, 0}}, NO_ERROR},
      {"no bytes per sector", {{11, 0}}, ERROR_NOT_DOS_DISK},
      {"no sectors per cluster", {{13, 0x0200}}, ERROR_NOT_DOS_DISK},  // byte 13 = 0, byte 14 kept
      {"sector size not a power of two", {{11, 768}}, ERROR_NOT_DOS_DISK},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    media_test::ScratchFolder scratch;
    std::string image = scratch.CopyOf("floppy-1440.img", "damaged.img");
    for (const auto& [offset, value] : item.words) {
      media_test::WriteFileBytes(image, offset,
                                 {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
    }
    // The word at 13 also hit byte 14, the low byte of the reserved sector count. Putting it back
    // leaves the cluster size as the only damage. The name is compared as a string because
    // comparing two char pointers would compare addresses.
    if (item.name == std::string("no sectors per cluster")) {
      std::vector<std::uint8_t> original = ReadFileBytes(FixturePath("floppy-1440.img"), 14, 1);
      media_test::WriteFileBytes(image, 14, original);
    }
    media_test::ScopedMedia media("disk 0=;drive A=" + image);
    unsigned long handle = 0;
    // The open succeeds for every row, whatever the damage; the parameter block query is where the
    // rows part.
    ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb;
    ASSERT_EQ(QueryBpb(handle, bpb), item.expected);
    std::vector<std::uint8_t> data;
    if (item.expected == NO_ERROR) {
      // The values of an intact 1440 KB diskette, 80 x 2 x 18 = 2880 sectors, are expected no
      // matter which of the geometry fields was zeroed.
      EXPECT_EQ(Value(bpb.usSectorsPerTrack), 18);
      EXPECT_EQ(Value(bpb.cHeads), 2);
      EXPECT_EQ(Value(bpb.cCylinders), 80);
      // Sector 37 is cylinder 1, head 0, second sector of the track (36 + 1), so a wrong head or
      // track count would fetch other bytes.
      ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, 37, 2, 18, data), NO_ERROR);
      EXPECT_EQ(data, ReadFileBytes(image, 37 * 512, 512));
    } else {
      EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, 37, 2, 18, data), ERROR_NOT_DOS_DISK);
    }
    // The file-system queries survive the same boot sector.
    FSALLOCATE allocation;
    FSINFO info;
    ULONG length = 64;
    std::vector<std::uint8_t> attach(64);
    // These two may fail on such a boot sector, so their codes are not checked. The attach query
    // has to succeed even for a volume that is no DOS disk.
    DosQueryFSInfo(1, FSIL_ALLOC, &allocation, sizeof allocation);
    DosQueryFSInfo(1, FSIL_VOLSER, &info, sizeof info);
    EXPECT_EQ(DosQueryFSAttach("A:", 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(attach.data()), &length),
              NO_ERROR);
    DosClose(static_cast<HFILE>(handle));
  }
}

// ---- track packets of category 8 ----

TEST(DasdTracks, EverySectorOfTheDiskettesReadsAsTheImage) {
  // Both passes compare with one copy of the image held in memory, which also saves opening the
  // file again for each of the thousands of sectors.
  media_test::ScopedMedia media(FixtureMedia());
  for (char letter : {'A', 'B'}) {
    SCOPED_TRACE(std::string("drive ") + letter);
    const std::string image = FixturePath(LayoutVolume(letter).Text("image"));
    unsigned long handle = 0;
    ASSERT_EQ(media_test::OpenDrive(letter, OPEN_ACCESS_READONLY, handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb;
    ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
    const unsigned heads = bpb.cHeads, perTrack = bpb.usSectorsPerTrack;
    const std::uint64_t sectors = bpb.cSectors;
    const std::vector<std::uint8_t> whole = ReadFileBytes(image, 0, static_cast<std::size_t>(sectors * 512));
    // Whole tracks, as the surface analysis reads them.
    for (unsigned cylinder = 0; cylinder < bpb.cCylinders; ++cylinder) {
      for (unsigned head = 0; head < heads; ++head) {
        std::vector<std::uint8_t> packet = media_test::TrackPacket(head, cylinder, 0, perTrack, perTrack);
        std::vector<std::uint8_t> track(perTrack * 512);
        unsigned long transferred = 0;
        ASSERT_EQ(media_test::TrackIOCtl(handle, IOCTL_DISK, DSK_READTRACK, packet, track, &transferred), NO_ERROR);
        ASSERT_EQ(transferred, track.size());
        // Byte offset of the track in the image: cylinder 2, head 1 on 2 heads of 18 sectors gives
        // (2 x 2 + 1) x 18 = 90, times 512 = 46080.
        std::size_t at = static_cast<std::size_t>((cylinder * heads + head) * perTrack * 512);
        // Compared in place, so a mismatch names the cylinder and head and does not print two
        // whole tracks.
        ASSERT_TRUE(std::equal(track.begin(), track.end(), whole.begin() + static_cast<std::ptrdiff_t>(at)))
            << "cylinder " << cylinder << " head " << head;
      }
    }
    // Every sector alone, as the sector editor reads it.
    for (std::uint64_t sector = 0; sector < sectors; ++sector) {
      std::vector<std::uint8_t> data;
      ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, sector, heads, perTrack, data), NO_ERROR);
      ASSERT_TRUE(std::equal(data.begin(), data.end(), whole.begin() + static_cast<std::ptrdiff_t>(sector * 512)))
          << "sector " << sector;
    }
    DosClose(static_cast<HFILE>(handle));
  }
}

// Cylinder and head count from the start of the whole disk, even on a handle for one volume, and
// are split with the heads and sectors of that volume's own block.
TEST(DasdTracks, NumberingIsDiskAbsoluteWithTheBlocksGeometry) {
  media_test::ScopedMedia media(FixtureMedia());
  const std::string disk = FixturePath("disk.img");
  for (char letter : {'C', 'D', 'G'}) {
    SCOPED_TRACE(std::string("drive ") + letter);
    unsigned long handle = 0;
    ASSERT_EQ(media_test::OpenDrive(letter, OPEN_ACCESS_READONLY, handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb;
    ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
    const std::uint64_t hidden = bpb.cHiddenSectors;
    const std::uint64_t size = bpb.cSectors != 0 ? bpb.cSectors : bpb.cLargeSectors;
    const unsigned heads = bpb.cHeads, perTrack = bpb.usSectorsPerTrack;
    // Chosen for the carries: the first two sectors, the last of a track's length, the step to the
    // next track, a full cylinder further on, and the last sector of the file system.
    for (std::uint64_t sector : {hidden, hidden + 1, hidden + perTrack - 1, hidden + perTrack,
                                 hidden + std::uint64_t{heads} * perTrack, hidden + size - 1}) {
      std::vector<std::uint8_t> data;
      ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, sector, heads, perTrack, data), NO_ERROR)
          << sector;
      // The expected bytes lie at the same sector number in the disk image. An implementation that
      // added the hidden sectors once more would return others.
      EXPECT_EQ(data, ReadFileBytes(disk, sector * 512, 512)) << sector;
    }
    std::vector<std::uint8_t> data;
    // One sector before the volume exists on the disk but is out of reach of this handle.
    EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, hidden - 1, heads, perTrack, data),
              ERROR_SECTOR_NOT_FOUND);
    // The upper limit comes from the partition's size, not from the file system's, which may be
    // smaller than the partition holding it.
    EXPECT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, hidden + LayoutVolume(letter).Number("sectors"),
                                            heads, perTrack, data),
              ERROR_SECTOR_NOT_FOUND);
    DosClose(static_cast<HFILE>(handle));
  }
}

TEST(DasdTracks, PacketsOutsideTheMediumOrTheTrackAreNotFound) {
  media_test::ScopedMedia media(FixtureMedia());
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  // The numbers up to entries build the packet. Where entry is not -1, that table entry then gets
  // the given number and size.
  struct Case {
    const char* name;
    unsigned head, cylinder, first, count, entries;
    int entry;  // table entry to change, or -1
    unsigned number, size;
    std::size_t dataLength;
    APIRET expected;
  };
  // Places missing on the medium answer "sector not found"; packets that contradict themselves
  // answer "invalid parameter". Index 10 with a count of 9 needs entry 18 of a table that ends at
  // 17. The last track, 79 x 36 + 18 = 2862 to 2879, is the valid neighbour of cylinder 80.
  const Case cases[] = {
      {"last track", 1, 79, 0, 18, 18, -1, 0, 0, 18 * 512, NO_ERROR},
      {"cylinder beyond the end", 0, 80, 0, 1, 18, -1, 0, 0, 1025, ERROR_SECTOR_NOT_FOUND},
      {"no third head", 2, 0, 0, 1, 18, -1, 0, 0, 1025, ERROR_SECTOR_NOT_FOUND},
      {"sector number 0", 0, 0, 0, 1, 18, 0, 0, 512, 1025, ERROR_SECTOR_NOT_FOUND},
      {"sector number beyond the track", 0, 0, 3, 1, 18, 3, 19, 512, 1025, ERROR_SECTOR_NOT_FOUND},
      {"index beyond the table", 0, 0, 18, 1, 18, -1, 0, 0, 1025, ERROR_INVALID_PARAMETER},
      {"count beyond the table", 0, 0, 10, 9, 18, -1, 0, 0, 9 * 512, ERROR_INVALID_PARAMETER},
      {"data length below the sectors", 0, 0, 0, 3, 18, -1, 0, 0, 3 * 512 - 1, ERROR_INVALID_PARAMETER},
      {"sector size 0", 0, 0, 0, 1, 18, 0, 1, 0, 1025, ERROR_INVALID_PARAMETER},
      {"no sectors", 0, 0, 0, 0, 18, -1, 0, 0, 0, NO_ERROR},
  };
  for (const Case& item : cases) {
    std::vector<std::uint8_t> packet =
        media_test::TrackPacket(item.head, item.cylinder, item.first, item.count, item.entries);
    if (item.entry >= 0) media_test::SetTrackEntry(packet, static_cast<unsigned>(item.entry), item.number, item.size);
    // Guard bytes after the data length: nothing may land there.
    std::vector<std::uint8_t> buffer(item.dataLength + 64, 0xA5);
    ULONG parameterLength = static_cast<ULONG>(packet.size());
    ULONG dataLength = static_cast<ULONG>(item.dataLength);
    // Called directly so that the stated data length can be shorter than both the buffer and the
    // sectors asked for.
    EXPECT_EQ(DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, DSK_READTRACK, packet.data(),
                          static_cast<ULONG>(packet.size()), &parameterLength, buffer.data(),
                          static_cast<ULONG>(item.dataLength), &dataLength),
              item.expected)
        << item.name;
    for (std::size_t at = item.dataLength; at < buffer.size(); ++at) {
      ASSERT_EQ(buffer[at], 0xA5) << item.name << " wrote beyond the data length at " << at;
    }
  }
  DosClose(static_cast<HFILE>(handle));
}

// An entry's own size scales its position: (first sector of the track + number - 1) x size. Number
// 7 on the track from 90 is sector 96.
TEST(DasdTracks, EachTableEntryKeepsItsNumberAndSize) {
  media_test::ScopedMedia media(FixtureMedia());
  const std::string image = FixturePath("floppy-1440.img");
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  // Track (cylinder 2, head 1) starts at sector (2 x 2 + 1) x 18 = 90.
  std::vector<std::uint8_t> packet = media_test::TrackPacket(1, 2, 1, 3, 18);
  media_test::SetTrackEntry(packet, 1, 7, 512);    // sector 96: bytes 96 x 512
  media_test::SetTrackEntry(packet, 2, 2, 1024);   // sector 91 of 1024 bytes: bytes 91 x 1024
  media_test::SetTrackEntry(packet, 3, 18, 256);   // sector 107 of 256 bytes: bytes 107 x 256
  // The sectors arrive packed one behind another, each at its own size, 1792 bytes in all.
  std::vector<std::uint8_t> data(512 + 1024 + 256);
  unsigned long transferred = 0;
  ASSERT_EQ(media_test::TrackIOCtl(handle, IOCTL_DISK, DSK_READTRACK, packet, data, &transferred), NO_ERROR);
  EXPECT_EQ(transferred, data.size());
  // Joined in table order, not in disk order: the third piece, at byte 27392, lies before the
  // first one, at 49152.
  std::vector<std::uint8_t> expected = ReadFileBytes(image, 96 * 512, 512);
  for (auto bytes : {ReadFileBytes(image, 91 * 1024, 1024), ReadFileBytes(image, 107 * 256, 256)}) {
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(data, expected);
  DosClose(static_cast<HFILE>(handle));
}

// ---- positioned transfers ----

TEST(DasdPositioned, ReadsStartAtTheVolume) {
  // Offset 0 of a drive handle is the first sector of the volume, unlike track packets, which
  // count from the start of the disk.
  media_test::ScopedMedia media(FixtureMedia());
  const std::string disk = FixturePath("disk.img");
  const std::uint64_t first = LayoutVolume('D').Number("first");
  const std::uint64_t sectors = LayoutVolume('D').Number("sectors");
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('D', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  const HFILE file = static_cast<HFILE>(handle);
  struct Case {
    LONG distance;
    ULONG method;
    std::uint64_t expectedSector;
  };
  // The order of the rows matters, because each read moves the pointer by one sector. After sector
  // 7 it stands at 8, and 512 more gives 9. After the last sector it stands at the end, and three
  // sectors back gives sectors - 3.
  const Case cases[] = {{0, FILE_BEGIN, 0}, {512 * 7, FILE_BEGIN, 7}, {512, FILE_CURRENT, 9},
                        {-512, FILE_END, sectors - 1}, {-512 * 3, FILE_CURRENT, sectors - 3}};
  for (const Case& item : cases) {
    ULONG position = 0;
    ASSERT_EQ(DosSetFilePtr(file, item.distance, item.method, &position), NO_ERROR);
    EXPECT_EQ(position, item.expectedSector * 512);
    std::vector<std::uint8_t> data(512);
    ULONG actual = 0;
    ASSERT_EQ(DosRead(file, data.data(), 512, &actual), NO_ERROR);
    ASSERT_EQ(actual, 512u);
    EXPECT_EQ(data, ReadFileBytes(disk, (first + item.expectedSector) * 512, 512)) << item.expectedSector;
  }
  ULONG position = 0;
  ASSERT_EQ(DosSetFilePtr(file, 0, FILE_END, &position), NO_ERROR);
  std::vector<std::uint8_t> data(512);
  // Preset to a value no such read can return, so the 0 below must have been stored by the call.
  // Reading at the end is a success with no bytes, not an error.
  ULONG actual = 99;
  EXPECT_EQ(DosRead(file, data.data(), 512, &actual), NO_ERROR);
  EXPECT_EQ(actual, 0u);
  EXPECT_EQ(DosSetFilePtr(file, -1, FILE_BEGIN, &position), ERROR_NEGATIVE_SEEK);
  DosClose(file);
}

TEST(DasdPositioned, WritesLandInTheVolume) {
  // Writing goes to a private copy; the fixture stays as it is and serves as the reference for the
  // comparison.
  media_test::ScratchFolder scratch;
  std::string disk = scratch.CopyOf("disk.img", "disk.img");
  media_test::ScopedMedia media("disk 0=" + disk);
  const std::uint64_t first = LayoutVolume('E').Number("first");
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('E', OPEN_ACCESS_READWRITE, handle), NO_ERROR);
  const HFILE file = static_cast<HFILE>(handle);
  ULONG position = 0;
  ASSERT_EQ(DosSetFilePtr(file, 512 * 200, FILE_BEGIN, &position), NO_ERROR);
  std::vector<std::uint8_t> pattern(512);
  // Neighbouring bytes differ, so data shifted by a few bytes would not match.
  for (std::size_t at = 0; at < pattern.size(); ++at) pattern[at] = static_cast<std::uint8_t>(at * 7);
  ULONG actual = 0;
  ASSERT_EQ(DosWrite(file, pattern.data(), 512, &actual), NO_ERROR);
  EXPECT_EQ(actual, 512u);
  DosClose(file);
  // Proves that nothing outside the sector changed. It would also pass if nothing had been written
  // at all, which is why the pattern is read back afterwards.
  for (std::uint64_t offset : media_test::DifferingBytes(disk, FixturePath("disk.img"))) {
    EXPECT_EQ(offset / 512, first + 200);
  }
  EXPECT_EQ(ReadFileBytes(disk, (first + 200) * 512, 512), pattern);
}

// ---- errors ----

TEST(DasdErrors, BadSectorsAnswerCrc) {
  // Bad sectors are numbered from the start of the image. Drive C starts at sector 2048 of its
  // disk, so 2050 is its sector 2.
  media_test::ScopedMedia media("disk 0=" + FixturePath("disk.img") + ",bad=2050-2051;drive A=" +
                                FixturePath("floppy-1440.img") + ",bad=20,100");
  unsigned long drive = 0;
  ASSERT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READONLY, drive), NO_ERROR);
  std::vector<std::uint8_t> data;
  struct Case {
    std::uint64_t sector;
    APIRET expected;
  };
  // The good neighbours on both sides pin down the ends of the bad range.
  for (const Case& item : {Case{2049, NO_ERROR}, Case{2050, ERROR_CRC}, Case{2051, ERROR_CRC}, Case{2052, NO_ERROR}}) {
    EXPECT_EQ(media_test::ReadSectorByTrack(drive, IOCTL_DISK, item.sector, 255, 63, data), item.expected)
        << item.sector;
  }
  // A positioned read across volume sector 2 (disk sector 2050).
  ULONG position = 0, actual = 0;
  // 2048 bytes are volume sectors 0 to 3, with the bad ones in the second half.
  std::vector<std::uint8_t> buffer(2048);
  ASSERT_EQ(DosSetFilePtr(static_cast<HFILE>(drive), 0, FILE_BEGIN, &position), NO_ERROR);
  EXPECT_EQ(DosRead(static_cast<HFILE>(drive), buffer.data(), 2048, &actual), ERROR_CRC);
  DosClose(static_cast<HFILE>(drive));

  unsigned long diskette = 0;
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, diskette), NO_ERROR);
  for (const Case& item : {Case{19, NO_ERROR}, Case{20, ERROR_CRC}, Case{100, ERROR_CRC}, Case{101, NO_ERROR}}) {
    EXPECT_EQ(media_test::ReadSectorByTrack(diskette, IOCTL_DISK, item.sector, 2, 18, data), item.expected)
        << item.sector;
  }
  // A whole track with a bad sector in it: the sectors before it arrive.
  std::vector<std::uint8_t> packet = media_test::TrackPacket(1, 0, 0, 18, 18);  // sectors 18..35
  std::vector<std::uint8_t> track(18 * 512);
  unsigned long transferred = 0;
  EXPECT_EQ(media_test::TrackIOCtl(diskette, IOCTL_DISK, DSK_READTRACK, packet, track, &transferred), ERROR_CRC);
  // The track starts at 18 and sector 20 is bad, so only 18 and 19 are counted as transferred.
  EXPECT_EQ(transferred, 2u * 512);
  DosClose(static_cast<HFILE>(diskette));
}

// Protection comes from two places, the "ro" mark in the media list and the mode of the image
// file, and both must give the same error.
TEST(DasdErrors, ReadOnlyMediaAnswerWriteProtect) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
  std::string readOnlyFile = scratch.CopyOf("floppy-720.img", "b.img");
  ASSERT_EQ(media_test::RunCommand("chmod 444 " + readOnlyFile), 0);
  media_test::ScopedMedia media("disk 0=;drive A=" + image + ",ro;drive B=" + readOnlyFile);
  unsigned long handle = 0;
  // An open that asks for writing is refused at once, so later calls need the read-only handle.
  EXPECT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READWRITE, handle), ERROR_WRITE_PROTECT);
  EXPECT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_WRITEONLY, handle), ERROR_WRITE_PROTECT);
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  std::vector<std::uint8_t> packet = media_test::TrackPacket(0, 0, 0, 1, 18);
  std::vector<std::uint8_t> data(1025);
  // A handle opened for reading still answers "write protect" to a write, by track packet and by
  // position alike.
  EXPECT_EQ(media_test::TrackIOCtl(handle, IOCTL_DISK, DSK_WRITETRACK, packet, data), ERROR_WRITE_PROTECT);
  ULONG actual = 0;
  EXPECT_EQ(DosWrite(static_cast<HFILE>(handle), data.data(), 512, &actual), ERROR_WRITE_PROTECT);
  DosClose(static_cast<HFILE>(handle));
  if (geteuid() != 0) {  // the superuser writes read-only files anyway
    EXPECT_EQ(media_test::OpenDrive('B', OPEN_ACCESS_READWRITE, handle), ERROR_WRITE_PROTECT);
  }
  // The refused writes carried zeros; had one got through, it would show here as a difference.
  EXPECT_TRUE(media_test::DifferingBytes(image, FixturePath("floppy-1440.img")).empty());
}

TEST(DasdErrors, MissingDrivesAndMedia) {
  // Three states of a drive: A is configured without a medium, B has one, and C does not exist
  // because there is no disk.
  media_test::ScopedMedia media("disk 0=;drive A=;drive B=" + FixturePath("floppy-720.img"));
  unsigned long handle = 0;
  EXPECT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READONLY, handle), ERROR_NOT_READY);
  EXPECT_EQ(media_test::OpenDrive('C', OPEN_ACCESS_READONLY, handle), ERROR_INVALID_DRIVE);
  ASSERT_EQ(media_test::OpenDrive('B', OPEN_ACCESS_READONLY, handle), NO_ERROR);
  ULONG parameterLength = 0, dataLength = 0;
  BYTE command = 0;
  // A drive handle does not accept the category of physical disks, although the function number is
  // valid there.
  EXPECT_EQ(DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_PHYSICALDISK, PDSK_GETPHYSDEVICEPARAMS, &command, 1,
                        &parameterLength, nullptr, 0, &dataLength),
            ERROR_INVALID_CATEGORY);
  // Here the category fits and the function is unknown, which has an error code of its own.
  EXPECT_EQ(DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, 0x7F, &command, 1, &parameterLength, nullptr, 0,
                        &dataLength),
            ERROR_INVALID_FUNCTION);
  DosClose(static_cast<HFILE>(handle));
  // The variable still holds the old number after the close; the handle it names is gone.
  EXPECT_EQ(DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, DSK_LOCKDRIVE, &command, 1, &parameterLength,
                        nullptr, 0, &dataLength),
            ERROR_INVALID_HANDLE);
}

// ---- writes, locks and media changes ----

TEST(DasdWrites, ATrackWriteChangesExactlyOneSectorAndUnchangedBytesKeepTheVolumeClean) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
  media_test::ScopedMedia media("disk 0=;drive A=" + image);
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READWRITE, handle), NO_ERROR);
  // The first two sectors, two from further in, and the last: 2879 is cylinder 79, head 1, index
  // 17.
  for (std::uint64_t sector : {0u, 1u, 19u, 100u, 2879u}) {
    SCOPED_TRACE(sector);
    std::vector<std::uint8_t> original;
    ASSERT_EQ(media_test::ReadSectorByTrack(handle, IOCTL_DISK, sector, 2, 18, original), NO_ERROR);
    media_test::TrackPlace place = media_test::PlaceOf(sector, 2, 18);
    std::vector<std::uint8_t> packet = media_test::TrackPacket(place.head, place.cylinder, place.index, 1, 18);
    std::vector<std::uint8_t> changed = original;
    // XOR with a nonzero value changes every byte, so exactly 512 differences are due, whatever
    // the sector held.
    for (std::uint8_t& byte : changed) byte = static_cast<std::uint8_t>(byte ^ 0x5A);
    // The buffer is longer than the one sector named in the packet. The count of 512 also shows
    // that the zeros behind it did not reach the image.
    changed.resize(1025, 0);
    ASSERT_EQ(media_test::TrackIOCtl(handle, IOCTL_DISK, DSK_WRITETRACK, packet, changed), NO_ERROR);
    std::vector<std::uint64_t> differing = media_test::DifferingBytes(image, FixturePath("floppy-1440.img"));
    EXPECT_EQ(differing.size(), 512u);
    for (std::uint64_t offset : differing) ASSERT_EQ(offset / 512, sector);
    original.resize(1025, 0);
    // Restoring the sector makes each round start from the fixture again, so differences never add
    // up from one sector to the next.
    ASSERT_EQ(media_test::TrackIOCtl(handle, IOCTL_DISK, DSK_WRITETRACK, packet, original), NO_ERROR);
    EXPECT_TRUE(media_test::DifferingBytes(image, FixturePath("floppy-1440.img")).empty());
  }
  DosClose(static_cast<HFILE>(handle));
  std::string report;
  // With -n fsck.fat only checks and changes nothing, and it exits with 0 when it finds no errors.
  EXPECT_EQ(media_test::RunCommand("fsck.fat -n " + image, &report), 0) << report;
}

TEST(DasdLocks, OneHolderAmongHandlesAndProcesses) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
  media_test::ScopedMedia media("disk 0=;drive A=" + image);
  unsigned long first = 0, second = 0;
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READWRITE, first), NO_ERROR);
  ASSERT_EQ(media_test::OpenDrive('A', OPEN_ACCESS_READWRITE, second), NO_ERROR);
  // Serves both locking and unlocking, which differ only in the function number and take one byte
  // each way.
  auto lock = [](unsigned long handle, ULONG function) {
    BYTE parameter = 0, data = 0;
    ULONG parameterLength = 1, dataLength = 1;
    return DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, function, &parameter, 1, &parameterLength, &data, 1,
                       &dataLength);
  };
  std::vector<std::uint8_t> sector(512, 0x42);
  ULONG actual = 0;
  ASSERT_EQ(lock(first, DSK_LOCKDRIVE), NO_ERROR);
  // The lock belongs to a handle, not to the process: a second handle of the same process is shut
  // out, from locking and from writing.
  EXPECT_EQ(lock(second, DSK_LOCKDRIVE), ERROR_DRIVE_LOCKED);
  EXPECT_EQ(DosWrite(static_cast<HFILE>(second), sector.data(), 512, &actual), ERROR_DRIVE_LOCKED);
  EXPECT_EQ(DosWrite(static_cast<HFILE>(first), sector.data(), 512, &actual), NO_ERROR);
  // Only the holder can unlock. The failed attempt leaves the lock in place, as the next line
  // needs it to succeed.
  EXPECT_EQ(lock(second, DSK_UNLOCKDRIVE), ERROR_NOT_LOCKED);
  ASSERT_EQ(lock(first, DSK_UNLOCKDRIVE), NO_ERROR);
  ASSERT_EQ(lock(second, DSK_LOCKDRIVE), NO_ERROR);
  // Must be released before the fork, or the child could not get the lock.
  ASSERT_EQ(lock(second, DSK_UNLOCKDRIVE), NO_ERROR);

  // Another process holds the lock.
  int ready[2], release[2];
  // The child reports through the first pipe and waits on the second, so the order of steps does
  // not depend on timing.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own handle and sends its outcome as one byte, because a failed gtest
    // check in the child would not reach the parent's result.
    unsigned long handle = 0;
    char result = media_test::OpenDrive('A', OPEN_ACCESS_READWRITE, handle) == NO_ERROR &&
                          lock(handle, DSK_LOCKDRIVE) == NO_ERROR
                      ? 'y'
                      : 'n';
    (void)!write(ready[1], &result, 1);
    // Blocks here with the lock held until the parent has made its checks.
    char ignored;
    (void)!read(release[0], &ignored, 1);
    // Ends without unlocking and without returning into the test, whose local objects belong to
    // the parent.
    _exit(0);
  }
  char result = 0;
  // Returns only once the child has tried to lock, so the checks below cannot run too early.
  ASSERT_EQ(read(ready[0], &result, 1), 1);
  EXPECT_EQ(result, 'y');
  EXPECT_EQ(lock(first, DSK_LOCKDRIVE), ERROR_DRIVE_LOCKED);
  EXPECT_EQ(DosWrite(static_cast<HFILE>(first), sector.data(), 512, &actual), ERROR_DRIVE_LOCKED);
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // The lock goes away with the child's process, so its end has to be awaited before locking
  // again.
  waitpid(child, &status, 0);
  EXPECT_EQ(lock(first, DSK_LOCKDRIVE), NO_ERROR);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
  DosClose(static_cast<HFILE>(first));
  DosClose(static_cast<HFILE>(second));
}

TEST(DasdMediaChange, RedetermineReadsTheParameterBlockAgain) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.CopyOf("floppy-720.img", "b.img");
  media_test::ScopedMedia media("disk 0=;drive B=" + image);
  unsigned long handle = 0;
  ASSERT_EQ(media_test::OpenDrive('B', OPEN_ACCESS_READWRITE, handle), NO_ERROR);
  BIOSPARAMETERBLOCK bpb;
  ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
  EXPECT_EQ(Value(bpb.usSectorsPerTrack), 9);
  // Another writer gives the boot sector a new geometry.
  media_test::WriteFileBytes(image, 24, {15, 0});
  ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
  EXPECT_EQ(Value(bpb.usSectorsPerTrack), 9);  // the medium as this handle knows it
  BYTE parameter = 0, data = 0;
  ULONG parameterLength = 1, dataLength = 1;
  // Makes the same handle look at the medium anew; no close and reopen is needed.
  ASSERT_EQ(DosDevIOCtl(static_cast<HFILE>(handle), IOCTL_DISK, DSK_REDETERMINEMEDIA, &parameter, 1,
                        &parameterLength, &data, 1, &dataLength),
            NO_ERROR);
  ASSERT_EQ(QueryBpb(handle, bpb), NO_ERROR);
  // The stored 15 is taken as it stands, although a 720 KB diskette has 9 sectors per track; only
  // a zero would be replaced.
  EXPECT_EQ(Value(bpb.usSectorsPerTrack), 15);
  DosClose(static_cast<HFILE>(handle));
}

}  // namespace
