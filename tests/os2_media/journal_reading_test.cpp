// The journal read from bytes: damage of every shape is named once and costs
// no more than the bytes it covers, copies of records are told, and the
// fields of later records (marks of the medium, a replaced file) read back
// while records without them read as they always did.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "os2/journal/journal_format.h"

namespace {

using os2::journal::EncodeRecord;
using os2::journal::JournalContents;
using os2::journal::JournalRecord;
using os2::journal::ParseJournal;
using os2::journal::RecordKind;

// The number is also the fill of the old bytes, so records with different numbers below 256 differ
// in their contents as well. The checksums cover length bytes of 0x5A, standing for what the write
// would have put there. The other fields are constant, which lets a test build the expected record
// a second time and compare it with a parsed one.
JournalRecord Record(std::uint64_t number, std::size_t length) {
  JournalRecord record;
  record.number = number;
  record.time = 1800000000;
  record.program = "kelvor";
  record.label = "disk 0=/images/d.img";
  record.path = "/images/d.img";
  record.device = 2049;
  record.inode = 12;
  record.mediumBytes = 1 << 20;
  record.offset = 1536;
  record.oldBytes.assign(length, static_cast<std::uint8_t>(number));
  std::vector<std::uint8_t> fresh(length, 0x5A);
  record.newChecksums = os2::journal::BlockChecksums(fresh.data(), fresh.size());
  return record;
}

void Append(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

JournalContents Parse(const std::vector<std::uint8_t>& bytes) { return ParseJournal(bytes.data(), bytes.size()); }

std::vector<std::uint64_t> Numbers(const JournalContents& contents) {
  std::vector<std::uint64_t> numbers;
  for (const JournalRecord& record : contents.records) numbers.push_back(record.number);
  return numbers;
}

// Heads whose length fits, repeated: "KVJ1" and a length of 512 KiB, and
// variants that pass more of the cheap checks.
std::vector<std::uint8_t> RepeatedHeads(std::size_t bytes, const std::vector<std::uint8_t>& head) {
  // Whole copies of the head are added while they fit. The rest is filled with zeros, so the
  // stretch has exactly the asked size even when the head's size does not divide it, as with the
  // encoded record used below.
  std::vector<std::uint8_t> out;
  while (out.size() + head.size() <= bytes) Append(out, head);
  out.resize(bytes, 0);
  return out;
}

TEST(JournalReading, ADamagedStretchOfAnyShapeIsNamedOnceAndTheRecordsAroundItAreKept) {
  // The length is stored low byte first: 00 00 08 00 is 0x00080000, or 524288 bytes. In a stretch
  // of 1 MiB such a head stands every 8 bytes, and those in the first half claim an end that still
  // lies inside the buffer, so the length alone does not rule them out.
  std::vector<std::uint8_t> plainHead = {'K', 'V', 'J', '1', 0x00, 0x00, 0x08, 0x00};
  // A whole record with a wrong checksum: head and trailer agree, only the
  // checksum tells it from a record.
  std::vector<std::uint8_t> badChecksum = EncodeRecord(Record(9, 40));
  // The trailer is 8 bytes, four of checksum and then four repeating the length. Size minus 8 is
  // therefore the first checksum byte, and the repeated length stays intact.
  badChecksum[badChecksum.size() - 8] ^= 0xFF;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> damage;
  };
  const Case cases[] = {
      {"1 MiB of heads whose lengths fit", RepeatedHeads(1 << 20, plainHead)},
      {"records with wrong checksums, back to back", RepeatedHeads(1 << 18, badChecksum)},
      {"a single stray byte", {0x00}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // Good records stand on both sides of the damage. Record 1 shows that nothing before it is
    // lost, and records 2 and 3 show that the reader finds its place again directly after it.
    std::vector<std::uint8_t> bytes = EncodeRecord(Record(1, 512));
    const std::size_t damageStart = bytes.size();
    Append(bytes, item.damage);
    const std::size_t damageEnd = bytes.size();
    Append(bytes, EncodeRecord(Record(2, 512)));
    Append(bytes, EncodeRecord(Record(3, 700)));
    const JournalContents contents = Parse(bytes);
    EXPECT_EQ(Numbers(contents), (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(contents.problems.size(), 1u);
    // The named range includes its last byte, hence damageEnd - 1. For the single stray byte both
    // numbers are the same.
    EXPECT_EQ(contents.problems[0], "bytes " + std::to_string(damageStart) + " to " + std::to_string(damageEnd - 1) +
                                        " are damaged and were skipped");
    // validBytes reaches the end of the last good record and counts the skipped damage before it,
    // so here it is the whole buffer.
    EXPECT_EQ(contents.validBytes, bytes.size());
  }
}

TEST(JournalReading, RecordsBetweenTwoDamagedStretchesAreFoundAgain) {
  std::vector<std::uint8_t> bytes = EncodeRecord(Record(1, 100));
  Append(bytes, {'j', 'u', 'n', 'k'});
  Append(bytes, EncodeRecord(Record(2, 100)));
  Append(bytes, EncodeRecord(Record(3, 100)));
  std::vector<std::uint8_t> broken = EncodeRecord(Record(4, 100));
  // Byte 70 lies in the texts, which follow the fixed part of 66 bytes. The head and both copies
  // of the length stay as they were, so only the checksum gives the change away.
  broken[70] ^= 1;
  Append(bytes, broken);
  Append(bytes, EncodeRecord(Record(5, 100)));
  const JournalContents contents = Parse(bytes);
  EXPECT_EQ(Numbers(contents), (std::vector<std::uint64_t>{1, 2, 3, 5}));
  // The four junk bytes and the broken record 4 are separate problems because records 2 and 3
  // stand between them.
  EXPECT_EQ(contents.problems.size(), 2u);
}

TEST(JournalReading, ACopyOfARecordIsLeftOutAndTwoRecordsOfOneNumberAreTold) {
  std::vector<std::uint8_t> bytes = EncodeRecord(Record(1, 64));
  // The encoded bytes are kept so that the later copy is identical to the last byte. That is what
  // makes it a repeat and not a second record with the same number.
  const std::vector<std::uint8_t> two = EncodeRecord(Record(2, 64));
  Append(bytes, two);
  Append(bytes, EncodeRecord(Record(3, 64)));
  const std::size_t copyAt = bytes.size();
  Append(bytes, two);
  JournalContents contents = Parse(bytes);
  EXPECT_EQ(Numbers(contents), (std::vector<std::uint64_t>{1, 2, 3}));
  ASSERT_EQ(contents.problems.size(), 1u);
  EXPECT_EQ(contents.problems[0], "bytes " + std::to_string(copyAt) + " to " + std::to_string(bytes.size() - 1) +
                                      " repeat record 2 and were left out");

  // Same number, but offset 4096 in place of 1536. The contents differ, so this one may not be
  // dropped as a copy.
  JournalRecord other = Record(2, 64);
  other.offset = 4096;
  Append(bytes, EncodeRecord(other));
  contents = Parse(bytes);
  // Both records numbered 2 stay in the list, in the order of the bytes. The dropped copy is still
  // reported first, so the new message is problems[1].
  EXPECT_EQ(Numbers(contents), (std::vector<std::uint64_t>{1, 2, 3, 2}));
  EXPECT_EQ(contents.problems.size(), 2u);
  EXPECT_EQ(contents.problems[1], "two records are numbered 2; the newer one is taken for it");
}

TEST(JournalReading, TheFieldsOfLaterRecordsReadBackAndRecordsWithoutThemKeepTheirLayout) {
  // A record without fields has the layout of the first version: the fixed
  // part, the texts, the checksums, the old bytes and the trailer, nothing more.
  const JournalRecord plain = Record(1, 600);
  // With these texts the sum is 66 + 6 + 20 + 13 + 16 + 600 + 8 = 729 bytes. A field written even
  // when it is unset would make the record longer and fail here.
  const std::size_t firstVersionSize = 66 + plain.program.size() + plain.label.size() + plain.path.size() + 8 * 2 +
                                       600 + 8;
  EXPECT_EQ(EncodeRecord(plain).size(), firstVersionSize);

  JournalRecord marked = Record(2, 10);
  marked.marks.birth = os2::journal::BirthTime{1790000000, 123456789};
  marked.marks.generation = 0xDEADBEEF;
  // The record of a replacement holds the whole old file: offset 0, 2000 old bytes and a medium
  // size of 2000. It has no checksums, since the new contents do not exist yet when it is made.
  JournalRecord replaced = Record(3, 0);
  replaced.kind = RecordKind::FileReplaced;
  replaced.offset = 0;
  replaced.newChecksums.clear();
  replaced.oldBytes.assign(2000, 0x77);
  replaced.mediumBytes = 2000;
  JournalRecord done = Record(4, 0);
  done.kind = RecordKind::ReplacementDone;
  done.offset = 0;
  // The completing record points back to record 3 by number. It carries the checksums of the new
  // 512 bytes and no old bytes of its own.
  done.replaces = 3;
  std::vector<std::uint8_t> fresh(512, 0x11);
  done.newChecksums = os2::journal::BlockChecksums(fresh.data(), fresh.size());
  done.mediumBytes = 512;
  std::vector<std::uint8_t> bytes;
  for (const JournalRecord& record : {plain, marked, replaced, done}) Append(bytes, EncodeRecord(record));
  const JournalContents contents = Parse(bytes);
  EXPECT_TRUE(contents.problems.empty());
  ASSERT_EQ(contents.records.size(), 4u);
  EXPECT_EQ(contents.records[0], plain);
  EXPECT_EQ(contents.records[1], marked);
  EXPECT_EQ(contents.records[2], replaced);
  EXPECT_EQ(contents.records[3], done);
}

// A field of a later version is passed over; a known field of a wrong
// length makes the bytes no record.
TEST(JournalReading, AnUnknownFieldIsPassedOverAndAMalformedOneIsNoRecord) {
  // Appends one field by hand: a tag of two bytes, a length of four and the payload, all numbers
  // low byte first. The length in the head and the trailer are then made again, so the field
  // itself is the only thing the reader can object to.
  auto withField = [](std::uint16_t tag, std::uint32_t length) {
    std::vector<std::uint8_t> bytes = EncodeRecord(Record(1, 16));
    bytes.resize(bytes.size() - 8);  // the trailer, made again below
    bytes.push_back(static_cast<std::uint8_t>(tag));
    bytes.push_back(static_cast<std::uint8_t>(tag >> 8));
    for (int index = 0; index < 4; ++index) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * index)));
    bytes.insert(bytes.end(), length, 0xAB);
    const std::uint32_t total = static_cast<std::uint32_t>(bytes.size() + 8);
    // The total goes into bytes 4 to 7, after the four letters of the head. It has to be set
    // before the checksum is taken, because the checksum covers the head too.
    for (int index = 0; index < 4; ++index) bytes[4 + index] = static_cast<std::uint8_t>(total >> (8 * index));
    const std::uint32_t crc = os2::journal::Crc32(bytes.data(), bytes.size());
    for (int index = 0; index < 4; ++index) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * index)));
    for (int index = 0; index < 4; ++index) bytes.push_back(static_cast<std::uint8_t>(total >> (8 * index)));
    return bytes;
  };
  // Tag 200 with 5 bytes adds 11 bytes to the record, 6 of them the field's own head. The record
  // read back must equal one that had no such field.
  JournalContents contents = Parse(withField(200, 5));
  ASSERT_EQ(contents.records.size(), 1u);
  EXPECT_EQ(contents.records[0], Record(1, 16));
  EXPECT_TRUE(contents.problems.empty());
  contents = Parse(withField(2, 3));  // a generation of 3 bytes
  // The checksum and both lengths are right here, so the record is refused for the field's length
  // alone.
  EXPECT_TRUE(contents.records.empty());
  EXPECT_EQ(contents.problems.size(), 1u);
}

TEST(JournalReading, MarksDisagreeOnlyWhereBothAreKnown) {
  using os2::journal::BirthTime;
  using os2::journal::MarksAgree;
  using os2::journal::MediumMarks;
  // A mark that is unset on either side is no evidence against a match. That is why none agrees
  // with born, and born agrees with generation, which has no mark in common with it.
  const MediumMarks none;
  const MediumMarks born{BirthTime{100, 5}, std::nullopt};
  const MediumMarks reborn{BirthTime{100, 6}, std::nullopt};
  const MediumMarks generation{std::nullopt, 7};
  EXPECT_TRUE(MarksAgree(none, born));
  EXPECT_TRUE(MarksAgree(born, born));
  // A difference in the second part of the birth time, 5 against 6, is enough to disagree.
  EXPECT_FALSE(MarksAgree(born, reborn));
  EXPECT_TRUE(MarksAgree(born, generation));
  EXPECT_FALSE(MarksAgree(generation, MediumMarks{std::nullopt, 8}));
}

}  // namespace
