// The partition decoding over bytes, apart from any read: the MBR entry,
// sector 0, each record of an extended chain, a GPT header and its entries.
// Judged on made-up records and on the disk sfdisk made.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/media/mbr_entry.h"
#include "os2/media/partition_table.h"

namespace {

using os2::media::ExtendedArea;
using os2::media::MasterRecord;
using os2::media::Partition;
using Sector = std::array<std::uint8_t, 512>;

// Lowest byte first: 0x800 is stored as 00 08 00 00. The parameter is 64 bits wide but only its
// low 32 bits are written, which Put64 relies on.
void Put32(std::uint8_t* at, std::uint64_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// The low half comes first, then the high half. Put32 drops whatever lies above its 32 bits, so
// the low half needs no mask.
void Put64(std::uint8_t* at, std::uint64_t value) {
  Put32(at, value);
  Put32(at + 4, value >> 32);
}

// Only the fields the decoder's rules depend on. A plain {} is an all-zero entry, which stands for
// an empty slot and keeps the later entries in their places.
struct RawEntry {
  std::uint8_t status = 0;
  std::uint8_t type = 0;
  std::uint32_t first = 0;
  std::uint32_t sectors = 0;
};

// A boot record with these entries; signed unless told otherwise.
Sector Record(std::initializer_list<RawEntry> entries, bool signature = true) {
  // Zeroed at the start, so slots that are not given read as empty and the CHS bytes, which no
  // RawEntry can set, stay 0.
  Sector record{};
  int index = 0;
  for (const RawEntry& entry : entries) {
    // The table begins at byte 446 and each entry takes 16 bytes, so slot 3 begins at 494 and ends
    // just before the signature at 510. Callers must give at most four entries; a fifth would lie
    // over the signature and run out of the sector.
    std::uint8_t* at = record.data() + 446 + 16 * index++;
    at[0] = entry.status;
    at[4] = entry.type;
    Put32(at + 8, entry.first);
    Put32(at + 12, entry.sectors);
  }
  if (signature) {
    record[510] = 0x55;
    record[511] = 0xAA;
  }
  return record;
}

TEST(MbrEntry, DecodesTheStatusTheChsAddressesTheTypeAndTheLittleEndianFields) {
  Sector record = Record({{}, {}, {}, {}});
  // The bytes go into slot 3, the last one, so a wrong entry offset shows up as wrong fields. Both
  // CHS addresses have bits set in the upper part of their sector byte: 0xFF with 0x3A gives
  // sector 0x3F and cylinder 0x300 + 0x3A = 0x33A.
  const std::uint8_t raw[16] = {0x80, 0xFE, 0xFF, 0x3A, 0x0C, 0x01, 0xC1, 0xFF,
                                0x00, 0x08, 0x00, 0x00, 0xF0, 0xFF, 0x0F, 0x80};
  std::copy(raw, raw + 16, record.data() + 446 + 16 * 3);
  const os2::media::MbrEntry entry = os2::media::DecodeMbrEntry(record.data(), 3);
  EXPECT_EQ(entry.status, 0x80);
  // Sector bits 0-5; cylinder bits 8-9 from bits 6-7 of the sector byte.
  EXPECT_EQ(entry.start.head, 0xFEu);
  EXPECT_EQ(entry.start.sector, 0x3Fu);
  EXPECT_EQ(entry.start.cylinder, 0x33Au);
  EXPECT_EQ(entry.type, 0x0C);
  EXPECT_EQ(entry.end.head, 1u);
  EXPECT_EQ(entry.end.sector, 1u);
  EXPECT_EQ(entry.end.cylinder, 0x3FFu);
  EXPECT_EQ(entry.first, 0x800u);
  // The top bit of this count is set, so a decoder that built it from signed values and widened it
  // would give a different number.
  EXPECT_EQ(entry.sectors, 0x800FFFF0u);
  // Slot 0 was left empty, so its type 0 shows that the index picks the entry.
  EXPECT_EQ(os2::media::DecodeMbrEntry(record.data(), 0).type, 0);
}

TEST(MbrEntry, TheSignatureIsBothBytesInOrder) {
  // Three states of one sector: no signature, the two bytes swapped, then 0x55 at 510 and 0xAA at
  // 511.
  Sector record{};
  EXPECT_FALSE(os2::media::HasBootSignature(record.data()));
  record[510] = 0xAA;
  record[511] = 0x55;
  EXPECT_FALSE(os2::media::HasBootSignature(record.data()));
  record[510] = 0x55;
  record[511] = 0xAA;
  EXPECT_TRUE(os2::media::HasBootSignature(record.data()));
}

TEST(MasterRecordDecode, SortsOutPrimariesAndTheExtendedArea) {
  // Sectors 0 to 999 exist; an entry may end at 1000 but not beyond.
  constexpr std::uint64_t kDisk = 1000;
  struct Case {
    const char* what;
    Sector sector;
    MasterRecord::Kind kind;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> primaries;   // first, sectors
    std::optional<std::pair<std::uint64_t, std::uint64_t>> extended;  // base, end
  };
  // This sector carries the signature and its four entries are all zero, so the case shows that a
  // signature alone does not make a sector a partition table.
  Sector volumeBoot = Record({});
  volumeBoot[0] = 0xEB;
  const std::uint8_t bpb[] = {0x00, 0x02, 0x01, 0x01, 0x00, 0x02, 0xE0, 0x00, 0x40, 0x0B, 0xF0, 0x09, 0x00};
  std::copy(std::begin(bpb), std::end(bpb), volumeBoot.data() + 11);
  // The limits in numbers: {990, 11} would end at 1001 and is dropped, {990, 10} ends at exactly
  // 1000 and stays. For the extended area, {900, 200} passes the end and is skipped, {100, 50} is
  // taken as base 100 and end 150, and the later {300, 50} is ignored. One wrong status byte
  // discards the whole table, the good entry before it included.
  const std::vector<Case> cases = {
      {"no signature", Record({{0, 6, 10, 20}}, false), MasterRecord::Kind::None, {}, {}},
      {"a volume boot sector", volumeBoot, MasterRecord::Kind::None, {}, {}},
      {"a status that is neither 0 nor 0x80",
       Record({{0, 6, 10, 20}, {0x01, 6, 40, 20}}),
       MasterRecord::Kind::None,
       {},
       {}},
      {"a protective entry", Record({{0, 0xEE, 1, 999}}), MasterRecord::Kind::ProtectiveMbr, {}, {}},
      {"primaries in table order, the slot kept",
       Record({{0x80, 6, 10, 20}, {}, {0, 7, 40, 30}}),
       MasterRecord::Kind::Mbr,
       {{10, 20}, {40, 30}},
       {}},
      {"entries of no size, at sector 0 or past the end are left out",
       Record({{0, 6, 10, 0}, {0, 6, 0, 20}, {0, 6, 990, 11}, {0, 6, 990, 10}}),
       MasterRecord::Kind::Mbr,
       {{990, 10}},
       {}},
      {"the first extended entry on the disk is the area",
       Record({{0, 5, 900, 200}, {0, 0x0F, 100, 50}, {0, 5, 300, 50}}),
       MasterRecord::Kind::Mbr,
       {},
       std::pair<std::uint64_t, std::uint64_t>{100, 150}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    const MasterRecord record = os2::media::DecodeMasterRecord(item.sector.data(), kDisk);
    EXPECT_EQ(record.kind, item.kind);
    // Collected into the same shape as the expectation, so one comparison checks the number of
    // primaries, their order and their values.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> primaries;
    for (const Partition& partition : record.primaries) {
      EXPECT_FALSE(partition.logical);
      primaries.emplace_back(partition.firstSector, partition.sectors);
    }
    EXPECT_EQ(primaries, item.primaries);
    // This must stop the test on a mismatch, because the lines below read record.extended wherever
    // the case expects an area.
    ASSERT_EQ(record.extended.has_value(), item.extended.has_value());
    if (item.extended) {
      EXPECT_EQ(record.extended->base, item.extended->first);
      EXPECT_EQ(record.extended->end, item.extended->second);
    }
  }
  // The slot is the place in the table, not the place among the primaries found: with two empty
  // entries in front, the only primary has slot 2.
  const MasterRecord slots = os2::media::DecodeMasterRecord(Record({{}, {}, {0, 6, 10, 20}}).data(), kDisk);
  ASSERT_EQ(slots.primaries.size(), 1u);
  EXPECT_EQ(slots.primaries[0].slot, 2);
  EXPECT_EQ(slots.primaries[0].type, 6);
}

TEST(ExtendedRecordDecode, GivesTheLogicalDriveAndTheNextRecordInsideTheArea) {
  constexpr std::uint64_t kDisk = 1000;
  // The base is the area's first sector and the end is the first sector after it, so the area
  // covers 100 to 599.
  const ExtendedArea area{100, 600};
  struct Case {
    const char* what;
    Sector record;
    // The sector the record itself was read from. Drive starts count from here, while links count
    // from the area's base.
    std::uint64_t at;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> logical;  // first, sectors (absolute)
    std::optional<std::uint64_t> next;
  };
  // For a record at 160, a drive start of 2 gives 160 + 2 = 162, but a link of 60 gives 100 + 60 =
  // 160. A drive of 450 sectors from 162 would end at 612, past 600, and is dropped without
  // affecting the link. A link of 500 gives 600, which is already outside. A link is not compared
  // with the record's own sector, so whoever walks a chain needs a limit of their own.
  const std::vector<Case> cases = {
      {"a drive relative to its record, a link relative to the base", Record({{0, 6, 2, 50}, {0, 5, 60, 80}}), 100,
       std::pair<std::uint64_t, std::uint64_t>{102, 50}, 160},
      {"the last record has no link",
       Record({{0, 6, 2, 50}}),
       160,
       std::pair<std::uint64_t, std::uint64_t>{162, 50},
       {}},
      {"a record without the signature ends the chain", Record({{0, 6, 2, 50}, {0, 5, 60, 80}}, false), 100, {}, {}},
      {"a drive that leaves the area is left out, the link still followed",
       Record({{0, 6, 2, 450}, {0, 5, 60, 80}}),
       160,
       {},
       160},
      {"a drive of extended type is no drive", Record({{0, 5, 2, 50}, {0, 0x0F, 60, 80}}), 100, {}, 160},
      {"a link to the base itself ends the chain",
       Record({{0, 6, 2, 50}, {0, 5, 0, 80}}),
       100,
       std::pair<std::uint64_t, std::uint64_t>{102, 50},
       {}},
      {"a link of no size ends the chain",
       Record({{0, 6, 2, 50}, {0, 5, 60, 0}}),
       100,
       std::pair<std::uint64_t, std::uint64_t>{102, 50},
       {}},
      {"a link past the area ends the chain",
       Record({{0, 6, 2, 50}, {0, 5, 500, 10}}),
       100,
       std::pair<std::uint64_t, std::uint64_t>{102, 50},
       {}},
      {"a link of another type ends the chain",
       Record({{0, 6, 2, 50}, {0, 6, 60, 80}}),
       100,
       std::pair<std::uint64_t, std::uint64_t>{102, 50},
       {}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    // The last argument is the slot to give the drive; it comes back unchanged in
    // step.logical->slot.
    const os2::media::ExtendedStep step = os2::media::DecodeExtendedRecord(item.record.data(), item.at, area, kDisk, 3);
    ASSERT_EQ(step.logical.has_value(), item.logical.has_value());
    if (item.logical) {
      EXPECT_EQ(step.logical->firstSector, item.logical->first);
      EXPECT_EQ(step.logical->sectors, item.logical->second);
      EXPECT_TRUE(step.logical->logical);
      EXPECT_EQ(step.logical->slot, 3);
    }
    // Both sides are optionals, so this also covers the end of a chain: two empty ones are equal,
    // an empty one and a number are not.
    EXPECT_EQ(step.next, item.next);
  }
  // An area that reaches past a smaller disk: the disk's end counts.
  const os2::media::ExtendedStep clipped = os2::media::DecodeExtendedRecord(
      Record({{0, 6, 2, 50}, {0, 5, 60, 80}}).data(), 100, area, 150, 0);
  // The drive would run from 102 to 152 and the link would lead to 160. Both fit the area's end of
  // 600 but not the disk's 150 sectors.
  EXPECT_FALSE(clipped.logical);
  EXPECT_FALSE(clipped.next);
}

// Fills in the magic and the three fields that describe the entry table: its first sector, the
// number of entries and the size of one. Everything else, checksums included, stays 0, and the
// decoder accepts such a header.
Sector GptHeader(std::uint64_t entriesSector, std::uint32_t count, std::uint32_t entryBytes) {
  Sector header{};
  // The literal has a ninth byte, its terminating zero, so exactly eight are copied.
  const char magic[] = "EFI PART";
  std::copy(magic, magic + 8, header.data());
  Put64(header.data() + 72, entriesSector);
  Put32(header.data() + 80, count);
  Put32(header.data() + 84, entryBytes);
  return header;
}

TEST(GptDecode, TheHeaderNamesUsableEntriesOnly) {
  struct Case {
    const char* what;
    Sector header;
    bool usable;
  };
  // A usable header with one letter of the magic changed, so nothing else can be the reason for
  // its refusal.
  Sector unsigned_ = GptHeader(2, 128, 128);
  unsigned_[0] = 'X';
  // Each refused header breaks one rule and keeps the others: 120 and 4104 are multiples of 8 but
  // out of range, 132 is in range but no multiple of 8. Sector 1 is too early for entries, and
  // 1000 is the first sector after the disk.
  const std::vector<Case> cases = {
      {"the usual table", GptHeader(2, 128, 128), true},
      {"no magic", unsigned_, false},
      {"entries smaller than 128 bytes", GptHeader(2, 128, 120), false},
      {"entries larger than 4096 bytes", GptHeader(2, 128, 4104), false},
      {"an entry size not a multiple of 8", GptHeader(2, 128, 132), false},
      {"entries before sector 2", GptHeader(1, 128, 128), false},
      {"entries past the disk", GptHeader(1000, 128, 128), false},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    EXPECT_EQ(os2::media::DecodeGptHeader(item.header.data(), 1000).has_value(), item.usable);
  }
  // Too large a count is no reason to refuse the table. It is cut from 100000 to 256, which bounds
  // how many entries a caller will go through.
  const std::optional<os2::media::GptEntries> many = os2::media::DecodeGptHeader(GptHeader(2, 100000, 256).data(),
                                                                                 1000);
  ASSERT_TRUE(many);
  EXPECT_EQ(many->count, 256u);
  EXPECT_EQ(many->entryBytes, 256u);
  EXPECT_EQ(many->firstSector, 2u);
}

TEST(GptDecode, AnEntryGivesItsMbrTypeAndItsSectors) {
  const std::uint8_t basicData[16] = {0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44,
                                      0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};
  // Not all zero, so the entry is in use, but a type the decoder has no MBR equivalent for; it
  // answers 0xFF instead of dropping the partition.
  const std::uint8_t other[16] = {1};
  struct Case {
    const char* what;
    const std::uint8_t* guid;
    // Both ends are inclusive, unlike the end of an ExtendedArea.
    std::uint64_t first, last;
    std::optional<std::uint8_t> type;
  };
  const std::uint8_t unused[16] = {};
  // An empty type means that no partition at all is expected. From 34 to 73 there are 73 - 34 + 1
  // = 40 sectors. A last sector of 1000 is refused because the disk ends with 999, and 74 to 73
  // would be a partition of no sectors.
  const std::vector<Case> cases = {
      {"basic data", basicData, 34, 73, 0x07},      {"a type without a letter", other, 34, 73, 0xFF},
      {"an unused entry", unused, 34, 73, {}},      {"first sector 0", basicData, 0, 73, {}},
      {"last before first", basicData, 74, 73, {}}, {"last past the disk", basicData, 34, 1000, {}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    std::array<std::uint8_t, 128> entry{};
    // The type GUID is at the start of the entry, the first sector at byte 32 and the last at byte
    // 40; the other bytes stay 0.
    std::copy(item.guid, item.guid + 16, entry.data());
    Put64(entry.data() + 32, item.first);
    Put64(entry.data() + 40, item.last);
    const std::optional<Partition> partition = os2::media::DecodeGptEntry(entry.data(), 1000, 5);
    ASSERT_EQ(partition.has_value(), item.type.has_value());
    // The check above has already shown that none was expected, and the lines below read through
    // the optional.
    if (!partition) continue;
    EXPECT_EQ(partition->type, *item.type);
    EXPECT_EQ(partition->firstSector, item.first);
    EXPECT_EQ(partition->sectors, item.last - item.first + 1);
    EXPECT_EQ(partition->slot, 5);
  }
}

// The partitions of an image as sfdisk lists them: start, size and type.
std::set<std::array<std::uint64_t, 3>> SfdiskPartitions(const std::string& image) {
  std::set<std::array<std::uint64_t, 3>> found;
  // popen starts a shell, so it succeeds even where sfdisk is missing. The output is then empty
  // and so is the set, which the caller takes as the sign to skip.
  FILE* out = popen(("sfdisk -d '" + image + "' 2>/dev/null").c_str(), "r");
  if (out == nullptr) return found;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    unsigned long long start = 0, size = 0;
    unsigned type = 0;
    const char* fields = std::strstr(line, "start=");
    // Header lines have no "start=" and are passed over. A blank in the format matches any number
    // of blanks, which takes in sfdisk's column padding. The type is read as hexadecimal, so
    // "type=c" gives 12, and a line counts only if all three values were read.
    if (fields != nullptr && std::sscanf(fields, "start= %llu, size= %llu, type=%x", &start, &size, &type) == 3) {
      found.insert({start, size, type});
    }
  }
  pclose(out);
  return found;
}

TEST(PartitionDecode, TheStepsOverTheSfdiskDiskGiveWhatSfdiskLists) {
  const std::string image = media_test::FixturePath("disk.img");
  const std::set<std::array<std::uint64_t, 3>> listed = SfdiskPartitions(image);
  if (listed.empty()) GTEST_SKIP() << "sfdisk is not installed";
  // Whole sectors only: a remainder of less than 512 bytes would not count.
  const std::uint64_t diskSectors = media_test::FileSize(image) / 512;
  auto sectorAt = [&image](std::uint64_t sector) { return media_test::ReadFileBytes(image, sector * 512, 512); };
  const std::vector<std::uint8_t> mbr = sectorAt(0);
  const MasterRecord master = os2::media::DecodeMasterRecord(mbr.data(), diskSectors);
  // Both checks end the test on failure, since the walk below starts from master.extended.
  ASSERT_EQ(master.kind, MasterRecord::Kind::Mbr);
  ASSERT_TRUE(master.extended);
  std::set<std::array<std::uint64_t, 3>> decoded;
  for (const Partition& partition : master.primaries)
    decoded.insert({partition.firstSector, partition.sectors, partition.type});
  // sfdisk lists the extended partition itself too.
  decoded.insert({master.extended->base, master.extended->end - master.extended->base, 5});
  std::uint64_t at = master.extended->base;
  int logicals = 0;
  // The limit of 16 ends the walk even if the links formed a loop. The place also serves as the
  // slot, which the comparison leaves out.
  for (int place = 0; place < 16; ++place) {
    const std::vector<std::uint8_t> record = sectorAt(at);
    const os2::media::ExtendedStep step = os2::media::DecodeExtendedRecord(record.data(), at, *master.extended,
                                                                           diskSectors, place);
    // Each record of this image must hold a drive; one with a link alone would end the test here.
    ASSERT_TRUE(step.logical);
    decoded.insert({step.logical->firstSector, step.logical->sectors, step.logical->type});
    ++logicals;
    if (!step.next) break;
    // The decoder has already added the area's base, so this is a sector of the disk and can be
    // read directly.
    at = *step.next;
  }
  // Two drives mean that at least one link was followed; with a single record the test would say
  // nothing about chains.
  EXPECT_GE(logicals, 2);
  // Equal sets mean that nothing listed was missed and nothing extra was decoded. The order in
  // which either side found its partitions does not matter.
  EXPECT_EQ(decoded, listed);
}

}  // namespace
