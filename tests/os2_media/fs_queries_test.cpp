// File-system queries on drive letters, judged by mtools and the images.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2.h"

namespace {

using media_test::FixturePath;
using media_test::LayoutVolume;

// EXPECT_EQ takes its arguments by reference. Passing a reply field through here by value hands it
// a copy instead of a reference into the raw byte buffer that the attach test casts to FSQBUFFER2.
template <typename Field>
Field Value(Field field) {
  return field;
}

// Drive K is named with no image, so it exists but holds no medium. The error cases below rely on
// that to tell ERROR_NOT_READY (K, number 11) from ERROR_INVALID_DRIVE (Z, number 26).
std::string FixtureMedia() {
  return "disk 0=" + FixturePath("disk.img") + ";drive A=" + FixturePath("floppy-1440.img") +
         ";drive B=" + FixturePath("floppy-720.img") + ";drive K=";
}

// Free clusters as mtools counts them: mdir's bytes free over the cluster
// size; for FAT32 minfo's count.
std::uint64_t MtoolsFreeClusters(char letter) {
  const media_test::LayoutRecord layout = LayoutVolume(letter);
  // mtools takes a byte offset into an image after "@@", so a volume inside the partitioned disk
  // is reached without extracting it. A volume whose first sector is 2048 gives @@1048576; one
  // that starts its image gives @@0.
  const std::string target = "'" + FixturePath(layout.Text("image")) + "@@" +
                             std::to_string(layout.Number("first") * 512) + "'";
  std::string output;
  if (layout.Number("fat") == 32) {
    EXPECT_EQ(media_test::RunCommand("MTOOLS_SKIP_CHECK=1 minfo -i " + target, &output), 0) << output;
    std::size_t at = output.find("free clusters=");
    // Without the expected text the count falls back to 0, and the caller's comparison then fails
    // for any volume that reports free clusters.
    if (at == std::string::npos) return 0;
    // 14 is the length of "free clusters=", and stoull stops at the first character after the
    // number.
    return std::stoull(output.substr(at + 14));
  }
  EXPECT_EQ(media_test::RunCommand("MTOOLS_SKIP_CHECK=1 mdir -i " + target + " ::/", &output), 0) << output;
  std::size_t at = output.rfind(" bytes free");
  if (at == std::string::npos) return 0;
  // Start of the line that holds the total. If no newline precedes it, rfind gives npos, and
  // adding 1 wraps to 0, the start of the output.
  std::size_t start = output.rfind('\n', at) + 1;
  // mdir groups the digits with spaces, so only the digits are kept: "1 457 664" becomes 1457664,
  // which at 512 bytes per cluster is 2847 clusters.
  std::string digits;
  for (char c : output.substr(start, at - start)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return std::stoull(digits) / (layout.Number("bytes_per_sector") * layout.Number("sectors_per_cluster"));
}

TEST(FileSystemAllocation, MatchesMkfsAndMtools) {
  media_test::ScopedMedia media(FixtureMedia());
  // H is left out because it is not FAT: mtools cannot judge it, and it has its own test below.
  for (char letter : std::string("ABCDEFG")) {
    SCOPED_TRACE(std::string("drive ") + letter);
    const media_test::LayoutRecord layout = LayoutVolume(letter);
    FSALLOCATE allocation;
    // The 0xEE fill makes a field that the call leaves unwritten show up as a mismatch instead of
    // passing by luck.
    std::memset(&allocation, 0xEE, sizeof allocation);
    // Drive numbers count from 1, so 'A' gives 1 and 'G' gives 7; 0 would mean the current drive.
    ASSERT_EQ(DosQueryFSInfo(static_cast<ULONG>(letter - 'A' + 1), FSIL_ALLOC, &allocation, sizeof allocation),
              NO_ERROR);
    EXPECT_EQ(allocation.cSectorUnit, layout.Number("sectors_per_cluster"));
    EXPECT_EQ(allocation.cUnit, layout.Number("clusters"));
    EXPECT_EQ(allocation.cUnitAvail, MtoolsFreeClusters(letter));
    EXPECT_EQ(allocation.cbSector, layout.Number("bytes_per_sector"));
    // The 16-bit call answers the same.
    FSALLOCATE again;
    ASSERT_EQ(DosQFSInfo(static_cast<USHORT>(letter - 'A' + 1), FSIL_ALLOC, reinterpret_cast<PBYTE>(&again),
                         sizeof again),
              NO_ERROR);
    EXPECT_EQ(again.cUnitAvail, allocation.cUnitAvail);
  }
}

// A volume that is not FAT counts its sectors, with no free space claimed.
TEST(FileSystemAllocation, OfTheHpfsVolumeIsItsSectorCount) {
  media_test::ScopedMedia media(FixtureMedia());
  FSALLOCATE allocation;
  ASSERT_EQ(DosQueryFSInfo(8, FSIL_ALLOC, &allocation, sizeof allocation), NO_ERROR);
  EXPECT_EQ(allocation.cSectorUnit, 1u);
  EXPECT_EQ(allocation.cUnit, LayoutVolume('H').Number("sectors"));
  EXPECT_EQ(allocation.cUnitAvail, 0u);
  EXPECT_EQ(allocation.cbSector, 512);
}

TEST(FileSystemLabels, ComeFromTheRootDirectoryElseTheBootSector) {
  media_test::ScopedMedia media(FixtureMedia());
  struct Case {
    char letter;
    APIRET expected;
    const char* label;
  };
  const Case cases[] = {{'A', NO_ERROR, "KELVOR_A"}, {'B', NO_ERROR, "KELVOR_B"},
                        {'C', NO_ERROR, "KELVOR_C"}, {'D', NO_ERROR, "KELVOR_D"},
                        {'E', ERROR_NO_VOLUME_LABEL, ""}, {'F', NO_ERROR, "KELVOR_F32"},
                        {'G', NO_ERROR, "BOOT_ONLY"},  // only in the boot sector
                        {'H', ERROR_NO_VOLUME_LABEL, ""}};
  for (const Case& item : cases) {
    SCOPED_TRACE(std::string("drive ") + item.letter);
    FSINFO info;
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(DosQueryFSInfo(static_cast<ULONG>(item.letter - 'A' + 1), FSIL_VOLSER, &info, sizeof info),
              item.expected);
    // After an expected error the buffer holds no label to compare.
    if (item.expected != NO_ERROR) continue;
    EXPECT_EQ(std::string(info.vol.szVolLabel), item.label);
    EXPECT_EQ(info.vol.cch, std::strlen(item.label));
    // Ties the table above to the layout record, so a fixture rebuilt with other labels fails here
    // too.
    EXPECT_EQ(LayoutVolume(item.letter).Text("label"), item.label);
  }
  // The label entry's date and time come along.
  const media_test::LayoutRecord layout = LayoutVolume('A');
  // The FAT12 root directory follows the reserved sectors and all FAT copies. With 1 reserved
  // sector and two FATs of 9 sectors it starts at sector 19, byte 9728.
  const std::uint64_t root = layout.Number("reserved") + layout.Number("fats") * layout.Number("sectors_per_fat");
  std::vector<std::uint8_t> entry = media_test::ReadFileBytes(FixturePath("floppy-1440.img"), root * 512, 32);
  // Attribute 0x08 marks a volume label. The date and time checks hold only if the label is the
  // first root entry, so this stops the test when it is not.
  ASSERT_EQ(entry[11], 0x08);
  FSINFO info;
  ASSERT_EQ(DosQueryFSInfo(1, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
  // The packed date and time structures are copied out as plain 16-bit words, to compare with the
  // directory entry's little-endian words at offsets 24 and 22.
  USHORT date, time;
  std::memcpy(&date, &info.fdateCreation, 2);
  std::memcpy(&time, &info.ftimeCreation, 2);
  EXPECT_EQ(date, entry[24] | (entry[25] << 8));
  EXPECT_EQ(time, entry[22] | (entry[23] << 8));
}

TEST(FileSystemAttach, NamesTheDriverOfEachVolume) {
  media_test::ScopedMedia media(FixtureMedia());
  struct Case {
    const char* name;
    const char* driver;
  };
  // "d:" and "G:\\" check that lower case and a trailing backslash are accepted; the reply must
  // still name the drive as a capital letter and a colon.
  const Case cases[] = {{"A:", "FAT"}, {"B:", "FAT"}, {"C:", "FAT"},   {"d:", "FAT"},
                        {"E:", "FAT"}, {"F:", "FAT32"}, {"G:\\", "FAT"}, {"H:", "HPFS"}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    std::vector<std::uint8_t> buffer(1024, 0xEE);
    ULONG length = static_cast<ULONG>(buffer.size());
    ASSERT_EQ(DosQueryFSAttach(item.name, 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(buffer.data()), &length),
              NO_ERROR);
    const auto* answer = reinterpret_cast<const FSQBUFFER2*>(buffer.data());
    EXPECT_EQ(Value(answer->iType), FSAT_LOCALDRV);
    // A wrong cbName must end the test here, because the driver name's position is computed from
    // it.
    ASSERT_EQ(Value(answer->cbName), 2);
    // The strings start after four 16-bit fields, at byte 8. The two-character drive name and its
    // terminator take 3 bytes, which puts the driver name at byte 11.
    const char* name = reinterpret_cast<const char*>(buffer.data() + 8);
    EXPECT_EQ(std::string(name), std::string(1, static_cast<char>(std::toupper(item.name[0]))) + ":");
    const char* driver = name + answer->cbName + 1;
    EXPECT_EQ(std::string(driver), item.driver);
    EXPECT_EQ(Value(answer->cbFSDName), std::strlen(item.driver));
    EXPECT_EQ(Value(answer->cbFSAData), 0);
    // The length comes back as the bytes used, terminators included: 15 for FAT, 16 for HPFS, 17
    // for FAT32.
    EXPECT_EQ(length, 8 + 3 + std::strlen(item.driver) + 1);
  }
  // By drive number, and into a buffer that is too small.
  std::vector<std::uint8_t> buffer(64);
  ULONG length = static_cast<ULONG>(buffer.size());
  ASSERT_EQ(DosQueryFSAttach(nullptr, 6, FSAIL_DRVNUMBER, reinterpret_cast<PFSQBUFFER2>(buffer.data()), &length),
            NO_ERROR);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data() + 11)), "FAT32");
  // Twelve bytes hold the header and the drive name but not "FAT", which needs 15 in all.
  length = 12;
  EXPECT_EQ(DosQueryFSAttach("C:", 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(buffer.data()), &length),
            ERROR_BUFFER_OVERFLOW);
}

TEST(FileSystemQueries, AnswerForMissingDrivesMediaAndLevels) {
  media_test::ScopedMedia media(FixtureMedia());
  FSINFO info;
  FSALLOCATE allocation;
  std::vector<std::uint8_t> buffer(64);
  ULONG length = static_cast<ULONG>(buffer.size());
  auto* answer = reinterpret_cast<PFSQBUFFER2>(buffer.data());
  struct Case {
    const char* name;
    APIRET result;
    APIRET expected;
  };
  // The calls run while this table is being built, in order, and share the buffers and length. A
  // new case that depends on the buffer size must set length first. The short sizes are each one
  // byte under what is needed: 18 for the allocation data, 17 for the label data.
  const Case cases[] = {
      {"label of an empty drive", DosQueryFSInfo(11, FSIL_VOLSER, &info, sizeof info), ERROR_NOT_READY},
      {"allocation of an empty drive", DosQueryFSInfo(11, FSIL_ALLOC, &allocation, sizeof allocation),
       ERROR_NOT_READY},
      {"attach of an empty drive", DosQueryFSAttach("K:", 0, FSAIL_QUERYNAME, answer, &length), ERROR_NOT_READY},
      {"label of no drive", DosQueryFSInfo(26, FSIL_VOLSER, &info, sizeof info), ERROR_INVALID_DRIVE},
      {"attach of no drive", DosQueryFSAttach("Z:", 0, FSAIL_QUERYNAME, answer, &length), ERROR_INVALID_DRIVE},
      {"drive number 27", DosQueryFSInfo(27, FSIL_ALLOC, &allocation, sizeof allocation), ERROR_INVALID_DRIVE},
      {"level 3", DosQueryFSInfo(3, 3, &info, sizeof info), ERROR_INVALID_LEVEL},
      {"short allocation buffer", DosQueryFSInfo(3, FSIL_ALLOC, &allocation, 17), ERROR_BUFFER_OVERFLOW},
      {"short label buffer", DosQueryFSInfo(3, FSIL_VOLSER, &info, 16), ERROR_BUFFER_OVERFLOW},
      {"attach level 9", DosQueryFSAttach("C:", 0, 9, answer, &length), ERROR_INVALID_LEVEL},
      {"attach of a path", DosQueryFSAttach("C:\\DOCS", 0, FSAIL_QUERYNAME, answer, &length), ERROR_INVALID_DRIVE},
  };
  for (const Case& item : cases) EXPECT_EQ(item.result, item.expected) << item.name;
}

TEST(FileSystemQueries, DriveZeroIsTheCurrentDrive) {
  media_test::ScopedMedia media(FixtureMedia());
  ULONG current = 0, logical = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&current, &logical), NO_ERROR);
  FSALLOCATE byZero, byNumber;
  APIRET zero = DosQueryFSInfo(0, FSIL_ALLOC, &byZero, sizeof byZero);
  APIRET number = DosQueryFSInfo(current, FSIL_ALLOC, &byNumber, sizeof byNumber);
  // The current drive belongs to the environment and may be one that cannot be queried, so both
  // calls need only agree, even on an error.
  EXPECT_EQ(zero, number);
  if (zero == NO_ERROR) {
    // Neither structure is initialised, so only the part the call fills is compared; bytes beyond
    // it could differ at random.
    EXPECT_EQ(std::memcmp(&byZero, &byNumber, FSALLOCATE_FILLED_SIZE), 0);
  }
}

}  // namespace
