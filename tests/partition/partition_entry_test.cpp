// The decoding of partition records from their bytes: fields, the system
// names, the field texts, the signature, the link search and the link
// arithmetic of the extended chain.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "partition/partition_entry.h"

namespace {

using namespace kelvor;

// Bytes not given stay 0, so a case lists only as much of the record as it needs. The list may
// have at most 16 bytes, as the index is not checked.
std::array<unsigned char, 16> Record(std::initializer_list<unsigned char> bytes) {
  std::array<unsigned char, 16> record = {};
  std::size_t i = 0;
  for (unsigned char b : bytes) record[i++] = b;
  return record;
}

struct DecodeCase {
  const char* what;
  std::array<unsigned char, 16> bytes;
  unsigned boot, startHead, startSector, startCylinder, system, stopHead, stopSector, stopCylinder;
  unsigned long first, size;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in place
// of a dump of its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.what; }

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// The sector byte holds six bits of sector and, above them, cylinder bits 8 and 9. For 0x41 with
// cylinder byte 0x02 the sector is 1 and the cylinder 256 + 2 = 258; for 0x81 with 0x03 it is 512
// + 3 = 515.
TEST_P(DecodeTable, FieldsAsTheRecordFormatDefinesThem) {
  const DecodeCase& c = GetParam();
  const PartitionEntry e = DecodePartitionEntry(c.bytes.data());
  EXPECT_EQ(e.bootIndicator, c.boot);
  EXPECT_EQ(e.startHead, c.startHead);
  EXPECT_EQ(e.startSector, c.startSector);
  EXPECT_EQ(e.startCylinder, c.startCylinder);
  EXPECT_EQ(e.systemIndicator, c.system);
  EXPECT_EQ(e.stopHead, c.stopHead);
  EXPECT_EQ(e.stopSector, c.stopSector);
  EXPECT_EQ(e.stopCylinder, c.stopCylinder);
  EXPECT_EQ(e.firstSector, c.first);
  EXPECT_EQ(e.sizeInSectors, c.size);
}

// The lambda at the end makes each case's text part of its test name, so the texts must be unique
// and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Records, DecodeTable,
    ::testing::Values(
        // Start sector byte 0xC1 with cylinder byte 0xFF: sector 1, cylinder 1023.
        DecodeCase{"c1ff", Record({0x80, 0xFE, 0xC1, 0xFF, 0x06, 0xFE, 0xFF, 0xFF, 0x00, 0x08, 0, 0, 0x00, 0xA0, 0, 0}),
                   0x80, 254, 1, 1023, 6, 254, 63, 1023, 2048, 40960},
        DecodeCase{"first", Record({0x00, 0x20, 0x21, 0x00, 0x83, 0x3F, 0x20, 0x05, 0x00, 0x08, 0, 0, 0x00, 0x00, 0x10, 0}),
                   0, 32, 33, 0, 0x83, 63, 32, 5, 2048, 1048576},
        // Bits 6-7 of the sector byte are cylinder bits 8 and 9, each alone.
        DecodeCase{"bit8", Record({0, 0, 0x41, 0x02, 0, 0, 0x81, 0x03}), 0, 0, 1, 258, 0, 0, 1, 515, 0, 0},
        // All 32 bits of the little-endian counts.
        DecodeCase{"wide", Record({0, 0, 0, 0, 0x0F, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}), 0, 0,
                   0, 0, 15, 0, 0, 0, 0x12345678ul, 0xFFFFFFFFul},
        DecodeCase{"empty", Record({}), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& test) { return std::string(test.param.what); });

// The boot indicator is shown as two hex digits, the next seven fields as decimals padded with
// zeros to four places, and the two counts padded with blanks to eight.
TEST(FieldTexts, FormatsOfTheDialog) {
  const auto bytes = Record({0x80, 0xFE, 0xC1, 0xFF, 0x06, 0xFE, 0xFF, 0xFF, 0x00, 0x08, 0, 0, 0x00, 0xA0, 0, 0});
  char fields[kEntryFieldCount][kEntryFieldRoom];
  FormatEntryFields(DecodePartitionEntry(bytes.data()), fields);
  const std::vector<std::string> expected = {"80",   "0254", "0001", "1023", "0006",
                                             "0254", "0063", "1023", "    2048", "   40960"};
  for (unsigned i = 0; i < kEntryFieldCount; ++i) EXPECT_EQ(fields[i], expected[i]) << "field " << i;
}

// Eight places are a minimum width and not a limit: both counts here need ten digits, and each
// field must have room for them and the closing NUL.
TEST(FieldTexts, LargeCountsKeepAllDigits) {
  const auto bytes = Record({0x0B, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xCA, 0x9A, 0x3B});
  char fields[kEntryFieldCount][kEntryFieldRoom];
  FormatEntryFields(DecodePartitionEntry(bytes.data()), fields);
  EXPECT_STREQ(fields[0], "0B");
  EXPECT_STREQ(fields[8], "4294967295");
  EXPECT_STREQ(fields[9], "1000000000");
}

struct NameCase {
  unsigned indicator;
  const char* name;
};

// An indicator without a name gives eleven blanks, never a null pointer or an empty text. Values
// next to named ones, such as 0x13 and 0x1A, check that ranges are not taken too wide.
TEST(SystemNames, TableOfIndicators) {
  const NameCase cases[] = {
      {0x01, "<= 16 meg"}, {0x02, "XENIX"},        {0x04, "16-32 Meg"},   {0x05, "Extended"},
      {0x06, ">32M primary"}, {0x07, "HPFS"},      {0x08, "AIX BOOT"},    {0x09, "AIX"},
      {0x0A, "BootMgr"},   {0x0B, "FAT32"},        {0x11, "Hidden"},      {0x12, "Hidden"},
      {0x14, "Hidden"},    {0x19, "Hidden"},       {0x82, "Linux swap"},  {0x83, "Linux native"},
      {0xFE, "Diag part"}, {0x00, "           "},  {0x03, "           "}, {0x0F, "           "},
      {0x13, "           "}, {0x1A, "           "}, {0x0C, "           "}, {0xFF, "           "},
  };
  for (const NameCase& c : cases) {
    EXPECT_STREQ(SystemIndicatorName(static_cast<std::uint8_t>(c.indicator)), c.name) << "indicator " << c.indicator;
  }
}

TEST(SystemNames, SixAndFifteenAsTheDialogShowsThem) {
  // 0x06 shows 0006 and its name; 0x0F (extended, LBA) 0015 and eleven blanks.
  for (const auto& [indicator, number, name] :
       {std::tuple{0x06, "0006", ">32M primary"}, std::tuple{0x0F, "0015", "           "}}) {
    // The system indicator is byte 4 of the record; it is shown in decimal, which is why 0x0F
    // appears as 0015.
    const auto bytes = Record({0, 0, 0, 0, static_cast<unsigned char>(indicator)});
    char fields[kEntryFieldCount][kEntryFieldRoom];
    FormatEntryFields(DecodePartitionEntry(bytes.data()), fields);
    EXPECT_STREQ(fields[4], number);
    EXPECT_STREQ(SystemIndicatorName(static_cast<std::uint8_t>(indicator)), name);
    EXPECT_EQ(std::strlen(SystemIndicatorName(0x0F)), 11u);
  }
}

// The table starts at byte 446 with 16 bytes an entry and the type at byte 4 of each, so the types
// land at 450, 466, 482 and 498. More than four would run past the sector: a fifth would go to
// 514.
std::vector<unsigned char> BootRecord(std::initializer_list<unsigned> types, bool signature = true) {
  std::vector<unsigned char> sector(512, 0);
  unsigned i = 0;
  for (unsigned type : types) sector[446 + 16 * i++ + 4] = static_cast<unsigned char>(type);
  if (signature) {
    sector[510] = 0x55;
    sector[511] = 0xAA;
  }
  return sector;
}

// The word is little-endian: 0x55 lies at 510 and 0xAA at 511. A length of 511 cuts off the second
// byte, and neither that nor a null pointer may count as signed.
TEST(BootRecords, SignatureIsTheWordAa55AtOffset510) {
  EXPECT_TRUE(HasBootSignature(BootRecord({}).data(), 512));
  EXPECT_FALSE(HasBootSignature(BootRecord({}, false).data(), 512));
  auto swapped = BootRecord({});
  std::swap(swapped[510], swapped[511]);
  EXPECT_FALSE(HasBootSignature(swapped.data(), 512));
  EXPECT_FALSE(HasBootSignature(BootRecord({}).data(), 511));
  EXPECT_FALSE(HasBootSignature(nullptr, 512));
}

// The result is an index from 0, or -1 when no entry has type 5. With two links, as in {6, 5, 5,
// 0}, the first one, index 1, is taken.
TEST(BootRecords, OnlyTypeFiveIsALinkAndTheFirstCounts) {
  struct Case {
    std::vector<unsigned char> record;
    int link;
  } cases[] = {
      {BootRecord({6, 1, 7, 5}), 3},  {BootRecord({6, 5, 5, 0}), 1}, {BootRecord({6, 0x0F, 0x85, 0}), -1},
      {BootRecord({}), -1},           {BootRecord({5}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindExtendedLink(c.record.data(), 512), c.link);
  // The length is 494, exactly where the fourth entry starts, so its type 5 must not be seen.
  EXPECT_EQ(FindExtendedLink(BootRecord({6, 1, 7, 5}).data(), 446 + 16 * 3), -1);  // a cut record
}

TEST(BootRecords, EntriesOutsideTheBytesAreZero) {
  auto record = BootRecord({6, 1, 7, 5});
  EXPECT_EQ(BootRecordEntry(record.data(), 512, 3).systemIndicator, 5);
  // The fourth entry spans bytes 494 to 509. Its type at 498 lies within the 500 bytes, but the
  // entry as a whole does not, so all of it counts as zero.
  EXPECT_EQ(BootRecordEntry(record.data(), 500, 3).systemIndicator, 0);
  // Four is one past the last index, although bytes still follow the table in the sector.
  EXPECT_EQ(BootRecordEntry(record.data(), 512, 4).systemIndicator, 0);
  EXPECT_EQ(BootRecordEntry(nullptr, 512, 0).systemIndicator, 0);
}

TEST(ExtendedLinks, FromTheMasterTheLinkIsTheBase) {
  // A base that is neither 0 nor the link, so the test shows that a link from the master record
  // replaces it.
  std::uint32_t base = 7;
  std::uint32_t next = 0;
  ASSERT_TRUE(NextExtendedSector(true, 59392, base, next));
  EXPECT_EQ(base, 59392u);
  EXPECT_EQ(next, 59392u);
}

// Each link is added to the base and not to the sector of the record before it: the second call
// gives 59392 + 36864 = 96256, whatever the first one found.
TEST(ExtendedLinks, LaterLinksAreReadAtBasePlusValue) {
  std::uint32_t base = 59392;
  std::uint32_t next = 0;
  ASSERT_TRUE(NextExtendedSector(false, 18432, base, next));
  EXPECT_EQ(next, 59392u + 18432u);
  EXPECT_EQ(base, 59392u);  // the base stays for the whole walk
  ASSERT_TRUE(NextExtendedSector(false, 36864, base, next));
  EXPECT_EQ(next, 59392u + 36864u);
}

// 0xFFFFFF00 + 0x100 is one more than 32 bits hold and would wrap to sector 0, the master record.
// The call fails and leaves `next` as it was; 0xFF more is the last sum that fits.
TEST(ExtendedLinks, ASumBeyondThirtyTwoBitsIsNoSector) {
  std::uint32_t base = 0xFFFFFF00u;
  std::uint32_t next = 123;
  EXPECT_FALSE(NextExtendedSector(false, 0x100, base, next));
  EXPECT_EQ(next, 123u);
  EXPECT_TRUE(NextExtendedSector(false, 0xFF, base, next));
  EXPECT_EQ(next, 0xFFFFFFFFu);
}

// Any bytes at all decode without reading outside them.
TEST(BootRecords, EveryByteValueDecodes) {
  std::vector<unsigned char> record(512);
  for (unsigned value = 0; value < 256; ++value) {
    std::fill(record.begin(), record.end(), static_cast<unsigned char>(value));
    for (unsigned i = 0; i < 4; ++i) {
      const PartitionEntry e = BootRecordEntry(record.data(), record.size(), i);
      // Six bits give a sector of at most 63 and ten bits a cylinder of at most 1023, whatever the
      // bytes are.
      EXPECT_LE(e.startSector, 63u);
      EXPECT_LE(e.startCylinder, 1023u);
      char fields[kEntryFieldCount][kEntryFieldRoom];
      // The text is not compared; the call has to cope with every value, up to the ten digits of
      // 4294967295 when all bytes are 0xFF.
      FormatEntryFields(e, fields);
    }
    FindExtendedLink(record.data(), record.size());
  }
}

}  // namespace
