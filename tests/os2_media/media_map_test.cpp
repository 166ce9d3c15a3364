// The media map: statements, DOS letters, partition chains and geometry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/internal/layer_options.h"
#include "os2/media/demo_media.h"
#include "os2/media/geometry.h"
#include "os2/media/media_map.h"
#include "os2/media/media_statement.h"

namespace {

using os2::media::BuildMediaMap;
using os2::media::Geometry;
using os2::media::MediaMap;
using os2::media::MediaStatement;

// Follows media statements from text to map: text is split and parsed, BuildMediaMap opens the
// images, reads partition tables and hands out letters, and FitCylinders shapes the geometry.
// Expected sectors come from the layout of the fixture images or from tables the tests write
// themselves. MapOf passes an empty list of default disks, so the block devices of the machine
// stay out of the result. Tests that go through CurrentMediaMap change options and environment
// shared by the process, and must call RebuildMediaMap after that to see the change.
MediaMap MapOf(const std::vector<std::string>& statements) {
  return BuildMediaMap(statements, [] { return std::vector<std::string>{}; });
}

TEST(MediaStatements, ReadPathsAndOptions) {
  struct Case {
    const char* text;
    MediaStatement::Target target;
    int disk;
    char letter;
    const char* path;
    bool readOnly;
    // Pairs of first and last sector, both included; a single sector is written twice, as in 2000,
    // 2000.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bad;
    Geometry chs;
  };
  // A comma has several meanings here. In "bad=100-117,2000,ro" the number continues the bad list
  // and ro starts a new option; in "/odd,name.img" the comma belongs to the path. A small drive
  // letter is read as a capital, and an empty path is accepted.
  const Case cases[] = {
      {"disk 0=/images/disk.img", MediaStatement::Target::Disk, 0, 0, "/images/disk.img", false, {}, {}},
      {"disk 3=/dev/sdb,ro", MediaStatement::Target::Disk, 3, 0, "/dev/sdb", true, {}, {}},
      {"disk 1=d.img,chs=100/16/63,bad=100-117,2000,ro", MediaStatement::Target::Disk, 1, 0, "d.img", true,
       {{100, 117}, {2000, 2000}}, {100, 16, 63}},
      {"drive a=", MediaStatement::Target::Drive, 0, 'A', "", false, {}, {}},
      {"drive B=/media/floppy.img,bad=5", MediaStatement::Target::Drive, 0, 'B', "/media/floppy.img", false,
       {{5, 5}}, {}},
      {"drive Q=/odd,name.img", MediaStatement::Target::Drive, 0, 'Q', "/odd,name.img", false, {}, {}},
      {"drive R=/odd,name.img,ro", MediaStatement::Target::Drive, 0, 'R', "/odd,name.img", true, {}, {}},
  };
  for (const Case& item : cases) {
    std::string error;
    std::optional<MediaStatement> statement = os2::media::ParseMediaStatement(item.text, error);
    // Stops the test here, since everything after it reads through the optional.
    ASSERT_TRUE(statement) << item.text << ": " << error;
    EXPECT_EQ(statement->target, item.target) << item.text;
    // Only the field that belongs to the target is compared; a disk has no letter and a drive no
    // disk number.
    if (item.target == MediaStatement::Target::Disk) {
      EXPECT_EQ(statement->disk, item.disk) << item.text;
    } else {
      EXPECT_EQ(statement->letter, item.letter) << item.text;
    }
    EXPECT_EQ(statement->path, item.path) << item.text;
    EXPECT_EQ(statement->options.readOnly, item.readOnly) << item.text;
    ASSERT_EQ(statement->options.bad.size(), item.bad.size()) << item.text;
    for (std::size_t index = 0; index < item.bad.size(); ++index) {
      EXPECT_EQ(statement->options.bad[index].first, item.bad[index].first) << item.text;
      EXPECT_EQ(statement->options.bad[index].last, item.bad[index].second) << item.text;
    }
    // Zero heads mark a row of the table that sets no geometry.
    if (item.chs.heads != 0) {
      ASSERT_TRUE(statement->options.chs) << item.text;
      EXPECT_EQ(*statement->options.chs, item.chs) << item.text;
    }
  }
}

TEST(MediaStatements, RefuseMalformedStatements) {
  // Disk 4 is refused where disk 3 is accepted above, and "disk 0=,ro" because an option needs a
  // path before it, although an empty path alone is allowed.
  for (const char* text : {"disk 4=x.img", "disk x=y", "drive 1=x", "drive AB=x", "floppy A=x", "disk 0",
                           "disk 0=,ro"}) {
    std::string error;
    EXPECT_FALSE(os2::media::ParseMediaStatement(text, error)) << text;
    // A refusal must come with a text, as the map passes it on to the user.
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(MediaStatements, SplitOnSemicolonsAndLinesAndDropComments) {
  std::vector<std::string> statements =
      os2::media::SplitMediaText("# media\ndisk 0=a.img ; drive A=\n\n  drive B=b#1.img  # second\n;;");
  // Three remain: empty pieces between semicolons and blank lines are dropped, and so are the
  // comments. The # in b#1.img follows a letter and not a blank, so it stays part of the name.
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[0], "disk 0=a.img");
  EXPECT_EQ(statements[1], "drive A=");
  EXPECT_EQ(statements[2], "drive B=b#1.img");
}

// The letters of the fixture disk follow DOS: the first primary, the logical
// drives of the extended chain, then the other primaries.
TEST(MediaMapLetters, FixtureDiskGetsLettersInDosOrder) {
  MediaMap map = MapOf({"disk 0=" + media_test::FixturePath("disk.img")});
  ASSERT_EQ(map.DiskCount(), 1);
  for (char letter : std::string("CDEFGH")) {
    const os2::media::DriveEntry* drive = map.Drive(letter);
    ASSERT_NE(drive, nullptr) << letter;
    // Compared with the layout of the fixture image, so a letter on the wrong partition is found
    // by its first sector.
    EXPECT_EQ(drive->firstSector, media_test::LayoutVolume(letter).Number("first")) << letter;
    EXPECT_EQ(drive->sectors, media_test::LayoutVolume(letter).Number("sectors")) << letter;
    EXPECT_EQ(drive->disk, 0) << letter;
  }
  // A and B are not given to partitions of a hard disk, and after the last volume no letter is
  // left over.
  for (char letter : std::string("ABIJZ")) EXPECT_EQ(map.Drive(letter), nullptr) << letter;
}

TEST(MediaMapLetters, ExplicitLettersAreKeptAndSkipped) {
  MediaMap map = MapOf({"disk 0=" + media_test::FixturePath("disk.img"),
                        "drive D=" + media_test::FixturePath("floppy-720.img"),
                        "drive A=" + media_test::FixturePath("floppy-1440.img"), "drive B="});
  // Each pair holds the letter in this map and the letter the same volume has when the disk is
  // mapped alone. The statement takes D, so the volume that was D becomes E, and so on up to H,
  // which becomes I.
  const char* expected[][2] = {{"C", "C"}, {"E", "D"}, {"F", "E"}, {"G", "F"}, {"H", "G"}, {"I", "H"}};
  for (const auto& pair : expected) {
    const os2::media::DriveEntry* drive = map.Drive(pair[0][0]);
    ASSERT_NE(drive, nullptr) << pair[0];
    EXPECT_EQ(drive->firstSector, media_test::LayoutVolume(pair[1][0]).Number("first")) << pair[0];
  }
  ASSERT_NE(map.Drive('D'), nullptr);
  // A drive from its own statement lies on no disk, which the map shows as -1.
  EXPECT_EQ(map.Drive('D')->disk, -1);
  // 720 * 1024 / 512 = 1440 sectors.
  EXPECT_EQ(map.Drive('D')->sectors, 1440u);
  ASSERT_NE(map.Drive('B'), nullptr);
  // "drive B=" gives a drive that exists but holds no medium, unlike a letter that is not there at
  // all.
  EXPECT_EQ(map.Drive('B')->medium, nullptr);
  ASSERT_NE(map.Drive('A'), nullptr);
  ASSERT_TRUE(map.Drive('A')->diskette);
  // 80 * 2 * 18 = 2880 sectors, the size of a 1440 KB diskette.
  EXPECT_EQ(map.Drive('A')->geometry, (Geometry{80, 2, 18}));
}

TEST(MediaMapSources, LaterStatementsWinAndOptionsComeAfterTheEnvironment) {
  media_test::ScratchFolder scratch;
  std::string mediaFile = scratch.File("media.txt");
  {
    std::FILE* file = std::fopen(mediaFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "# the diskettes\ndrive A=%s\ndrive B=\n", media_test::FixturePath("floppy-720.img").c_str());
    std::fclose(file);
  }
  // The environment names a disk that does not exist and the larger diskette. Both must lose to
  // the options added below, or the counts that follow come out wrong.
  media_test::ScopedMedia media("disk 0=/nonexistent/disk.img;drive A=" + media_test::FixturePath("floppy-1440.img"));
  auto& options = os2::config::CurrentOptions();
  options.media.push_back({os2::config::MediaSource::Kind::Statement, "disk 0=" + media_test::FixturePath("disk.img")});
  // A media file stands in the same list as the single statements and is read in its place among
  // them.
  options.media.push_back({os2::config::MediaSource::Kind::File, mediaFile});
  // The current map was made before the options changed, so it has to be built again.
  os2::media::RebuildMediaMap();
  auto map = os2::media::CurrentMediaMap();
  // The disk statement of the options replaced the missing disk 0 of the environment, and did not
  // add a second disk.
  EXPECT_EQ(map->DiskCount(), 1);
  ASSERT_NE(map->Drive('C'), nullptr);
  ASSERT_NE(map->Drive('A'), nullptr);
  EXPECT_EQ(map->Drive('A')->sectors, 1440u);  // the 720 KB diskette of the file
  ASSERT_NE(map->Drive('B'), nullptr);
  EXPECT_EQ(map->Drive('B')->medium, nullptr);
}

TEST(MediaMapSources, BlockDevicesStandInOnlyWithoutDiskStatements) {
  std::string disk = media_test::FixturePath("disk.img");
  // Stands in for the search for block devices. The first path cannot be opened, to show that such
  // a device is passed over.
  auto defaults = [&] { return std::vector<std::string>{"/nonexistent/sdz", disk}; };
  MediaMap withoutDiskStatement = BuildMediaMap({"drive A="}, defaults);
  EXPECT_EQ(withoutDiskStatement.DiskCount(), 1);  // the one that could be opened
  EXPECT_NE(withoutDiskStatement.Drive('C'), nullptr);
  // With one disk statement present the defaults are not used, not even for the free place 0.
  MediaMap withDiskStatement = BuildMediaMap({"disk 1=" + disk}, defaults);
  // The count reaches up to the highest disk in use, so disk 1 alone gives 2 while place 0 stays
  // empty.
  EXPECT_EQ(withDiskStatement.DiskCount(), 2);
  EXPECT_FALSE(withDiskStatement.disks[0]);
  // An empty disk statement is still a disk statement: it keeps the defaults away and leaves no
  // disk.
  MediaMap noDisk = BuildMediaMap({"disk 0="}, defaults);
  EXPECT_EQ(noDisk.DiskCount(), 0);
}

TEST(MediaMapSources, UnusableStatementsAreReported) {
  MediaMap map = MapOf({"disk 0=/nonexistent/disk.img", "drive A=/nonexistent/a.img", "tape 0=x"});
  EXPECT_EQ(map.DiskCount(), 0);
  ASSERT_NE(map.Drive('A'), nullptr);  // a drive whose medium is missing is not ready
  EXPECT_EQ(map.Drive('A')->medium, nullptr);
  // One message for each statement: two images that cannot be opened and one line that cannot be
  // parsed.
  EXPECT_EQ(map.messages.size(), 3u);
}

// ---- partition chains on synthetic disks ----

struct RawEntry {
  std::uint8_t type;
  // Stored as given. In the tables below, a logical drive counts from its own table sector, while
  // a link counts from the start of the extended partition.
  std::uint32_t first;
  std::uint32_t sectors;
};

// Builds a sector with a partition table as in an MBR or EBR. At most four entries fit, since 446
// + 4 * 16 = 510 is where the signature begins. The cylinder and head fields stay zero, so a
// reader has to go by the sector numbers.
std::vector<std::uint8_t> TableSector(const std::vector<RawEntry>& entries) {
  std::vector<std::uint8_t> sector(512, 0);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    std::uint8_t* raw = sector.data() + 446 + 16 * index;
    raw[4] = entries[index].type;
    for (int byte = 0; byte < 4; ++byte) {
      // Lowest byte first, whatever the byte order of the machine: 2000 is stored as D0 07 00 00.
      raw[8 + byte] = static_cast<std::uint8_t>(entries[index].first >> (8 * byte));
      raw[12 + byte] = static_cast<std::uint8_t>(entries[index].sectors >> (8 * byte));
    }
  }
  // Without these two bytes the sector does not count as a partition table.
  sector[510] = 0x55;
  sector[511] = 0xAA;
  return sector;
}

struct ChainCase {
  const char* name;
  std::uint32_t secondLink;  // where the second EBR links to, relative to the extended partition
  std::uint8_t linkType;
  // Counted from the start of the disk, in the order of the chain.
  std::vector<std::uint64_t> expectedLogicalStarts;
};

TEST(MediaMapChains, EveryChainEndsAndKeepsItsGoodDrives) {
  // The extended partition covers sectors 2000 to 11999. A link of 2000 leads to sector 4000, 0
  // back to 2000 and 1000 to sector 3000 itself. 10000 leads to 12000, just behind the partition
  // but still on the disk, and 5000 to sector 7000, which holds only zeros. Each bad link ends the
  // chain but keeps the two drives found before it.
  const ChainCase cases[] = {
      {"three linked EBRs", 2000, 0x05, {2010, 3010, 4010}},
      {"a link of type 0x0F", 2000, 0x0F, {2010, 3010, 4010}},
      {"a link of another type", 2000, 0x06, {2010, 3010}},
      {"back to the first EBR", 0, 0x05, {2010, 3010}},
      {"to itself", 1000, 0x05, {2010, 3010}},
      {"beyond the extended partition", 10000, 0x05, {2010, 3010}},
      {"beyond the disk", 4000000, 0x05, {2010, 3010}},
      {"to a sector without signature", 5000, 0x05, {2010, 3010}},
  };
  for (const ChainCase& item : cases) {
    media_test::ScratchFolder scratch;
    std::string image = scratch.File("chain.img");
    // A sparse file of 20000 sectors. What is not written below reads as zeros and so has no
    // signature.
    ASSERT_EQ(media_test::RunCommand("truncate -s " + std::to_string(20000 * 512) + " " + image), 0);
    // The MBR: one primary at sector 100, and the extended partition of 10000 sectors from 2000
    // on.
    media_test::WriteFileBytes(image, 0, TableSector({{0x06, 100, 1000}, {0x05, 2000, 10000}}));
    // The first EBR. Its drive starts at 2000 + 10 = 2010, and its link leads to 2000 + 1000 =
    // 3000.
    media_test::WriteFileBytes(image, 2000 * 512, TableSector({{0x06, 10, 500}, {0x05, 1000, 1000}}));
    // The second EBR, at sector 3000, holds the drive at 3010 and the link under test.
    media_test::WriteFileBytes(image, 3000 * 512, TableSector({{0x01, 10, 500}, {item.linkType, item.secondLink, 1000}}));
    // The third EBR has no link, so a good chain ends here, with the drive at 4000 + 10 = 4010.
    media_test::WriteFileBytes(image, 4000 * 512, TableSector({{0x06, 10, 500}}));
    MediaMap map = MapOf({"disk 0=" + image});
    ASSERT_TRUE(map.disks[0]) << item.name;
    std::vector<std::uint64_t> logical;
    for (const auto& partition : map.disks[0]->partitions) {
      // Leaves out the primary and the extended partition, so only what the chain gave is
      // compared.
      if (partition.logical) logical.push_back(partition.firstSector);
    }
    EXPECT_EQ(logical, item.expectedLogicalStarts) << item.name;
    ASSERT_NE(map.Drive('C'), nullptr) << item.name;
    EXPECT_EQ(map.Drive('C')->firstSector, 100u) << item.name;
    for (std::size_t index = 0; index < item.expectedLogicalStarts.size(); ++index) {
      // The primary takes C, so the logical drives follow from D on without a gap, even where the
      // chain broke off.
      const os2::media::DriveEntry* drive = map.Drive(static_cast<char>('D' + index));
      ASSERT_NE(drive, nullptr) << item.name;
      EXPECT_EQ(drive->firstSector, item.expectedLogicalStarts[index]) << item.name;
    }
  }
}

TEST(MediaMapLetters, GptPartitionsCountAsPrimaries) {
  media_test::ScratchFolder scratch;
  std::string image = scratch.File("gpt.img");
  // sfdisk writes the table from a script on its input. The partitions follow each other directly
  // and end at sector 38912 of 81920, which leaves the end of the image free for the second copy
  // of the table.
  ASSERT_EQ(media_test::RunCommand("truncate -s 40M " + image + " && printf '%s\\n' 'label: gpt' "
                                   "'start=2048, size=8192, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B' "
                                   "'start=10240, size=20480, type=0FC63DAF-8483-4772-8E79-3D69D8477DE4' "
                                   "'start=30720, size=8192, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7' "
                                   "| sfdisk --quiet --no-reread --no-tell-kernel " + image),
            0);
  MediaMap map = MapOf({"disk 0=" + image});
  ASSERT_TRUE(map.disks[0]);
  // The partition without a letter stays in the list; only the letters pass it over.
  ASSERT_EQ(map.disks[0]->partitions.size(), 3u);
  ASSERT_NE(map.Drive('C'), nullptr);
  EXPECT_EQ(map.Drive('C')->firstSector, 10240u);  // the first recognised one
  ASSERT_NE(map.Drive('D'), nullptr);
  EXPECT_EQ(map.Drive('D')->firstSector, 30720u);
  EXPECT_EQ(map.Drive('E'), nullptr);  // the EFI system partition gets no letter
}

TEST(MediaMapLetters, AnUnpartitionedDiskWithAFileSystemIsOneVolume) {
  MediaMap map = MapOf({"disk 0=" + media_test::FixturePath("floppy-1440.img")});
  ASSERT_NE(map.Drive('C'), nullptr);
  // Without a partition table the volume starts at sector 0 and takes in all 2880 sectors.
  EXPECT_EQ(map.Drive('C')->firstSector, 0u);
  EXPECT_EQ(map.Drive('C')->sectors, 2880u);
  EXPECT_EQ(map.Drive('D'), nullptr);
}

// ---- geometry ----

TEST(MediaGeometry, DiskettesByTheirSize) {
  struct Case {
    std::uint64_t kib;
    Geometry geometry;
  };
  // Each shape multiplies out to its size: 40 * 1 * 8 sectors of 512 bytes are 160 KB, and 80 * 2
  // * 36 are 2880 KB.
  const Case cases[] = {{160, {40, 1, 8}},  {180, {40, 1, 9}},   {320, {40, 2, 8}},   {360, {40, 2, 9}},
                        {720, {80, 2, 9}},  {1200, {80, 2, 15}}, {1440, {80, 2, 18}}, {2880, {80, 2, 36}}};
  media_test::ScratchFolder scratch;
  for (const Case& item : cases) {
    std::string image = scratch.File(std::to_string(item.kib) + ".img");
    // The images are all zeros, so there is no boot sector to ask and the size alone must decide.
    ASSERT_EQ(media_test::RunCommand("truncate -s " + std::to_string(item.kib * 1024) + " " + image), 0);
    // The same image serves as drive and as disk, since the size must give the same shape either
    // way.
    MediaMap map = MapOf({"drive A=" + image, "disk 0=" + image});
    ASSERT_NE(map.Drive('A'), nullptr);
    EXPECT_EQ(map.Drive('A')->geometry, item.geometry) << item.kib;
    ASSERT_TRUE(map.disks[0]);
    EXPECT_EQ(map.disks[0]->geometry, item.geometry) << item.kib;
  }
}

TEST(MediaGeometry, DisksFromTheirOptionTheirMbrOrTheDefault) {
  media_test::ScratchFolder scratch;
  std::string small = scratch.File("small.img");   // 100 MB, no MBR: 16 heads
  std::string large = scratch.File("large.img");   // 1 GB, no MBR: 255 heads
  ASSERT_EQ(media_test::RunCommand("truncate -s 100M " + small + " && truncate -s 1G " + large), 0);
  struct Case {
    std::string statement;
    Geometry geometry;
  };
  // The option goes before the MBR: disk.img has 255 heads by itself and 4 with chs=100/4/17.
  // Without either, the size decides: 100 MB are 204800 sectors, and at 16 * 63 = 1008 per
  // cylinder that makes 203.2, rounded up to 204. 1 GB at 16065 per cylinder makes 130.5, rounded
  // up to 131.
  const Case cases[] = {
      {"disk 0=" + media_test::FixturePath("disk.img"), {16, 255, 63}},
      {"disk 0=" + media_test::FixturePath("disk.img") + ",chs=100/4/17", {100, 4, 17}},
      {"disk 0=" + small, {204, 16, 63}},  // 203 whole cylinders and a partial one
      {"disk 0=" + large, {131, 255, 63}},
  };
  for (const Case& item : cases) {
    MediaMap map = MapOf({item.statement});
    ASSERT_TRUE(map.disks[0]) << item.statement;
    EXPECT_EQ(map.disks[0]->geometry, item.geometry) << item.statement;
  }
}

TEST(MediaGeometry, SectorsPerTrackGrowWhereCylindersWouldOverflow) {
  struct Case {
    std::uint64_t sectors;
    Geometry shape;
    Geometry expected;
  };
  // A cylinder of 255 * 63 holds 16065 sectors, and 65535 cylinders are the most. One sector more
  // and the track grows to 64: 255 * 64 = 16320 per cylinder, which needs 64512 cylinders. The
  // heads can change too: once 16 heads cannot carry enough, the shape goes to 255 * 257 = 65535
  // per cylinder. 2^33 sectors would need more than 131000 such cylinders, so the count stops at
  // 65535.
  const Case cases[] = {
      {16065ull * 65535, {0, 255, 63}, {65535, 255, 63}},      // just fits
      {16065ull * 65536, {0, 255, 63}, {64512, 255, 64}},      // one cylinder too many
      {16065ull * 65535 + 1, {0, 255, 63}, {64512, 255, 64}},  // one sector too many
      {65520ull * 65535 + 1, {0, 16, 63}, {65521, 255, 257}},  // beyond 16 x 4095 per cylinder
      {0xFFFFFFFFull, {0, 255, 63}, {65535, 255, 257}},        // every 32-bit sector number
      {1ull << 33, {0, 16, 63}, {65535, 255, 257}},             // 16 x 4095 falls short: all of 65535
      {100, {0, 16, 63}, {1, 16, 63}},                         // less than a cylinder
  };
  for (const Case& item : cases) {
    Geometry fitted = os2::media::FitCylinders(item.shape, item.sectors);
    EXPECT_EQ(fitted, item.expected) << item.sectors;
    // The two limits that hold for any result: sectors per cylinder and cylinders must each fit
    // into 16 bits. The product is taken in 64 bits so that it cannot wrap and pass by mistake.
    EXPECT_LE(std::uint64_t{fitted.heads} * fitted.sectorsPerTrack, 65535u) << item.sectors;
    EXPECT_LE(fitted.cylinders, 65535u) << item.sectors;
  }
}

}  // namespace

namespace {

TEST(MediaDemo, BuildsTheDemonstrationMediaOnceAndMapsThem) {
  // Asked for before anything is changed, so a run without the variable stops with nothing to put
  // back.
  const char* source = std::getenv("KELVOR_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "KELVOR_SOURCE_DIR is not set (run the tests through ctest)";
  media_test::ScratchFolder scratch;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // Copied into a string, because a later setenv may make the pointer from getenv invalid.
  std::string previousCache = cache != nullptr ? cache : "";
  // The demonstration media are built below the cache folder, so a fresh one makes sure that they
  // are built here and not found from an earlier run.
  setenv("XDG_CACHE_HOME", scratch.Path().c_str(), 1);
  setenv("KELVOR_MEDIA_RECIPE", (std::string(source) + "/scripts/make-media").c_str(), 1);
  // No media from the environment, so whatever the map holds comes from the demo option.
  media_test::ScopedMedia media("");
  os2::config::CurrentOptions().demo = true;
  // The first build of the map also makes the images, which the lines below then look for.
  os2::media::RebuildMediaMap();
  auto map = os2::media::CurrentMediaMap();
  std::string demo = scratch.Path() + "/kelvor/demo";
  EXPECT_EQ(os2::media::DemoMediaDirectory(), demo);
  EXPECT_EQ(map->DiskCount(), 1);
  ASSERT_NE(map->Drive('A'), nullptr);
  EXPECT_EQ(map->Drive('A')->sectors, 2880u);
  for (char letter : std::string("CDEFGH")) EXPECT_NE(map->Drive(letter), nullptr) << letter;
  // The same recipe as the fixtures: the same bytes.
  EXPECT_EQ(media_test::RunCommand("cmp " + demo + "/disk.img " + media_test::FixturePath("disk.img")), 0);

  // A second start finds them built.
  auto before = std::filesystem::last_write_time(demo + "/disk.img");
  os2::media::RebuildMediaMap();
  EXPECT_EQ(os2::media::CurrentMediaMap()->DiskCount(), 1);
  // The same time of writing shows that the second start used the images again and did not make
  // them anew.
  EXPECT_EQ(std::filesystem::last_write_time(demo + "/disk.img"), before);
  unsetenv("KELVOR_MEDIA_RECIPE");
  // An empty value from before is treated like one that was not set: both end with the variable
  // removed.
  if (previousCache.empty()) {
    unsetenv("XDG_CACHE_HOME");
  } else {
    setenv("XDG_CACHE_HOME", previousCache.c_str(), 1);
  }
}

}  // namespace

namespace {

TEST(MediaGeometry, EverySectorOfAMediumIsReachableUpTo65535Squared) {
  const std::uint64_t sizes[] = {1,         62,        63,          1008,          1009,        98304,
                                 1032192,   1032193,   16065 * 1024, 16065ull * 65535, 16065ull * 65535 + 7,
                                 0xFFFFFFFull, 65535ull * 65535 - 1, 65535ull * 65535};
  // The cylinders are 0 because FitCylinders works them out. The shape of one head and one sector
  // is the hard one: 98304 sectors would need as many cylinders, over the limit of 65535, so the
  // track or the heads must grow.
  const Geometry shapes[] = {{0, 16, 63}, {0, 255, 63}, {0, 2, 18}, {0, 1, 1}, {0, 128, 32}};
  for (std::uint64_t sectors : sizes) {
    for (const Geometry& shape : shapes) {
      Geometry fitted = os2::media::FitCylinders(shape, sectors);
      // Names the size and the shape in each failure below, since all of them come from the same
      // few lines.
      SCOPED_TRACE(std::to_string(sectors) + " sectors, " + std::to_string(shape.heads) + " heads");
      EXPECT_TRUE(os2::media::FollowsGeometryRule(fitted));
      EXPECT_EQ(os2::media::UnreachableSectors(fitted, sectors), 0u);
      // No more than one partial cylinder beyond the end.
      EXPECT_LT(std::uint64_t{fitted.cylinders - 1} * fitted.TrackSectors(), std::max<std::uint64_t>(sectors, 1));
    }
  }
  // Beyond 65535 x 65535 sectors only the largest geometry is left, and a tail.
  const std::uint64_t huge = 65535ull * 65535 + 1000;
  Geometry fitted = os2::media::FitCylinders({0, 255, 63}, huge);
  EXPECT_EQ(fitted, (Geometry{65535, 255, 257}));
  // The largest geometry reaches 65535 * 65535 sectors, so exactly the 1000 added above are left
  // over.
  EXPECT_EQ(os2::media::UnreachableSectors(fitted, huge), 1000u);
}

TEST(MediaGeometry, TheRuleRefusesZeroesAndProductsBeyondSixteenAndThirtyTwoBits) {
  struct Case {
    Geometry geometry;
    bool follows;
  };
  // The edge lies at 65535 sectors per cylinder: 255 * 257 = 65535 still passes, 256 * 257 = 65792
  // does not. A zero in any place is refused, and so are 65536 cylinders, however small the rest
  // is.
  const Case cases[] = {
      {{1, 1, 1}, true},          {{65535, 255, 257}, true}, {{65535, 1, 65535}, true},
      {{0, 16, 63}, false},       {{10, 0, 63}, false},      {{10, 16, 0}, false},
      {{1, 65535, 65535}, false},  // the track product wraps a 16-bit remainder
      {{65535, 65535, 65535}, false}, {{65536, 1, 1}, false}, {{1, 256, 257}, false},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(os2::media::FollowsGeometryRule(item.geometry), item.follows)
        << item.geometry.cylinders << "/" << item.geometry.heads << "/" << item.geometry.sectorsPerTrack;
  }
}

TEST(MediaStatements, AnOptionAfterThePathMustBeKnownAndWellFormed) {
  struct Case {
    const char* text;
    // The option as it was typed, with its quotes, so the user can find it in a long statement.
    const char* named;  // what the message must quote
  };
  // Behind the first option nothing is taken for a part of the path any more: in "a.img,ro,rw" the
  // rw is an error. In chs=1/65535/65535 each number fits into 16 bits, but heads times sectors
  // does not. A bad range that runs backwards, as 9-3, is refused as well.
  const Case cases[] = {
      {"disk 0=copy.img,chs=1/2", "\"chs=1/2\""},
      {"disk 0=copy.img,foo=bar", "\"foo=bar\""},
      {"disk 0=copy.img,chs=0/16/63", "\"chs=0/16/63\""},
      {"disk 0=copy.img,chs=1/65535/65535", "\"chs=1/65535/65535\""},
      {"disk 0=copy.img,chs=65535/65535/65535", "\"chs=65535/65535/65535\""},
      {"disk 0=copy.img,chs=1/256/257", "\"chs=1/256/257\""},
      {"disk 0=copy.img,bad=x", "\"bad=x\""},
      {"disk 0=copy.img,bad=9-3", "\"bad=9-3\""},
      {"drive A=a.img,ro,rw", "\"rw\""},
      {"drive A=a.img,ro,Size=3", "\"Size=3\""},
      {"disk 1=copy.img,chs=10/16/63,readonly=yes", "\"readonly=yes\""},
  };
  for (const Case& item : cases) {
    std::string error;
    EXPECT_FALSE(os2::media::ParseMediaStatement(item.text, error)) << item.text;
    EXPECT_NE(error.find(item.named), std::string::npos) << item.text << ": " << error;
  }
  // A path may still hold commas where no option follows them.
  std::string error;
  std::optional<MediaStatement> statement = os2::media::ParseMediaStatement("disk 0=a,b.img,chs=65535/255/257", error);
  ASSERT_TRUE(statement) << error;
  // The path ends at the last comma before the option, so the first comma stays in the name.
  EXPECT_EQ(statement->path, "a,b.img");
  EXPECT_EQ(statement->options.chs, (Geometry{65535, 255, 257}));
}

TEST(MediaMapMessages, NameTheOptionAndRefuseImagesSmallerThanASector) {
  media_test::ScratchFolder scratch;
  const std::string tiny = scratch.File("tiny.img");
  const std::string folder = scratch.Path();
  ASSERT_EQ(media_test::RunCommand("truncate -s 511 " + tiny), 0);
  const std::string disk = media_test::FixturePath("disk.img");
  // Each statement comes with the text that tells where it was given. The last one has none, so
  // its message must start with the statement itself in quotes.
  std::vector<os2::media::SourcedStatement> statements = {
      {"disk 0=" + tiny, "--disk 0=" + tiny},
      {"disk 1=" + disk + ",chs=1/2", "--disk 1=" + disk + ",chs=1/2"},
      {"drive A=" + folder, "KELVOR_MEDIA: drive A=" + folder},
      {"disk 2=" + disk + ",foo=bar", ""},
  };
  MediaMap map = BuildMediaMap(statements, [] { return std::vector<std::string>{}; });
  EXPECT_FALSE(map.disks[0]);
  EXPECT_FALSE(map.disks[1]);
  EXPECT_FALSE(map.disks[2]);
  EXPECT_EQ(map.Drive('A')->medium, nullptr);
  // One message for each of the four statements; one failure does not keep the later statements
  // from being looked at.
  ASSERT_EQ(map.messages.size(), 4u);
  auto hasMessage = [&](const std::string& start, const std::string& part) {
    for (const std::string& message : map.messages) {
      // rfind from position 0 matches only at the very start, so the source must open the message,
      // while the reason may stand anywhere after it.
      if (message.rfind(start, 0) == 0 && message.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasMessage("--disk 0=" + tiny + ": ", "smaller than one sector (511 bytes)"));
  EXPECT_TRUE(hasMessage("--disk 1=" + disk + ",chs=1/2: ", "\"chs=1/2\""));
  EXPECT_TRUE(hasMessage("KELVOR_MEDIA: drive A=" + folder + ": ", "neither an image file nor a block device"));
  EXPECT_TRUE(hasMessage("\"disk 2=" + disk + ",foo=bar\": ", "unknown media option \"foo=bar\""));
  // One sector is enough.
  ASSERT_EQ(media_test::RunCommand("truncate -s 512 " + tiny), 0);
  // The same file, one byte longer, is now accepted without a message, which puts the limit at
  // exactly 512 bytes.
  MediaMap one = MapOf({"disk 0=" + tiny});
  ASSERT_TRUE(one.disks[0]);
  EXPECT_TRUE(one.messages.empty());
}

TEST(MediaMapMessages, AMediumBeyond65535SquaredSectorsSaysHowMuchCannotBeReached) {
  media_test::ScratchFolder scratch;
  const std::string huge = scratch.File("huge.img");
  // 2048 sectors more than the largest geometry can reach.
  const std::uint64_t sectors = 65535ull * 65535 + 2048;
  // The file is sparse and takes almost no space, but its length of about 2 TiB is too much for
  // some file systems. There the test is skipped and not failed, and the error text is kept out of
  // the output.
  if (media_test::RunCommand("truncate -s " + std::to_string(sectors * 512) + " " + huge + " 2>/dev/null") != 0) {
    GTEST_SKIP() << "this file system cannot hold a sparse file of 2 TiB";
  }
  MediaMap map = BuildMediaMap(std::vector<os2::media::SourcedStatement>{{"disk 0=" + huge, "--disk 0=" + huge}},
                               [] { return std::vector<std::string>{}; });
  ASSERT_TRUE(map.disks[0]);
  EXPECT_EQ(map.disks[0]->geometry, (Geometry{65535, 255, 257}));
  // The disk stays usable, and the part out of reach is told in a single message.
  ASSERT_EQ(map.messages.size(), 1u);
  // Sectors count from 0, so the first one out of reach is 65535 * 65535 = 4294836225. The 2048
  // sectors from there on are 2048 * 512 bytes, 1 MiB.
  EXPECT_EQ(map.messages[0].rfind("--disk 0=" + huge + ": 2048 sectors (1 MiB) from sector 4294836225 on", 0), 0u)
      << map.messages[0];
}

}  // namespace
