// The FAT32 boot sector and FSInfo decoder: the fields minfo and fsck.fat
// read on volumes mkfs.fat made, and each field that breaks a claim of
// FAT32, named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/fat32_boot_sector.h"
#include "core/little_endian.h"
#include "program_support/fixture_media.h"
#include "program_support/script_run.h"

namespace {

using harness::Capture;

using kelvor::Fat32BootSector;
using kelvor::Fat32Field;

// The result shrinks to the bytes really read, so a missing or short file gives an empty or
// shorter vector. Callers hand its size() to the decoders, which then see the true length and not
// zero padding.
std::vector<unsigned char> FileBytes(const std::string& path, std::uint64_t offset, std::size_t length) {
  std::vector<unsigned char> bytes(length);
  std::ifstream file(path, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

// minfo's "name=value" and "name: value" numbers.
std::map<std::string, unsigned long> MinfoNumbers(const std::string& image) {
  std::map<std::string, unsigned long> numbers;
  const std::string text = Capture("MTOOLS_SKIP_CHECK=1 minfo -i '" + image + "' :: 2>/dev/null");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    std::size_t mark = line.find('=');
    std::size_t skip = 1;
    // The colon form is tried only on a line without '='. The length of the mark, 1 or 2, is
    // skipped to reach the value.
    if (mark == std::string::npos) {
      mark = line.find(": ");
      skip = 2;
    }
    if (mark == std::string::npos) continue;
    char* after = nullptr;
    const char* value = line.c_str() + mark + skip;
    // Base 0 takes decimal and 0x-prefixed numbers alike. Where no digits follow, after stays
    // equal to value and the line is left out; emplace keeps the first number if a name comes
    // twice.
    const unsigned long number = std::strtoul(value, &after, 0);
    if (after != value) numbers.emplace(line.substr(0, mark), number);
  }
  return numbers;
}

// The cluster count fsck.fat gives in its "N files, U/C clusters" line.
unsigned long FsckClusters(const std::string& image) {
  const std::string text = Capture("fsck.fat -n '" + image + "' 2>/dev/null");
  // The image path in the output can hold slashes too, so the last one is taken: "12/81751
  // clusters" gives 81751. Without a slash the result is 0, which cannot match the count of a
  // sound FAT32 volume.
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? 0 : std::strtoul(text.c_str() + slash + 1, nullptr, 10);
}

const char* const kVolumes[] = {"fat32-s1.img", "fat32-s8.img", "fat32-s64.img"};

// Two independent readers check the decoder: minfo for the stored fields, fsck.fat for the cluster
// count, which the boot sector does not hold and which has to be worked out.
TEST(Fat32BootSector, ReadsWhatMinfoAndFsckReadOnEveryMkfsVolume) {
  if (std::system("command -v minfo >/dev/null 2>&1 && command -v fsck.fat >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "mtools or fsck.fat is not installed";
  }
  for (const char* name : kVolumes) {
    SCOPED_TRACE(name);
    const std::string image = harness::FixturePath(name);
    const std::map<std::string, unsigned long> minfo = MinfoNumbers(image);
    // Checked before the lookups below, because at() throws for a name that is not in the map.
    ASSERT_FALSE(minfo.empty());
    const std::vector<unsigned char> boot = FileBytes(image, 0, 512);
    const Fat32BootSector decoded = kelvor::DecodeFat32BootSector(boot.data(), boot.size());
    ASSERT_TRUE(kelvor::IsFat32(decoded)) << kelvor::Fat32FieldName(decoded.fault);
    EXPECT_EQ(decoded.bytesPerSector, minfo.at("sector size"));
    EXPECT_EQ(decoded.sectorsPerCluster, minfo.at("cluster size"));
    EXPECT_EQ(decoded.reservedSectors, minfo.at("reserved (boot) sectors"));
    EXPECT_EQ(decoded.fats, minfo.at("fats"));
    EXPECT_EQ(decoded.totalSectors, minfo.at("big size"));
    EXPECT_EQ(decoded.sectorsPerFat, minfo.at("Big fatlen"));
    EXPECT_EQ(decoded.extendedFlags, minfo.at("Extended flags"));
    EXPECT_EQ(decoded.version, minfo.at("FS version"));
    EXPECT_EQ(decoded.rootCluster, minfo.at("rootCluster"));
    EXPECT_EQ(decoded.fsInfoSector, minfo.at("infoSector location"));
    EXPECT_EQ(decoded.backupBootSector, minfo.at("backup boot sector"));
    EXPECT_EQ(decoded.clusterCount, FsckClusters(image));
    EXPECT_EQ(decoded.firstDataSector, decoded.reservedSectors + decoded.fats * decoded.sectorsPerFat);

    const std::vector<unsigned char> info = FileBytes(image, decoded.fsInfoSector * 512ull, 512);
    const kelvor::FsInfo fsInfo = kelvor::DecodeFsInfo(info.data(), info.size());
    EXPECT_TRUE(fsInfo.signaturesGood);
    EXPECT_EQ(fsInfo.freeClusters, minfo.at("free clusters"));
    EXPECT_EQ(fsInfo.nextFree, minfo.at("last allocated cluster"));
  }
}

TEST(Fat32BootSector, NamesTheFieldThatBreaksTheClaim) {
  const std::vector<unsigned char> good = FileBytes(harness::FixturePath("fat32-s8.img"), 0, 512);
  ASSERT_EQ(good.size(), 512u);
  const Fat32BootSector sound = kelvor::DecodeFat32BootSector(good.data(), good.size());
  ASSERT_TRUE(kelvor::IsFat32(sound));
  // Clusters are numbered from 2, so the last valid one is clusters + 1, and clusters + 2 is the
  // first root cluster to be refused.
  const std::uint32_t clusters = sound.clusterCount;
  struct Case {
    const char* what;
    std::size_t offset;
    int width;  // 1, 2 or 4 bytes
    std::uint32_t value;
    Fat32Field fault;
  };
  // The numbers build on 32 reserved sectors, two FATs of 640 and 8 sectors a cluster. A total of
  // 32 + 1280 + 524192 = 525504 sectors then leaves 65524 clusters, one below the 65525 where
  // FAT32 begins. A FAT of 600 sectors holds 600 * 128 = 76800 entries, too few for the clusters,
  // while two of 400000 do not fit in the volume at all.
  const Case cases[] = {
      {"no sector size", 11, 2, 0, Fat32Field::BytesPerSector},
      {"a sector size of 768", 11, 2, 768, Fat32Field::BytesPerSector},
      {"no sectors per cluster", 13, 1, 0, Fat32Field::SectorsPerCluster},
      {"3 sectors per cluster", 13, 1, 3, Fat32Field::SectorsPerCluster},
      {"no reserved sectors", 14, 2, 0, Fat32Field::ReservedSectors},
      {"no FAT", 16, 1, 0, Fat32Field::NumberOfFats},
      {"no total", 32, 4, 0, Fat32Field::TotalSectors},
      {"no sectors per FAT", 36, 4, 0, Fat32Field::SectorsPerFat},
      {"FATs past the volume", 36, 4, 400000, Fat32Field::SectorsPerFat},
      {"a FAT too short for its clusters", 36, 4, 600, Fat32Field::SectorsPerFat},
      {"a FAT16 cluster count", 32, 4, 32 + 2 * 640 + 8 * 65524, Fat32Field::ClusterCount},
      {"root cluster 0", 44, 4, 0, Fat32Field::RootCluster},
      {"root cluster past the last", 44, 4, clusters + 2, Fat32Field::RootCluster},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> boot = good;
    if (c.width == 1) boot[c.offset] = static_cast<unsigned char>(c.value);
    if (c.width == 2) kelvor::PutLe16(boot.data() + c.offset, static_cast<std::uint16_t>(c.value));
    if (c.width == 4) kelvor::PutLe32(boot.data() + c.offset, c.value);
    const Fat32BootSector decoded = kelvor::DecodeFat32BootSector(boot.data(), boot.size());
    // A broken field does not withdraw the claim: claimed says that the sector presents itself as
    // FAT32, fault names the field that contradicts it, and IsFat32 is false although the claim
    // stands.
    EXPECT_TRUE(decoded.claimed);
    EXPECT_EQ(decoded.fault, c.fault) << kelvor::Fat32FieldName(decoded.fault);
    EXPECT_FALSE(kelvor::IsFat32(decoded));
    EXPECT_STRNE(kelvor::Fat32FieldName(c.fault), "");
  }
  // The largest cluster that is still a cluster of the volume.
  std::vector<unsigned char> boot = good;
  kelvor::PutLe32(boot.data() + 44, clusters + 1);
  EXPECT_TRUE(kelvor::IsFat32(kelvor::DecodeFat32BootSector(boot.data(), boot.size())));
}

TEST(Fat32BootSector, ClaimsNothingForFat16OrShortBytes) {
  const std::vector<unsigned char> fat16 = FileBytes(harness::FixturePath("fat16-65524.img"), 0, 512);
  EXPECT_FALSE(kelvor::DecodeFat32BootSector(fat16.data(), fat16.size()).claimed);
  const std::vector<unsigned char> floppy = FileBytes(harness::FixturePath("floppy-1440.img"), 0, 512);
  EXPECT_FALSE(kelvor::DecodeFat32BootSector(floppy.data(), floppy.size()).claimed);
  const std::vector<unsigned char> good = FileBytes(harness::FixturePath("fat32-s1.img"), 0, 512);
  // The bytes are all there and only the length passed is one short, so the decoder has to go by
  // the length.
  EXPECT_FALSE(kelvor::DecodeFat32BootSector(good.data(), kelvor::kFat32BootBytes - 1).claimed);
  EXPECT_FALSE(kelvor::DecodeFat32BootSector(nullptr, 512).claimed);
  std::vector<unsigned char> noJump = good;
  // Byte 0 begins the jump instruction. Without it the sector makes no claim, though its other
  // fields are unchanged.
  noJump[0] = 0;
  EXPECT_FALSE(kelvor::DecodeFat32BootSector(noJump.data(), noJump.size()).claimed);
}

TEST(Fat32BootSector, GivesTheMirroringFlagsAndReservedSectors) {
  EXPECT_FALSE(kelvor::FatMirroringOff(0x0000));
  // In 0x0081 bit 7 turns mirroring off and the low four bits name the one FAT in use, here 1.
  EXPECT_TRUE(kelvor::FatMirroringOff(0x0081));
  EXPECT_EQ(kelvor::ActiveFat(0x0081), 1u);
  // A usable number lies from 1 to reserved - 1. Sector 0 is the boot sector itself, 0xFFFF stands
  // for none, and 32 of 32 is already the first sector of the FAT.
  EXPECT_TRUE(kelvor::NamesReservedSector(1, 32));
  EXPECT_FALSE(kelvor::NamesReservedSector(0, 32));
  EXPECT_FALSE(kelvor::NamesReservedSector(0xFFFF, 32));
  EXPECT_FALSE(kelvor::NamesReservedSector(32, 32));
}

TEST(FsInfo, FlagsEachBrokenSignatureAndShortBytes) {
  const std::string image = harness::FixturePath("fat32-s1.img");
  const std::vector<unsigned char> good = FileBytes(image, 512, 512);
  ASSERT_TRUE(kelvor::DecodeFsInfo(good.data(), good.size()).signaturesGood);
  // One byte from each of the three signatures: at the start, at 484 and in the last four bytes,
  // from 508. Flipping all its bits is certain to break the signature.
  for (std::size_t at : {std::size_t{0}, std::size_t{484}, std::size_t{510}}) {
    SCOPED_TRACE(at);
    std::vector<unsigned char> info = good;
    info[at] ^= 0xFF;
    const kelvor::FsInfo decoded = kelvor::DecodeFsInfo(info.data(), info.size());
    EXPECT_FALSE(decoded.signaturesGood);
    // The counts are still read: the panel shows them, flagged.
    EXPECT_EQ(decoded.freeClusters, kelvor::Le32(good.data() + 488));
  }
  // Only byte 511, the end of the last signature, is left out. The free count at 488 lies inside
  // the length given, yet it comes back as unknown: a short sector is not decoded in part.
  const kelvor::FsInfo shortInfo = kelvor::DecodeFsInfo(good.data(), 511);
  EXPECT_FALSE(shortInfo.signaturesGood);
  EXPECT_EQ(shortInfo.freeClusters, kelvor::kFsInfoUnknown);
}

}  // namespace
