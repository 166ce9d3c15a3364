// Track transfers of several sectors through category 9: a run of sectors
// that follow one another is moved at once, and a failing run still answers
// for the exact sector that fails, with the sectors before it transferred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "media_test_support.h"
#include "os2.h"

namespace {

using media_test::ReadFileBytes;

// 37 sectors on a disk said to be 3 cylinders of 2 heads and 8 sectors: four
// whole tracks and a last track (cylinder 2, head 0) of 5 sectors.
constexpr unsigned kHeads = 2;
// This and kHeads must agree with the chs=3/2/8 of DiskStatement, because ExpectedBytes works out
// positions from them independently of the code under test.
constexpr unsigned kPerTrack = 8;
// Fewer than the 48 sectors the geometry describes, so track (2, 1) has a valid address but no
// sectors.
constexpr unsigned kSectors = 37;

// Every sector's bytes hold its own number and differ from every other's.
std::string StampedImage(const media_test::ScratchFolder& scratch) {
  const std::string path = scratch.File("stamped.img");
  std::ofstream out(path, std::ios::binary);
  for (unsigned sector = 0; sector < kSectors; ++sector) {
    std::vector<char> bytes(512);
    // The cast wraps at 256, but sector * 7 reaches at most 36 * 7 = 252, so no two sectors have
    // the same value at the same place after the stamp.
    for (unsigned i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(sector * 7 + i);
    // The number is laid over the first bytes of the pattern, so a sector that turns up in the
    // wrong place can be recognised.
    std::memcpy(bytes.data(), &sector, sizeof sector);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The stream is closed and flushed on leaving the function, before a caller mounts or reads the
  // file.
  return path;
}

// Extra options follow a comma, as in "disk 0=stamped.img,chs=3/2/8,bad=11"; without any, no comma
// is left at the end.
std::string DiskStatement(const std::string& image, const std::string& options = "") {
  return "disk 0=" + image + ",chs=3/2/8" + (options.empty() ? "" : "," + options);
}

// Holds the handle for category 9 calls and gives it back on destruction. Declare it after the
// ScopedMedia it belongs to: locals are destroyed in reverse order, so the handle is freed while
// the disk is still mounted.
class DiskHandle {
 public:
  DiskHandle() {
    // The unit is text with its terminating zero, and "1:" is the disk that DiskStatement calls 0.
    char unit[3] = {'1', ':', 0};
    // A constructor cannot use ASSERT, which returns from the function. After a failure the handle
    // stays 0 and the test goes on to its own checks.
    EXPECT_EQ(DosPhysicalDisk(INFO_GETIOCTLHANDLE, &handle_, sizeof handle_, unit, sizeof unit), NO_ERROR);
  }
  ~DiskHandle() { DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &handle_, sizeof handle_); }
  unsigned long Handle() const { return handle_; }

 private:
  USHORT handle_ = 0;
};

// The table of a track of kPerTrack sectors numbered `numbers` in that order.
std::vector<std::uint8_t> PacketOf(unsigned cylinder, unsigned head, const std::vector<unsigned>& numbers) {
  // The first index is 0 and the count equals the table's size, so every entry is transferred.
  std::vector<std::uint8_t> packet = media_test::TrackPacket(head, cylinder, 0, static_cast<unsigned>(numbers.size()),
                                                             static_cast<unsigned>(numbers.size()));
  for (unsigned i = 0; i < numbers.size(); ++i) media_test::SetTrackEntry(packet, i, numbers[i], 512);
  return packet;
}

std::vector<unsigned> WholeTrack(unsigned sectors = kPerTrack) {
  std::vector<unsigned> numbers;
  for (unsigned number = 1; number <= sectors; ++number) numbers.push_back(number);
  return numbers;
}

// The image's bytes of the sectors a table names on a track, in table order.
std::vector<std::uint8_t> ExpectedBytes(const std::string& image, unsigned cylinder, unsigned head,
                                        const std::vector<unsigned>& numbers) {
  std::vector<std::uint8_t> bytes;
  for (unsigned number : numbers) {
    // Sector numbers on a track start at 1, hence the - 1. Cylinder 1, head 1, number 1 gives (1 *
    // 2 + 1) * 8 + 0 = 24.
    const std::uint64_t sector = (std::uint64_t{cylinder} * kHeads + head) * kPerTrack + number - 1;
    // Read one at a time and straight from the file, so the expectation depends neither on how the
    // driver groups sectors nor on its list of bad ones.
    const std::vector<std::uint8_t> one = ReadFileBytes(image, sector * 512, 512);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

TEST(TrackRuns, ReadsGiveTheSectorsOfTheTableInItsOrder) {
  // Declared first and so removed last, after the handle and the mounted image inside the folder
  // are gone.
  media_test::ScratchFolder scratch;
  const std::string image = StampedImage(scratch);
  media_test::ScopedMedia media(DiskStatement(image));
  DiskHandle disk;
  struct Case {
    const char* what;
    unsigned cylinder, head;
    std::vector<unsigned> numbers;
  };
  // In {3, 4, 3, 4} the second 3 does not follow the 4, so the transfer has to go back, and the
  // data holds four sectors although only two different ones are read. The last track is asked for
  // its 5 existing sectors only.
  const std::vector<Case> cases = {
      {"the first track", 0, 0, WholeTrack()},
      {"a track of head 1", 1, 1, WholeTrack()},
      {"sectors in reverse", 0, 1, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"two runs with a gap", 1, 0, {1, 2, 5, 6, 7}},
      {"a sector twice", 0, 0, {3, 4, 3, 4}},
      {"the partial last track", 2, 0, WholeTrack(5)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::vector<std::uint8_t> packet = PacketOf(test.cylinder, test.head, test.numbers);
    std::vector<std::uint8_t> data(test.numbers.size() * 512);
    unsigned long transferred = 0;
    ASSERT_EQ(media_test::TrackIOCtl(disk.Handle(), IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet, data,
                                     &transferred),
              NO_ERROR);
    EXPECT_EQ(transferred, data.size());
    EXPECT_EQ(data, ExpectedBytes(image, test.cylinder, test.head, test.numbers));
  }
}

TEST(TrackRuns, AFailingRunAnswersForItsFirstBadSector) {
  media_test::ScratchFolder scratch;
  const std::string image = StampedImage(scratch);
  struct Case {
    const char* what;
    // The option names sectors of the disk counted from 0, while the table counts from 1 on its
    // track: bad=11 is number 4 of track (0, 1).
    const char* bad;
    unsigned cylinder, head;
    std::vector<unsigned> numbers;
    unsigned sectorsBeforeTheFailure;
  };
  // Track (0, 1) holds sectors 8-15; track (2, 0), the last, 32-36.
  const std::vector<Case> cases = {
      {"a bad sector inside the track", "bad=11", 0, 1, WholeTrack(), 3},
      {"two bad sectors: the first counts", "bad=13,10", 0, 1, WholeTrack(), 2},
      {"a bad first sector", "bad=8", 0, 1, WholeTrack(), 0},
      {"a bad last sector", "bad=15", 0, 1, WholeTrack(), 7},
      {"in the second run", "bad=14", 0, 1, {1, 2, 6, 7, 8}, 3},
      {"in the partial last track", "bad=35", 2, 0, WholeTrack(5), 3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Mounted anew for each case because the bad sectors are part of the statement. The handle
    // goes first at the end of each pass, then the medium.
    media_test::ScopedMedia media(DiskStatement(image, test.bad));
    DiskHandle disk;
    std::vector<std::uint8_t> packet = PacketOf(test.cylinder, test.head, test.numbers);
    std::vector<std::uint8_t> data(test.numbers.size() * 512, 0xEE);
    // Starts at a value no case expects, so the 0 for a bad first sector must have been stored by
    // the call.
    unsigned long transferred = 99;
    EXPECT_EQ(media_test::TrackIOCtl(disk.Handle(), IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet, data,
                                     &transferred),
              ERROR_CRC);
    EXPECT_EQ(transferred, test.sectorsBeforeTheFailure * 512u);
    const std::vector<std::uint8_t> expected = ExpectedBytes(image, test.cylinder, test.head, test.numbers);
    const std::size_t good = test.sectorsBeforeTheFailure * 512u;
    // Only the sectors before the failure are compared; what the buffer holds after them is left
    // open.
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(good), expected.begin()));
  }
}

TEST(TrackRuns, NothingIsReadPastTheEndOfTheMedium) {
  media_test::ScratchFolder scratch;
  const std::string image = StampedImage(scratch);
  media_test::ScopedMedia media(DiskStatement(image));
  DiskHandle disk;
  // The last track has 5 sectors: a sixth, or a track after it, is not found
  // and nothing is transferred.
  for (const auto& [cylinder, head, sectors] : {std::tuple{2u, 0u, 6u}, std::tuple{2u, 1u, 1u}}) {
    // Six sectors from track (2, 0) are 32 to 37, and 37 does not exist; track (2, 1) would begin
    // at 40.
    std::vector<std::uint8_t> packet = PacketOf(cylinder, head, WholeTrack(sectors));
    std::vector<std::uint8_t> data(sectors * 512);
    unsigned long transferred = 99;
    EXPECT_EQ(media_test::TrackIOCtl(disk.Handle(), IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet, data,
                                     &transferred),
              ERROR_SECTOR_NOT_FOUND);
    // In the first case five of the six sectors exist, yet none is moved. An address that cannot
    // be placed refuses the whole table, unlike a bad sector, which lets those before it through.
    EXPECT_EQ(transferred, 0u);
  }
}

TEST(TrackRuns, AWriteStopsAtItsBadSectorAndWritesWhatLiesBefore) {
  media_test::ScratchFolder scratch;
  const std::string image = StampedImage(scratch);
  // Kept from before the mount, to show later which sectors were left alone.
  const std::vector<std::uint8_t> before = ReadFileBytes(image, 0, kSectors * 512);
  {
    // The inner block ends the handle and the mount before the image is read back, so the
    // comparison sees the file after the medium has been released.
    media_test::ScopedMedia media(DiskStatement(image, "bad=20"));
    DiskHandle disk;
    // Track (1, 0) holds sectors 16-23: 16-19 are written, 20-23 are not.
    std::vector<std::uint8_t> packet = PacketOf(1, 0, WholeTrack());
    // The two writes use different fill bytes, so the check at the end can tell which of them
    // reached a sector.
    std::vector<std::uint8_t> data(kPerTrack * 512, 0xA5);
    unsigned long transferred = 0;
    EXPECT_EQ(media_test::TrackIOCtl(disk.Handle(), IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, packet, data,
                                     &transferred),
              ERROR_CRC);
    // Sectors 16 to 19 come before the bad 20, and the count is in bytes.
    EXPECT_EQ(transferred, 4u * 512);
    // A whole track without a bad sector is written as it is.
    packet = PacketOf(0, 1, WholeTrack());
    std::vector<std::uint8_t> other(kPerTrack * 512, 0x5A);
    // Comes after the failed write on the same handle, so it also shows that an error does not
    // block later transfers.
    EXPECT_EQ(media_test::TrackIOCtl(disk.Handle(), IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, packet, other),
              NO_ERROR);
  }
  const std::vector<std::uint8_t> after = ReadFileBytes(image, 0, kSectors * 512);
  // Must hold before the loop, which steps through both buffers with the same offsets. It also
  // shows that the writes did not change the image's length.
  ASSERT_EQ(after.size(), before.size());
  for (unsigned sector = 0; sector < kSectors; ++sector) {
    SCOPED_TRACE(sector);
    const auto first = after.begin() + sector * 512;
    // Sectors 8 to 15 come from the second write and 16 to 19 from the part of the first that
    // succeeded.
    const bool written = (sector >= 8 && sector < 16) || (sector >= 16 && sector < 20);
    const std::uint8_t fill = sector < 16 ? 0x5A : 0xA5;
    if (written) {
      EXPECT_TRUE(std::all_of(first, first + 512, [fill](std::uint8_t byte) { return byte == fill; }));
    } else {
      // Covers the bad sector 20 itself and 21 to 23, which were in the request but come after it,
      // as well as all the tracks no write named.
      EXPECT_TRUE(std::equal(first, first + 512, before.begin() + sector * 512));
    }
  }
}

}  // namespace
