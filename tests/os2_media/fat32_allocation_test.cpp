// The free clusters of a FAT32 volume, counted over the whole first FAT in
// large reads: 28 bits of zero are free whatever the top four bits hold; bad,
// reserved and end marks are not; the entries past the last cluster are not
// counted. Judged by fsck.fat on volumes mkfs.fat made and mtools filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2.h"
#include "os2/media/fat_entry.h"

namespace {

std::vector<std::uint8_t> EntryBytes(const std::vector<std::uint32_t>& entries, std::size_t lead = 0) {
  std::vector<std::uint8_t> bytes(lead + 4 * entries.size(), 0xAA);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (int b = 0; b < 4; ++b) bytes[lead + 4 * i + b] = static_cast<std::uint8_t>(entries[i] >> (8 * b));
  }
  return bytes;
}

TEST(Fat32FreeEntries, CountsTheEntriesWhoseLow28BitsAreZero) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> entries;
    std::uint32_t free;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"free, whatever the top four bits", {0, 0x10000000, 0x80000000, 0xF0000000}, 4},
      {"bad, reserved, end of chain and links are not free",
       {0x0FFFFFF7, 0x0FFFFFF0, 0x0FFFFFF6, 0x0FFFFFF8, 0x0FFFFFFF, 1, 2, 0x00000100, 0x00010000, 0x01000000},
       0},
      {"a link whose top bits are set is not free", {0xF0000003, 0x10000000, 0xA0000001}, 1},
      // More entries than one pass of a vector unit, with a tail.
      {"a long mixed run",
       {0, 1, 0, 0x0FFFFFF7, 0, 0xF0000000, 5, 0, 0, 0, 0x0FFFFFFF, 0, 0x10000000, 7, 0, 0, 0, 0x0FFFFFF0, 0},
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t lead : {0u, 1u, 3u}) {  // the entries need not be aligned
      const std::vector<std::uint8_t> bytes = EntryBytes(c.entries, lead);
      EXPECT_EQ(os2::media::CountFreeFat32Entries(bytes.data() + lead, c.entries.size()), c.free) << lead;
    }
    // Each entry as the one-entry decoder reads it, for the same count.
    const std::vector<std::uint8_t> bytes = EntryBytes(c.entries);
    std::uint32_t decodedFree = 0;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      decodedFree += os2::media::DecodeFatEntry(32, i, bytes.data() + 4 * i) == 0 ? 1 : 0;
    }
    EXPECT_EQ(decodedFree, c.free);
  }
}

// A FAT32 volume of one sector a cluster and 201,616 clusters: its FAT of
// 1576 sectors is read in several chunks, and it holds 110 entries past the
// last cluster. Files by mcopy; drive K.
class Fat32Allocation : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = folder_.File("fat32.img");
    std::string output;
    ASSERT_EQ(media_test::RunCommand("mkfs.fat -F 32 -s 1 --invariant -i 4B563241 -n FREECOUNT -C '" + image_ +
                                         "' 102400 >/dev/null && head -c 300000 /dev/zero >'" + folder_.File("big") +
                                         "' && MTOOLS_SKIP_CHECK=1 mcopy -i '" + image_ + "' '" + folder_.File("big") +
                                         "' ::/BIG.BIN",
                                     &output),
              0)
        << output;
    const std::vector<std::uint8_t> boot = media_test::ReadFileBytes(image_, 0, 512);
    reserved_ = boot[14] | (boot[15] << 8);
    sectorsPerFat_ = boot[36] | (boot[37] << 8) | (boot[38] << 16) | (std::uint32_t{boot[39]} << 24);
    ASSERT_EQ(sectorsPerFat_, 1576u);
  }

  // Writes `value` as entry `entry` of both FATs.
  void WriteEntry(std::uint32_t entry, std::uint32_t value) {
    const std::vector<std::uint8_t> bytes = EntryBytes({value});
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
      media_test::WriteFileBytes(image_, (reserved_ + std::uint64_t{copy} * sectorsPerFat_) * 512 + 4 * entry, bytes);
    }
  }
  std::uint32_t EntryValue(std::uint32_t entry) {
    const std::vector<std::uint8_t> bytes = media_test::ReadFileBytes(image_, reserved_ * 512 + 4 * entry, 4);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
  }

  FSALLOCATE Allocation() {
    media_test::ScopedMedia media("drive K=" + image_);
    FSALLOCATE allocation;
    std::memset(&allocation, 0xEE, sizeof allocation);
    EXPECT_EQ(DosQueryFSInfo(11, FSIL_ALLOC, &allocation, sizeof allocation), NO_ERROR);
    return allocation;
  }

  // fsck.fat's count of the clusters not in use: "N files, USED/ALL clusters".
  std::uint64_t FsckFreeClusters() {
    std::string output;
    media_test::RunCommand("fsck.fat -n '" + image_ + "'", &output);
    const std::size_t slash = output.rfind(" clusters");
    const std::size_t at = output.rfind(", ", slash);
    EXPECT_NE(slash, std::string::npos) << output;
    EXPECT_NE(at, std::string::npos) << output;
    if (slash == std::string::npos || at == std::string::npos) return 0;
    const std::string figures = output.substr(at + 2, slash - at - 2);
    const std::size_t divide = figures.find('/');
    return std::stoull(figures.substr(divide + 1)) - std::stoull(figures.substr(0, divide));
  }

  media_test::ScratchFolder folder_;
  std::string image_;
  std::uint32_t reserved_ = 0;
  std::uint32_t sectorsPerFat_ = 0;
};

TEST_F(Fat32Allocation, MatchesFsckOnTheVolumeMtoolsFilled) {
  const FSALLOCATE allocation = Allocation();
  EXPECT_EQ(allocation.cUnit, 201616u);
  EXPECT_EQ(allocation.cSectorUnit, 1u);
  EXPECT_EQ(allocation.cbSector, 512);
  // The root directory and the file's 586 clusters are in use.
  EXPECT_EQ(allocation.cUnitAvail, 201616u - 1 - 586);
  EXPECT_EQ(allocation.cUnitAvail, FsckFreeClusters());
}

TEST_F(Fat32Allocation, MatchesFsckWithBadClustersAndTopBitsOnFreeEntries) {
  // Bad marks, one of them the last entry of the first 49,152 the count reads
  // in one chunk and one the first of the next; free entries with top bits,
  // on both sides of that edge and at the last cluster.
  for (std::uint32_t entry : {1000u, 49151u, 49152u, 201000u}) WriteEntry(entry, 0x0FFFFFF7);
  for (std::uint32_t entry : {2000u, 49150u, 49153u, 201617u}) WriteEntry(entry, 0xF0000000);
  WriteEntry(3000, 0x10000000);
  const FSALLOCATE allocation = Allocation();
  EXPECT_EQ(allocation.cUnitAvail, 201616u - 1 - 586 - 4);
  EXPECT_EQ(allocation.cUnitAvail, FsckFreeClusters());
}

TEST_F(Fat32Allocation, CountsReservedValuesAndLinksWithTopBitsAsInUse) {
  // fsck.fat would mend these: the count is the FAT's as it stands. A free
  // entry made reserved, one made a link with top bits, and an end of chain
  // whose 28 bits were cleared (its top bits kept) that so becomes free.
  const std::uint32_t before = Allocation().cUnitAvail;
  ASSERT_EQ(EntryValue(5000), 0u);
  ASSERT_EQ(EntryValue(6000), 0u);
  ASSERT_GE(EntryValue(2), 0x0FFFFFF8u);  // the root directory's single cluster
  WriteEntry(5000, 0x0FFFFFF0);
  WriteEntry(6000, 0x10000005);
  WriteEntry(2, 0xF0000000);
  EXPECT_EQ(Allocation().cUnitAvail, before - 2 + 1);
}

TEST_F(Fat32Allocation, LeavesOutTheEntriesPastTheLastCluster) {
  // Entry 201617 is the last cluster's; the 110 after it in the FAT's last
  // sector name no cluster: whatever they hold, the count stays.
  const std::uint32_t before = Allocation().cUnitAvail;
  WriteEntry(201618, 0x0FFFFFFF);
  WriteEntry(201727, 0x0FFFFFF7);
  EXPECT_EQ(Allocation().cUnitAvail, before);
  WriteEntry(201617, 0x0FFFFFFF);
  EXPECT_EQ(Allocation().cUnitAvail, before - 1);
}

}  // namespace
