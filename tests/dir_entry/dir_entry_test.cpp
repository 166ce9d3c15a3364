// The directory entry as the assistant's form sees it: decoding, the number
// reader, packing with its range refusals, the subdirectory start, and the
// walk to the start of a chain that may loop.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "fat/assistant.h"
#include "fat/dir_entry.h"

namespace kelvor {
namespace {

using Entry = std::array<unsigned char, 32>;

// "DATED   TXT", archive, written 2001-05-17 14:25:36, cluster 2, 21 bytes,
// with creation and access stamps in bytes 12-19 and an EA handle.
Entry DatedEntry() {
  // Words are stored low byte first, so bytes 22 and 23 make 0x7332, which is 14 << 11 | 25 << 5 |
  // 18, and the 18 two-second units are 36 seconds. Bytes 20 and 21 make 0x0107, the handle 263
  // that the tests expect.
  return {'D', 'A', 'T', 'E', 'D', ' ',  ' ',  ' ',  'T',  'X',  'T',  0x20, 0x00, 0x00, 0x32, 0x73,
          0xB1, 0x2A, 0xB1, 0x2A, 0x07, 0x01, 0x32, 0x73, 0xB1, 0x2A, 0x02, 0x00, 0x15, 0x00, 0x00, 0x00};
}

// Goes the way the form does, bytes to fields to texts, so a test starts from what an untouched
// form holds and then overwrites only the text it is about.
EntryTexts TextsOf(const Entry& entry) { return FormatEntryFields(DecodeDirEntry(entry.data())); }

// Cuts a longer text to kFieldTextRoom - 1 characters and always ends it with a 0x00, so a case
// cannot run into the next field's text.
void SetText(EntryTexts& texts, EntryField field, const char* text) {
  std::snprintf(texts.text[field], kFieldTextRoom, "%s", text);
}

// Decodes, formats and packs the same entry. The texts carry no attributes, so the attribute byte
// goes to the packer as an argument of its own.
TEST(DirEntry, TheDatedEntryShowsItsFieldsAndIsRewrittenByteForByte) {
  const Entry entry = DatedEntry();
  const DirEntryFields fields = DecodeDirEntry(entry.data());
  EXPECT_STREQ(fields.name, "DATED   ");
  EXPECT_STREQ(fields.extension, "TXT");
  EXPECT_EQ(fields.attributes, 0x20);
  struct Shown {
    EntryField field;
    const char* text;
  };
  // The year is shown counted from 1900 while the entry counts from 1980: the date word 0x2AB1
  // holds 21 in its top seven bits, and 21 + 80 gives "101" for 2001.
  const Shown shown[] = {{FieldYear, "101"},   {FieldMonth, "5"},    {FieldDay, "17"},      {FieldHours, "14"},
                         {FieldMinutes, "25"}, {FieldSeconds, "36"}, {FieldCluster, "2"},   {FieldSize, "21"},
                         {FieldEaHandle, "263"}, {FieldName, "DATED   "}, {FieldExtension, "TXT"}};
  const EntryTexts texts = TextsOf(entry);
  for (const Shown& s : shown) EXPECT_STREQ(texts.text[s.field], s.text) << "field " << s.field;

  // With 0xEE everywhere, a byte the packer forgets to write fails the comparison at the end. It
  // also means the name already in the target differs from the text, so the name has to be written
  // from the text.
  Entry packed = entry;
  packed.fill(0xEE);
  std::memcpy(packed.data() + 12, entry.data() + 12, 8);  // bytes 12-19 are the packer's to leave alone
  const PackResult result = PackDirEntry(texts, fields.attributes, packed.data());
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(packed, entry);
}

// Changes one field at a time and compares the whole 16-bit word, so a value that spilled into the
// bits of a neighbour would show. Minutes of 63, for instance, must leave hour 14 and the 18
// two-second units in place.
TEST(DirEntry, FieldsThatFitArePackedExactly) {
  struct Case {
    EntryField field;
    const char* text;
    unsigned offset;            // of the 16-bit word that changes
    unsigned expectedWord;
  };
  // From the dated entry: time 0x7332 (14:25:36), date 0x2AB1 (2001-05-17).
  const Case cases[] = {
      {FieldSeconds, "37", 22, 0x7332},          // 37 is stored as 36
      {FieldSeconds, "63", 22, 0x733F},          // the highest that fits: 31 x 2 + 1
      {FieldSeconds, "0", 22, 0x7320},
      {FieldMinutes, "63", 22, (14u << 11) | (63u << 5) | 18u},
      {FieldHours, "31", 22, (31u << 11) | (25u << 5) | 18u},
      {FieldMonth, "15", 24, (21u << 9) | (15u << 5) | 17u},  // odd, but what the bits hold
      {FieldDay, "0", 24, (21u << 9) | (5u << 5)},
      {FieldYear, "80", 24, (0u << 9) | (5u << 5) | 17u},
      {FieldYear, "207", 24, (127u << 9) | (5u << 5) | 17u},
      {FieldCluster, "0x1F", 26, 31},
      {FieldCluster, "0031", 26, 31},
      {FieldCluster, "0", 26, 0},
      {FieldCluster, "65535", 26, 0xFFFF},
      {FieldEaHandle, "0xffff", 20, 0xFFFF},
  };
  // Each case starts from a fresh entry and fresh texts, so no result depends on the case before
  // it.
  for (const Case& c : cases) {
    Entry entry = DatedEntry();
    EntryTexts texts = TextsOf(entry);
    SetText(texts, c.field, c.text);
    ASSERT_TRUE(PackDirEntry(texts, entry[11], entry.data()).ok) << c.text;
    // Puts the word together low byte first, as the entry stores it.
    EXPECT_EQ(entry[c.offset] | (entry[c.offset + 1] << 8), static_cast<int>(c.expectedWord))
        << "field " << c.field << " text " << c.text;
  }
  // The size takes four bytes and so does not fit the table of 16-bit words. The AND of its bytes
  // is 0xFF only if each of the four is 0xFF, which is 4294967295, the highest size.
  Entry entry = DatedEntry();
  EntryTexts texts = TextsOf(entry);
  SetText(texts, FieldSize, "4294967295");
  ASSERT_TRUE(PackDirEntry(texts, entry[11], entry.data()).ok);
  EXPECT_EQ(entry[28] & entry[29] & entry[30] & entry[31], 0xFF);
}

// A field text has room for more characters than the 8 and 3 bytes of the entry, so the packer
// must handle texts that are too short as well as too long. Neither is refused: short ones are
// filled up and long ones are cut.
TEST(DirEntry, NameAndExtensionArePaddedWithBlanks) {
  struct Case {
    const char* name;
    const char* extension;
    const char* stored;  // 11 bytes
  };
  const Case cases[] = {
      {"ABC", "E", "ABC     E  "},
      {"", "", "           "},
      {"ABCDEFGH", "XYZ", "ABCDEFGHXYZ"},       // full length: as typed
      {"ABCDEFGHIJ", "WXYZ", "ABCDEFGHWXY"},    // the first 8 and 3 characters
      {"A B", "C", "A B     C  "},
  };
  for (const Case& c : cases) {
    Entry entry = DatedEntry();
    EntryTexts texts = TextsOf(entry);
    SetText(texts, FieldName, c.name);
    SetText(texts, FieldExtension, c.extension);
    ASSERT_TRUE(PackDirEntry(texts, entry[11], entry.data()).ok);
    // Compares the 11 bytes as one string, so an extension that began in the wrong column would
    // fail as well. The expected texts hold no 0x00, which is why a plain C string is enough here.
    EXPECT_EQ(std::string(entry.begin(), entry.begin() + 11), c.stored) << c.name << "." << c.extension;
  }
}

// Text shown for a name ends at its first 0x00, so the padding that followed is lost in the form.
// The packer therefore has to notice that the text still matches the stored name and leave those
// bytes alone; otherwise merely storing a form would turn 0x00 padding into blanks.
TEST(DirEntry, AnUnchangedNameKeepsItsBytesEvenWhenTheyAreNotBlanks) {
  struct Case {
    const char* what;
    Entry entry;
  };
  Entry nulPadded = DatedEntry();
  std::memset(nulPadded.data() + 2, 0, 6);  // "DA" and six 0x00
  nulPadded[10] = 0;                        // "TX" and one 0x00
  Entry deleted = DatedEntry();
  // 0xE5 in the first byte marks a deleted entry. It must survive the trip through the text, or
  // storing the form would change the state of the entry.
  deleted[0] = 0xE5;
  const Case cases[] = {
      {"a free slot, all zero", Entry{}},
      {"a name padded with 0x00", nulPadded},
      {"a deleted entry", deleted},
      {"the dated entry", DatedEntry()},
  };
  for (const Case& c : cases) {
    Entry entry = c.entry;
    // The texts come from the very entry that is packed over, so the packer sees the old name
    // bytes in its target and can compare them.
    ASSERT_TRUE(PackDirEntry(TextsOf(entry), entry[11], entry.data()).ok) << c.what;
    EXPECT_EQ(entry, c.entry) << c.what;
  }
  // Changed, the same name is padded with blanks.
  Entry entry = nulPadded;
  // Name and extension are judged apart: "DB" is new and gets six blanks, while the extension
  // still matches and keeps its 0x00. The length 11 in the comparison is needed because that 0x00
  // would otherwise end the expected string at 10 characters.
  EntryTexts texts = TextsOf(entry);
  SetText(texts, FieldName, "DB");
  ASSERT_TRUE(PackDirEntry(texts, entry[11], entry.data()).ok);
  EXPECT_EQ(std::string(entry.begin(), entry.begin() + 11), std::string("DB      TX\0", 11));
}

// A refusal must name the field and its range, which the caller can show to the user, and must
// come before any byte is written.
TEST(DirEntry, AFieldOutOfItsBitsOrNotANumberLeavesTheEntryUnchanged) {
  struct Case {
    EntryField field;
    const char* text;
    std::int64_t low, high;
  };
  // The limits follow from the bit widths: 5 bits for the day give 0 to 31, and 7 bits for the
  // year give 0 to 127, shown as 80 to 207. A text that is no number is refused with the same
  // range as a number that is too large.
  const Case cases[] = {
      {FieldSeconds, "64", 0, 63},   {FieldMinutes, "64", 0, 63},       {FieldHours, "32", 0, 31},
      {FieldDay, "32", 0, 31},       {FieldMonth, "16", 0, 15},         {FieldYear, "79", 80, 207},
      {FieldYear, "208", 80, 207},   {FieldCluster, "65536", 0, 65535}, {FieldEaHandle, "0x10000", 0, 65535},
      {FieldSize, "4294967296", 0, 4294967295LL}, {FieldHours, "-1", 0, 31}, {FieldYear, "2001x", 80, 207},
      {FieldMonth, "", 0, 15},       {FieldSize, "abc", 0, 4294967295LL}, {FieldCluster, "0x", 0, 65535},
  };
  for (const Case& c : cases) {
    Entry entry = DatedEntry();
    EntryTexts texts = TextsOf(entry);
    // The changed name and the attribute 0x01 are both acceptable, so a packer that stored fields
    // as it went would leave a trace of them when the bad field is refused.
    SetText(texts, FieldName, "CHANGED");
    SetText(texts, c.field, c.text);
    const PackResult result = PackDirEntry(texts, 0x01, entry.data());
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.field, c.field) << c.text;
    EXPECT_EQ(result.range.low, c.low) << c.text;
    EXPECT_EQ(result.range.high, c.high) << c.text;
    EXPECT_EQ(entry, DatedEntry()) << c.text;
  }
}

TEST(DirEntry, ReadFieldNumberTakesDecimalAndHexadecimalOnly) {
  struct Case {
    const char* text;
    bool number;
    std::int64_t value;
  };
  // Leading zeros do not mean octal: "017" is 17, not 15. They may also stand before the x, as in
  // "000x5". Blanks around the number are accepted but not within it, and a prefix or a sign
  // without digits is no number.
  const Case cases[] = {
      {"0x1F", true, 31},  {"0031", true, 31},   {"0", true, 0},        {"00", true, 0},
      {"0X10", true, 16},  {"000x5", true, 5},   {"017", true, 17},     {"-5", true, -5},
      {"+7", true, 7},     {" 12 ", true, 12},   {"4294967296", true, 4294967296LL},
      {"", false, 0},      {"abc", false, 0},    {"12a", false, 0},     {"0x", false, 0},
      {"+", false, 0},     {"1 2", false, 0},    {"0xG", false, 0},     {"-0x10", true, -16},
  };
  for (const Case& c : cases) {
    // An odd starting value makes a reader that reports success without storing anything fail.
    // After a refusal the value is not looked at, so callers should not rely on it.
    std::int64_t value = -12345;
    EXPECT_EQ(ReadFieldNumber(c.text, value), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
  // Only the 13 characters a field holds are read.
  std::int64_t value = 0;
  EXPECT_TRUE(ReadFieldNumber("1234567890123999", value));
  EXPECT_EQ(value, 1234567890123LL);
}

// Any 32 bytes, shown and stored unchanged, come back exactly; any text of
// 13 bytes is read without harm, and a field it fills either packs or
// leaves the entry alone.
TEST(DirEntry, AnyEntryShownAndStoredUnchangedComesBackExactly) {
  // The fixed seed repeats the same sequence, so a round reported as failing can be run again.
  std::mt19937 random(20010517);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20000; ++round) {
    Entry entry;
    for (auto& b : entry) b = static_cast<unsigned char>(byte(random));
    // Every fourth round puts three 0x00 at a start between 0 and 7, so the run may reach bytes 8
    // and 9 of the extension. Purely random bytes would seldom give a name that ends early.
    if (round % 4 == 0) std::memset(entry.data() + byte(random) % 8, 0, 3);  // 0x00 inside the name
    Entry packed = entry;
    ASSERT_TRUE(PackDirEntry(TextsOf(entry), entry[11], packed.data()).ok) << "round " << round;
    ASSERT_EQ(packed, entry) << "round " << round;

    char text[kFieldTextRoom] = {};
    // The last byte stays 0, so the text is terminated even when the other bytes are random.
    for (unsigned i = 0; i + 1 < kFieldTextRoom; ++i) {
      // Mostly the characters of numbers, so that some of them parse.
      static constexpr char kAlphabet[] = "0123456789xX+- abcdefABCDEF";
      // One round in three takes any byte, the others draw from the alphabet. The - 1 leaves out
      // the 0x00 that ends the literal.
      text[i] = round % 3 == 0 ? static_cast<char>(byte(random)) : kAlphabet[byte(random) % (sizeof kAlphabet - 1)];
    }
    // Ends the text at a random place, so lengths from empty to full occur. The old characters
    // behind that place remain and must not be read.
    text[byte(random) % kFieldTextRoom] = 0;
    std::int64_t value = 0;
    ReadFieldNumber(text, value);
    EntryTexts texts = TextsOf(entry);
    // Takes the fields from FieldYear up to the count, which must all be number fields, because an
    // accepted text is required below to read as a number within a range.
    const auto field = static_cast<EntryField>(FieldYear + byte(random) % (kEntryFieldCount - FieldYear));
    // Copies the whole room rather than using SetText, so the leftovers behind the terminator
    // reach the packer too.
    std::memcpy(texts.text[field], text, kFieldTextRoom);
    Entry typed = entry;
    const PackResult result = PackDirEntry(texts, entry[11], typed.data());
    if (!result.ok) {
      ASSERT_EQ(typed, entry) << "round " << round;
    } else {
      // An accepted text has to parse when read separately and lie within the range of its field,
      // so the packer cannot accept something ReadFieldNumber refuses.
      ASSERT_TRUE(ReadFieldNumber(text, value));
      ASSERT_GE(value, RangeOfField(field).low);
      ASSERT_LE(value, RangeOfField(field).high);
    }
  }
}

TEST(DirEntry, AttributeLabelsNameTheSetBits) {
  // 0x2A is 0x20 + 0x08 + 0x02, archive, volume label and hidden. The three bits that are not set
  // give "_", and the order is that of kAttributeNames.
  const char* expected[6] = {"Arc", "_", "Vol", "_", "Hid", "_"};
  for (unsigned i = 0; i < 6; ++i) {
    EXPECT_STREQ(AttributeLabel(0x2A, kAttributeNames[i].bit), expected[i]);
  }
}

TEST(DirEntry, ASubdirectoryStartsWithDotAndDotDot) {
  // The second entry begins at byte 32, so its attribute is at 32 + 11 = 43 and its start cluster
  // at 32 + 26 = 58. The bytes 0x34 0x12 read low byte first give the parent cluster 0x1234.
  std::array<unsigned char, 512> sector = {};
  std::memcpy(sector.data(), ".          ", 11);
  std::memcpy(sector.data() + 32, "..         ", 11);
  sector[11] = 0x10;
  sector[43] = 0x10;
  sector[58] = 0x34;
  sector[59] = 0x12;
  EXPECT_TRUE(IsSubdirectoryStart(sector.data()));
  EXPECT_EQ(ParentClusterOf(sector.data()), 0x1234);
  struct Damage {
    unsigned offset;
    unsigned char value;
  };
  // Each damage alters one byte of a good sector, so both names and both directory attributes are
  // shown to matter on their own. The blank at offset 33 turns ".." into a second ".".
  const Damage damages[] = {{0, 'A'}, {32, 'A'}, {33, ' '}, {11, 0x20}, {43, 0x00}};
  for (const Damage& d : damages) {
    auto damaged = sector;
    damaged[d.offset] = d.value;
    EXPECT_FALSE(IsSubdirectoryStart(damaged.data())) << "offset " << d.offset;
  }
}

TEST(DirEntry, TheDisplayNameStopsAtTheEndOfEachText) {
  // The longest result is 8 + 1 + 3 characters and a 0x00, 13 bytes, so even the overlong texts
  // below fit.
  char shown[14];
  EntryDisplayName("SUB1    ", "   ", shown);
  EXPECT_STREQ(shown, "SUB1    .   ");
  EntryDisplayName("AB", "", shown);
  EXPECT_STREQ(shown, "AB.");
  EntryDisplayName("ABCDEFGHIJK", "LMNOP", shown);
  EXPECT_STREQ(shown, "ABCDEFGH.LMN");
}

// A 16-bit FAT copy of `clusters` clusters with the given links.
FatVolumeInfo FatWith(ULONG clusters, std::initializer_list<std::pair<USHORT, USHORT>> links) {
  FatVolumeInfo volume;
  volume.allocation.cUnit = clusters;
  // Clusters are numbered from 2, so the two reserved entries need room as well. With 6 clusters
  // the highest number is 7 and the copy has 8 words; links not listed stay 0, which means free.
  volume.copy.assign(2 * (clusters + 2), 0);
  volume.loaded = 1;
  volume.fat16 = 1;
  for (const auto& [from, to] : links) {
    volume.copy[2 * from] = static_cast<unsigned char>(to);
    volume.copy[2 * from + 1] = static_cast<unsigned char>(to >> 8);
  }
  return volume;
}

// A FAT links forward only, so the step back from a cluster goes to the entry that holds its
// number. From 7, entry 6 holds 7, entry 5 holds 6 and none holds 5, so 5 is the start. In a loop
// there is always a further predecessor, and the walk has to give up by itself.
TEST(DirEntry, TheWalkBackEndsAtTheChainStartOrRefusesALoop) {
  struct Case {
    const char* what;
    FatVolumeInfo volume;
    USHORT from;
    bool ends;
    USHORT first;
  };
  const Case cases[] = {
      {"a chain of three", FatWith(5000, {{5, 6}, {6, 7}, {7, 0xFFFF}}), 7, true, 5},
      {"its first cluster", FatWith(5000, {{5, 6}, {6, 7}, {7, 0xFFFF}}), 5, true, 5},
      {"a cluster pointing at itself", FatWith(5000, {{9, 9}}), 9, false, 0},
      {"two clusters pointing at each other", FatWith(5000, {{10, 11}, {11, 10}}), 11, false, 0},
      {"a loop behind the start", FatWith(5000, {{20, 21}, {21, 22}, {22, 20}, {30, 20}}), 22, false, 0},
      {"a chain across a small volume", FatWith(6, {{2, 3}, {3, 4}, {4, 5}, {5, 0xFFFF}}), 5, true, 2},
      {"a loop of high clusters on a full FAT16", FatWith(65524, {{65000, 65001}, {65001, 65000}}), 65001, false, 0},
  };
  for (const Case& c : cases) {
    USHORT first = 0;
    EXPECT_EQ(WalkToChainStart(c.volume, c.from, first), c.ends) << c.what;
    // The start is compared only when the walk ended, since a refused walk promises nothing about
    // it.
    if (c.ends) {
      EXPECT_EQ(first, c.first) << c.what;
    }
  }
}

}  // namespace
}  // namespace kelvor
