// The GPT decoder over bytes: the CRC-32, GUID texts and type names, names
// in code page 850, attribute names, and the faults found in tables built
// here and then damaged one field at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "partition/crc32.h"
#include "partition/gpt_fields.h"
#include "partition/gpt_table.h"
#include "program_support/script_run.h"

namespace {

using namespace kelvor;

// The first three groups are numbers and go in low byte first, while the last eight bytes keep the
// order of the text: "C12A7328" becomes 0x28, 0x73, 0x2A, 0xC1. What sscanf does not match stays
// 0, so a malformed text gives a partly zero GUID and no error.
GptGuid GuidFromText(const std::string& text) {
  unsigned v[11] = {};
  // The last two groups are read two digits at a time, so v[3] to v[10] are already single bytes
  // and need no reordering.
  std::sscanf(text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
              &v[7], &v[8], &v[9], &v[10]);
  GptGuid guid = {};
  for (int i = 0; i < 4; ++i) guid.bytes[i] = static_cast<unsigned char>(v[0] >> (8 * i));
  for (int i = 0; i < 2; ++i) guid.bytes[4 + i] = static_cast<unsigned char>(v[1] >> (8 * i));
  for (int i = 0; i < 2; ++i) guid.bytes[6 + i] = static_cast<unsigned char>(v[2] >> (8 * i));
  for (int i = 0; i < 8; ++i) guid.bytes[8 + i] = static_cast<unsigned char>(v[3 + i]);
  return guid;
}

// The text is copied into the returned string before the local buffer goes away, so callers can
// compare it freely.
std::string GuidText(const GptGuid& guid) {
  char text[kGuidTextRoom];
  FormatGuid(guid, text);
  return text;
}

TEST(Crc32, GivesTheStandardCheckValueAndGoesOnOverMoreBytes) {
  const unsigned char check[] = "123456789";
  EXPECT_EQ(Crc32(check, 9), 0xCBF43926u);
  EXPECT_EQ(Crc32(check, 0), 0u);
  // The third argument is the CRC of the bytes that came before: "1234" and then "56789" must give
  // the same value as all nine bytes at once.
  EXPECT_EQ(Crc32(check + 4, 5, Crc32(check, 4)), 0xCBF43926u);
}

TEST(GptGuid, TextFormHasItsFirstThreeFieldsLittleEndian) {
  const unsigned char bytes[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                   0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
  // 28 73 2A C1 reads as C12A7328, 1F F8 as F81F and D2 11 as 11D2; from 0xBA on the bytes appear
  // in their stored order.
  EXPECT_EQ(GuidText(DecodeGuid(bytes)), "C12A7328-F81F-11D2-BA4B-00A0C93EC93B");
  EXPECT_STREQ(GptTypeName(DecodeGuid(bytes)), "EFI System");
}

// Judged by sfdisk's own list of GPT types: every type the view names is
// named as sfdisk names it (the view may shorten the name), and the ten
// well-known types are all among them.
TEST(GptGuid, TheWellKnownTypesHaveTheNamesSfdiskGivesThem) {
  // The status is not looked at. Without sfdisk the loop finds no lines and the comparison of the
  // two lists at the end fails instead.
  int status = 0;
  std::istringstream in(harness::Capture("sfdisk --label gpt -T 2>/dev/null", status));
  std::string line;
  std::vector<std::string> named;
  while (std::getline(in, line)) {
    // Only lines that begin with a 36-character GUID, a blank and some name are types; headings
    // and short lines are passed over, and the size test keeps the two index reads inside the
    // line.
    if (line.size() < 39 || line[8] != '-' || line[36] != ' ') continue;
    std::string guid = line.substr(0, 36);
    // GUIDs are compared below as text, and FormatGuid writes capital letters. The inner cast
    // keeps a negative char away from toupper, which does not accept one.
    for (char& c : guid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string name = line.substr(line.find_first_not_of(' ', 36));
    // The round trip checks GuidFromText against FormatGuid for each listed type, so a wrong byte
    // order in the helper shows here and not as a missing name.
    EXPECT_EQ(GuidText(GuidFromText(guid)), guid);
    const char* ours = GptTypeName(GuidFromText(guid));
    if (ours == nullptr) continue;
    // With 0 as its position, rfind tries the start of the string alone, so this asks whether our
    // name is a prefix of sfdisk's. That is what lets the view shorten a name.
    EXPECT_EQ(name.rfind(ours, 0), 0u) << guid << ": " << ours << " for " << name;
    named.push_back(ours);
  }
  const std::vector<std::string> expected = {"EFI System",       "BIOS boot",        "Microsoft reserved",
                                             "Microsoft basic data", "Windows recovery", "Linux swap",
                                             "Linux filesystem", "Linux home",       "Linux RAID",
                                             "Linux LVM"};
  // Sorting makes the order of sfdisk's list irrelevant, but a name found twice or not at all
  // still makes the vectors differ.
  std::vector<std::string> sortedNamed = named;
  std::vector<std::string> sortedExpected = expected;
  std::sort(sortedNamed.begin(), sortedNamed.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedNamed, sortedExpected);
  // This is the Linux filesystem GUID with its last digit raised from 4 to 5: one differing byte
  // must make the type unknown, which is reported as a null pointer.
  EXPECT_EQ(GptTypeName(GuidFromText("0FC63DAF-8483-4772-8E79-3D69D8477DE5")), nullptr);
}

// Each unit is stored low byte first, as UTF-16LE. The entry starts zeroed, so a short name is
// followed by NULs, and units beyond the field are dropped.
GptEntry NamedEntry(const std::vector<std::uint16_t>& units) {
  GptEntry entry = {};
  // The bound is on the second byte of a unit, so no unit is stored by half: in a name of 36 units
  // the last one, i = 35, takes bytes 70 and 71.
  for (std::size_t i = 0; i < units.size() && 2 * i + 1 < kGptNameBytes; ++i) {
    entry.name[2 * i] = static_cast<unsigned char>(units[i]);
    entry.name[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
  }
  return entry;
}

std::string NameText(const std::vector<std::uint16_t>& units) {
  char text[kGptNameTextRoom];
  FormatGptName(NamedEntry(units), text);
  return text;
}

// The expected literal for "Données" is split after \x82 because a hex escape takes in all the hex
// digits that follow it, and the e of "es" is one.
TEST(GptName, IsShownInCodePage850WithAQuestionMarkForWhatItLacks) {
  // "Données" (é is 0x82), a snowman, a surrogate pair (one character), a
  // lone surrogate and a control character.
  EXPECT_EQ(NameText({'D', 'o', 'n', 'n', 0xE9, 'e', 's'}), "Donn\x82" "es");
  EXPECT_EQ(NameText({'a', 0x2603, 'b'}), "a?b");
  // Two units, but a single question mark: 0xD83D and 0xDE00 form one character, and the b after
  // them must not be swallowed.
  EXPECT_EQ(NameText({'a', 0xD83D, 0xDE00, 'b'}), "a?b");
  EXPECT_EQ(NameText({'a', 0xDE00, 'b'}), "a?b");
  EXPECT_EQ(NameText({'a', 0x07, 'b'}), "a?b");
  // A zero unit ends the name, so the b behind it is not shown.
  EXPECT_EQ(NameText({'a', 0, 'b'}), "a");
  // 36 characters without a NUL fill the whole name.
  EXPECT_EQ(NameText(std::vector<std::uint16_t>(36, 'x')), std::string(36, 'x'));
}

// The upper 128 bytes go through iconv to UTF-16, and CodePageCharacter must take each resulting
// character back to the byte it came from.
TEST(GptName, EveryCharacterOfCodePage850MapsBackAsIconvSaysIt) {
  std::string bytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
  const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  // The process id keeps test runs that go on at the same time from sharing one file.
  const std::string path = folder + "/kelvor-gpt-cp850-" + std::to_string(::getpid());
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  int status = 0;
  const std::string utf16 = harness::Capture("iconv -f CP850 -t UTF-16LE " + harness::Quoted(path), status);
  // Removed before the assertions, because a failing ASSERT leaves the function at once and would
  // leave the file behind.
  std::remove(path.c_str());
  ASSERT_EQ(status, 0);
  // 128 characters of one 16-bit unit each make 256 bytes. The assertion also keeps the indexing
  // in the loop inside the string.
  ASSERT_EQ(utf16.size(), 256u);
  for (int i = 0; i < 128; ++i) {
    // The casts stop sign extension: a plain char holding 0xE9 may be negative and would set the
    // high bits of the code.
    const std::uint32_t code = static_cast<unsigned char>(utf16[2 * i]) | static_cast<unsigned char>(utf16[2 * i + 1]) << 8;
    // Index i stands for byte 0x80 + i, as the file was written in that order: i = 2 is U+00E9 and
    // must give 0x82.
    EXPECT_EQ(CodePageCharacter(code), 0x80 + i) << "U+" << std::hex << code;
  }
}

// The type matters as much as the bits, since the formatter gives names to some high bits for one
// type only.
std::string Attributes(const char* type, std::uint64_t bits) {
  GptEntry entry = {};
  entry.typeGuid = GuidFromText(type);
  entry.attributes = bits;
  char text[kGptFieldRoom];
  FormatGptAttributes(entry, text, sizeof text);
  return text;
}

TEST(GptAttributes, NamedBitsAreNamedAndTheBasicDataBitsOnlyForThatType) {
  const char* basic = "EBD0A0A2-B9E5-4433-87C0-68B6B72699C7";
  const char* linux = "0FC63DAF-8483-4772-8E79-3D69D8477DE4";
  EXPECT_EQ(Attributes(basic, 0), "none");
  EXPECT_EQ(Attributes(basic, 1), "Required");
  EXPECT_EQ(Attributes(linux, 0x6), "No block IO, Legacy BIOS bootable");
  // The shift sets bits 60 to 63, and each has a name for the basic data type.
  EXPECT_EQ(Attributes(basic, 0xFull << 60), "Read-only, Shadow copy, Hidden, No drive letter");
  // The same bit 60 has no name for a Linux partition and is reported only as "other bits".
  EXPECT_EQ(Attributes(linux, 1ull << 60), "other bits");
  // Bit 20 has no name here; it adds one closing "other bits" after the names and does not hide
  // them.
  EXPECT_EQ(Attributes(basic, 1ull | 1ull << 20), "Required, other bits");
}

// A table of `count` slots of 128 bytes with the given entries (type, first,
// last), its header at sector 1 and its backup header, the CRC32s right.
struct BuiltTable {
  std::vector<unsigned char> header = std::vector<unsigned char>(512);
  // Both headers describe this one array, so a change to it makes the entries CRC stale in header
  // and backup alike.
  std::vector<unsigned char> entries;
  std::vector<unsigned char> backup = std::vector<unsigned char>(512);
  // With 2048 sectors the backup header belongs in sector 2047. A test may change this after
  // construction to move the end of the disk while the headers stay as they are.
  std::uint64_t diskSectors = 2048;

  // Both sectors are inclusive: a partition ending at 99 and one starting at 100 touch without
  // overlapping.
  struct Part {
    const char* type;
    std::uint64_t first;
    std::uint64_t last;
  };

  // Writes the low `width` bytes of the value, lowest first: 0x00010000 in four bytes is 00 00 01
  // 00. Nothing checks the range, so at + width must lie within the vector.
  static void Put(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }

  // The entries must be complete before Fill runs, since Fill takes the count and the CRC from
  // them. There may be no more parts than `count`, as slots are written by index without a check.
  BuiltTable(const std::vector<Part>& parts, unsigned count = 128) {
    entries.assign(count * 128, 0);
    for (std::size_t n = 0; n < parts.size(); ++n) {
      const GptGuid type = GuidFromText(parts[n].type);
      std::memcpy(&entries[n * 128], type.bytes, 16);
      // The first byte of the partition's own GUID is its slot number from 1, so no two entries of
      // the default table share a GUID.
      entries[n * 128 + 16] = static_cast<unsigned char>(n + 1);
      Put(entries, n * 128 + 32, parts[n].first, 8);
      Put(entries, n * 128 + 40, parts[n].last, 8);
    }
    // The two headers point at each other. The default 128 entries of 128 bytes fill 32 sectors: 2
    // to 33 after the header, and 2015 to 2046 before the backup in sector 2047.
    Fill(header, 1, diskSectors - 1, 2);
    Fill(backup, diskSectors - 1, 1, diskSectors - 33);
  }

  // Mend must come last, because the header CRC covers the fields written before it.
  void Fill(std::vector<unsigned char>& h, std::uint64_t own, std::uint64_t other, std::uint64_t entriesLba) {
    std::memcpy(h.data(), "EFI PART", 8);
    Put(h, 8, 0x00010000, 4);
    Put(h, 12, 92, 4);
    Put(h, 24, own, 8);
    Put(h, 32, other, 8);
    // The usable range lies between the two entry arrays: 34 follows the first one, and 2048 - 34
    // = 2014 is the sector before the second.
    Put(h, 40, 34, 8);
    Put(h, 48, diskSectors - 34, 8);
    h[56] = 0x5A;
    Put(h, 72, entriesLba, 8);
    Put(h, 80, entries.size() / 128, 4);
    Put(h, 84, 128, 4);
    Mend(h);
  }

  // The order is fixed: the entries CRC lies inside the 92 bytes that the header CRC covers, so it
  // is stored first, and the header's own CRC field must be zero while its CRC is computed. After
  // a change to the entries both headers need this call.
  void Mend(std::vector<unsigned char>& h) {
    Put(h, 88, Crc32(entries.data(), entries.size()), 4);
    Put(h, 16, 0, 4);
    Put(h, 16, Crc32(h.data(), 92), 4);
  }

  // SIZE_MAX stands for the whole array; a smaller length plays a read that stopped early. The
  // sectors point into this object's vectors and copy nothing.
  GptTable Decode(std::size_t entriesLength = SIZE_MAX) const {
    GptSectors sectors = {};
    sectors.header = header.data();
    sectors.headerLength = header.size();
    sectors.entries = entries.data();
    sectors.entriesLength = entriesLength == SIZE_MAX ? entries.size() : entriesLength;
    sectors.backup = backup.data();
    sectors.backupLength = backup.size();
    sectors.diskSectors = diskSectors;
    // The place of the backup is worked out from the header as it now stands, so damage to the
    // header reaches this step too.
    sectors.backupSector = GptBackupSector(DecodeGptHeader(header.data(), header.size()), diskSectors);
    return DecodeGptTable(sectors);
  }
};

constexpr const char* kLinux = "0FC63DAF-8483-4772-8E79-3D69D8477DE4";

// The order of the findings is kept, so comparing the result checks their order as well as their
// kinds.
std::vector<GptFindingKind> Kinds(const GptTable& table) {
  std::vector<GptFindingKind> kinds;
  for (const GptFinding& finding : table.findings) kinds.push_back(finding.kind);
  return kinds;
}

TEST(GptTable, ASoundTableHasNoFaultAndItsEntriesInUseInOrder) {
  BuiltTable built({{kLinux, 34, 99}, {kLinux, 100, 199}});
  // A slot left empty between the two in use.
  std::memmove(&built.entries[256], &built.entries[128], 128);
  // Bytes 128 to 255 are slot 1. A type GUID of zeros marks a slot as not in use.
  std::memset(&built.entries[128], 0, 128);
  built.Mend(built.header);
  built.Mend(built.backup);
  const GptTable table = built.Decode();
  EXPECT_TRUE(table.findings.empty()) << table.findings.size();
  EXPECT_EQ(table.backup, GptBackupState::Same);
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[0].slot, 0u);
  // The slot is the place in the array counted from 0, gaps included, so the second entry in use
  // reports 2.
  EXPECT_EQ(table.entries[1].slot, 2u);
  EXPECT_TRUE(table.entriesCrcChecked);
}

TEST(GptTable, EachDamageGivesItsFaultAndTheEntriesAreStillDecoded) {
  using K = GptFindingKind;
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the table passed to them.
    void (*damage)(BuiltTable&);
    std::vector<K> kinds;
  };
  // Damage without Mend leaves a CRC stale; damage followed by Mend gives a header that is valid
  // but says something else. A changed main header also no longer matches its backup, which adds
  // BackupDiffers.
  const Case cases[] = {
      {"a header byte", [](BuiltTable& t) { t.header[60] ^= 1; }, {K::HeaderCrc, K::BackupDiffers}},
      {"an entry byte", [](BuiltTable& t) { t.entries[200] ^= 1; }, {K::EntriesCrc}},
      {"no backup", [](BuiltTable& t) { std::fill(t.backup.begin(), t.backup.end(), 0); }, {K::BackupMissing}},
      {"a backup byte", [](BuiltTable& t) { t.backup[60] ^= 1; }, {K::BackupCrc}},
      {"another backup",
       [](BuiltTable& t) {
         t.backup[56] ^= 1;
         t.Mend(t.backup);
       },
       {K::BackupDiffers}},
      {"a backup before the end",
       [](BuiltTable& t) {
         t.diskSectors = 4096;
       },
       {K::BackupNotAtEnd}},
      {"a header size of 91",
       [](BuiltTable& t) {
         t.header[12] = 91;
         t.Mend(t.header);
       },
       {K::HeaderSize, K::BackupDiffers}},
      {"no signature", [](BuiltTable& t) { t.header[0] = 'X'; }, {K::NoSignature, K::HeaderCrc}},
      {"an entry size of 192",
       [](BuiltTable& t) {
         // The low byte of the size goes from 128 to 192, so the header claims 128 * 192 = 24576
         // bytes where the array has 16384.
         t.header[84] = 192;
         t.Mend(t.header);
       },
       // 128 entries of 192 bytes are more than the array built holds.
       {K::EntrySize, K::EntriesUnread, K::BackupDiffers}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so one case's damage does not carry over to the next.
    BuiltTable built({{kLinux, 34, 99}, {kLinux, 100, 199}});
    c.damage(built);
    const GptTable table = built.Decode();
    EXPECT_EQ(Kinds(table), c.kinds);
    EXPECT_FALSE(table.entries.empty());
  }
}

// An entry that overlaps others is named once, with the one before it that
// reaches furthest (5 lies in both 1 and 2; 2 reaches further).
TEST(GptTable, EntriesOutsideTheUsableRangeReversedOrOverlappingAreNamed) {
  // The usable range ends at 2014, so 2000 to 2040 leaves it. Entries 1 and 2 share 90 to 99, and
  // entry 5 (95 to 96) lies in both.
  BuiltTable built({{kLinux, 34, 99}, {kLinux, 90, 120}, {kLinux, 300, 200}, {kLinux, 2000, 2040},
                    {kLinux, 95, 96}});
  const GptTable table = built.Decode();
  std::vector<std::string> lines;
  for (const GptFinding& finding : table.findings) {
    char text[128];
    FormatGptFinding(finding, text, sizeof text);
    lines.push_back(text);
  }
  // Faults of single entries come first, then the overlaps; the reversed entry 3 takes no part in
  // those.
  const std::vector<std::string> expected = {"Entry 3 ends before it starts.", "Entry 4 lies outside the usable range.",
                                             "Entries 1 and 2 overlap.", "Entries 2 and 5 overlap."};
  EXPECT_EQ(lines, expected);
}

TEST(GptTable, AnArrayReadInPartOrTooLargeIsShownAsFarAsItWasRead) {
  BuiltTable built({{kLinux, 34, 99}, {kLinux, 100, 199}, {kLinux, 200, 299}});
  // 320 bytes hold two whole slots and half of the third. The half slot is left out, and the CRC
  // is not judged because it covers the whole array.
  const GptTable part = built.Decode(2 * 128 + 64);
  EXPECT_EQ(Kinds(part), std::vector<GptFindingKind>{GptFindingKind::EntriesUnread});
  EXPECT_EQ(part.entries.size(), 2u);
  EXPECT_FALSE(part.entriesCrcChecked);

  GptHeader huge = {};
  huge.entrySize = 128;
  // This count times 128 is 549755813760 bytes, far beyond 32 bits; the answer must be the limit
  // and not a wrapped product.
  huge.entryCount = 0xFFFFFFFFu;
  EXPECT_EQ(GptEntryArrayBytes(huge), kGptEntryArrayLimit);
  huge.entrySize = 0x80000000u;
  EXPECT_EQ(GptEntryArrayBytes(huge), 0u);
  huge.entrySize = 100;
  EXPECT_EQ(GptEntryArrayBytes(huge), 0u);
}

// The pointers are null and the lengths 0, as when neither header could be read.
TEST(GptTable, AnUnreadHeaderIsAFaultAndNothingElseIsMadeUp) {
  GptSectors sectors = {};
  sectors.diskSectors = 100;
  sectors.backupSector = 99;
  const GptTable table = DecodeGptTable(sectors);
  // The extra parentheses keep the comma between the braces from splitting the macro's argument.
  EXPECT_EQ(Kinds(table), (std::vector<GptFindingKind>{GptFindingKind::HeaderUnread, GptFindingKind::BackupMissing}));
  EXPECT_TRUE(table.entries.empty());
}

TEST(GptTable, TheListStopsAtItsLimitWithANoteThatMoreWereFound) {
  // 128 equal ranges overlap, and with each entry after the first named once that would make 127
  // findings.
  std::vector<BuiltTable::Part> parts(128, BuiltTable::Part{kLinux, 50, 60});
  BuiltTable built(parts);
  const GptTable table = built.Decode();
  // The closing note counts towards the limit and takes the last place in the list.
  ASSERT_EQ(table.findings.size(), kGptFindingLimit);
  EXPECT_EQ(table.findings.back().kind, GptFindingKind::More);
}

TEST(GptFields, SectorsBeyond32BitsAreShownWholeAndMarkedOutOfReach) {
  GptEntry entry = {};
  entry.slot = 6;
  entry.typeGuid = GuidFromText(kLinux);
  // This is 2 to the power 32, the first sector number that 32 bits cannot hold. The count is
  // 6442450910 - 4294967296 + 1 = 2147483615.
  entry.firstLba = 4294967296ull;
  entry.lastLba = 6442450910ull;
  char fields[kGptEntryFieldCount][kGptFieldRoom];
  FormatGptEntryFields(entry, fields);
  EXPECT_STREQ(fields[0], "Entry 7, out of reach");
  EXPECT_STREQ(fields[1], "Linux filesystem");
  EXPECT_STREQ(fields[4], "4294967296");
  EXPECT_STREQ(fields[5], "6442450910");
  EXPECT_STREQ(fields[6], "2147483615");
  entry.firstLba = 0;
  // The last sector number that still fits in 32 bits is within reach, although the count of
  // sectors, 4294967296, no longer fits.
  entry.lastLba = 0xFFFFFFFFull;
  FormatGptEntryFields(entry, fields);
  EXPECT_STREQ(fields[0], "Entry 7");
  EXPECT_STREQ(fields[6], "4294967296");
  // The whole 64-bit range does not wrap to 0.
  entry.lastLba = UINT64_MAX;
  // Last - first + 1 would be 2 to the power 64 here, so the result stays at the largest value.
  EXPECT_EQ(EntrySectors(entry), UINT64_MAX);
  entry.firstLba = 5;
  entry.lastLba = 4;
  // An entry that ends before it starts has no sectors.
  EXPECT_EQ(EntrySectors(entry), 0u);
}

}  // namespace
