// The journal of writes: its records as bytes, the record made before every
// write, the refusal when none can be made, the bound, and the undo.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "journal_scratch.h"
#include "media_test_support.h"
#include "os2/dos/message_texts.h"
#include "os2/internal/layer_options.h"
#include "os2/journal/journal.h"
#include "os2/journal/journal_format.h"
#include "os2/media/medium.h"
#include "os2/undo/undo_commands.h"

namespace {

using os2::journal::JournalRecord;

// Time, inode, offset and old bytes all depend on the number, so a mix-up between two records
// shows in several fields. For number 2 the offset is 1024, the inode is 79 and the old bytes
// start 2, 9, 16.
JournalRecord SampleRecord(std::uint64_t number, std::size_t length) {
  JournalRecord record;
  record.number = number;
  record.time = 1700000000 + static_cast<std::int64_t>(number);
  record.program = "kelvor";
  record.label = "disk 0=/images/d.img";
  record.path = "/images/d.img";
  record.device = 2049;
  record.inode = 77 + number;
  record.mediumBytes = 1 << 20;
  record.offset = 512 * number;
  for (std::size_t index = 0; index < length; ++index) record.oldBytes.push_back(static_cast<std::uint8_t>(index * 7 + number));
  std::vector<std::uint8_t> fresh(length, 0xC3);
  record.newChecksums = os2::journal::BlockChecksums(fresh.data(), fresh.size());
  return record;
}

// Compares field by field so that a failure names the field that differs. The kind, the marks and
// the link of a replacement are not compared here.
void ExpectSame(const JournalRecord& a, const JournalRecord& b) {
  EXPECT_EQ(a.number, b.number);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.program, b.program);
  EXPECT_EQ(a.label, b.label);
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.device, b.device);
  EXPECT_EQ(a.inode, b.inode);
  EXPECT_EQ(a.mediumBytes, b.mediumBytes);
  EXPECT_EQ(a.offset, b.offset);
  EXPECT_EQ(a.newChecksums, b.newChecksums);
  EXPECT_EQ(a.oldBytes, b.oldBytes);
}

std::vector<std::uint8_t> Concatenated(const std::vector<JournalRecord>& records) {
  std::vector<std::uint8_t> bytes;
  for (const JournalRecord& record : records) {
    std::vector<std::uint8_t> encoded = os2::journal::EncodeRecord(record);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  return bytes;
}

TEST(JournalFormat, RecordsReadBackAsTheyWereWritten) {
  // The lengths cover a full sector, a single byte, three sectors and no old bytes at all.
  std::vector<JournalRecord> records = {SampleRecord(1, 512), SampleRecord(2, 1), SampleRecord(3, 1536),
                                        SampleRecord(4, 0)};
  std::vector<std::uint8_t> bytes = Concatenated(records);
  os2::journal::JournalContents contents = os2::journal::ParseJournal(bytes.data(), bytes.size());
  EXPECT_TRUE(contents.problems.empty());
  ASSERT_EQ(contents.records.size(), records.size());
  for (std::size_t index = 0; index < records.size(); ++index) ExpectSame(contents.records[index], records[index]);
  // With no damage and no cut end, the valid part is the whole buffer.
  EXPECT_EQ(contents.validBytes, bytes.size());
  EXPECT_EQ(os2::journal::LastRecordNumber(bytes.data(), bytes.size()), 4u);
}

TEST(JournalFormat, ATruncatedEndIsNeverTakenForARecord) {
  std::vector<std::uint8_t> bytes = Concatenated({SampleRecord(1, 512), SampleRecord(2, 512)});
  const std::size_t first = os2::journal::EncodeRecord(SampleRecord(1, 512)).size();
  // Starts one byte past the first record, because a cut exactly at its end leaves a clean journal
  // with no problem to report. Every later cut, up to one byte short of the whole, must leave
  // record 1 and one problem.
  for (std::size_t cut = first + 1; cut < bytes.size(); ++cut) {
    os2::journal::JournalContents contents = os2::journal::ParseJournal(bytes.data(), cut);
    ASSERT_EQ(contents.records.size(), 1u) << cut;
    EXPECT_EQ(contents.records[0].number, 1u);
    ASSERT_EQ(contents.problems.size(), 1u) << cut;
    EXPECT_NE(contents.problems[0].find("not a complete record"), std::string::npos) << contents.problems[0];
    // The quick lookup of the last number may find nothing or another number in a cut journal.
    // Only 2 is ruled out, since record 2 is not complete.
    EXPECT_FALSE(os2::journal::LastRecordNumber(bytes.data(), cut).has_value() &&
                 *os2::journal::LastRecordNumber(bytes.data(), cut) == 2u);
  }
}

TEST(JournalFormat, DamagedBytesAreSkippedAndNamed) {
  std::vector<std::uint8_t> one = os2::journal::EncodeRecord(SampleRecord(1, 512));
  std::vector<std::uint8_t> two = os2::journal::EncodeRecord(SampleRecord(2, 512));
  // Garbage before, between and after; one flipped byte inside a third record.
  std::vector<std::uint8_t> three = os2::journal::EncodeRecord(SampleRecord(3, 512));
  // One flipped bit in the texts of the record. Its lengths still agree, so it is the checksum
  // that fails.
  three[100] ^= 0x40;
  // These nine bytes start like a record and claim a length of 255, which ends inside the real
  // record 1. The reader must not jump ahead by that length, or it would miss record 1.
  std::vector<std::uint8_t> bytes = {'K', 'V', 'J', '1', 0xFF, 0, 0, 0, 'x'};
  bytes.insert(bytes.end(), one.begin(), one.end());
  // The last letter is the first letter of a head, directly before the real head of the damaged
  // record. A search that takes the K for a start has to go on with the next byte.
  bytes.insert(bytes.end(), {'g', 'a', 'r', 'b', 'K'});
  bytes.insert(bytes.end(), three.begin(), three.end());
  bytes.insert(bytes.end(), two.begin(), two.end());
  bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
  os2::journal::JournalContents contents = os2::journal::ParseJournal(bytes.data(), bytes.size());
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[0].number, 1u);
  EXPECT_EQ(contents.records[1].number, 2u);
  // The nine bytes in front, the middle and the tail make three stretches. The five garbage bytes
  // and the damaged record touch each other and count as one.
  EXPECT_EQ(contents.problems.size(), 3u);
}

// The reader over random bytes, and over records with random changes: no
// crash, and nothing that does not check is ever a record.
TEST(JournalFormat, RandomBytesNeverMakeARecord) {
  // The seed is fixed, so a failing round can be run again with the same bytes.
  std::mt19937 random(19);
  const std::vector<std::uint8_t> good = Concatenated({SampleRecord(1, 700), SampleRecord(2, 64)});
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes;
    // Even rounds use 0 to 2047 random bytes, and every fourth round puts a proper head in front
    // so that the reader gets past its first check. Odd rounds take two good records and flip one
    // to five bits.
    if (round % 2 == 0) {
      bytes.resize(random() % 2048);
      for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
      if (bytes.size() > 8 && round % 4 == 0) std::copy_n("KVJ1", 4, bytes.begin());
    } else {
      bytes = good;
      // Two flips can hit the same bit and cancel out, so a changed round may still hold both
      // records whole. The check below therefore accepts an unchanged record and does not ask for
      // none.
      for (int change = 0; change < 1 + round % 5; ++change) bytes[random() % bytes.size()] ^= 1u << (random() % 8);
    }
    os2::journal::JournalContents contents = os2::journal::ParseJournal(bytes.data(), bytes.size());
    // The result is not looked at. The call is here to show that the lookup stays within the
    // buffer on any input.
    os2::journal::LastRecordNumber(bytes.data(), bytes.size());
    for (const JournalRecord& record : contents.records) {
      // Only an unchanged record of the two survives.
      EXPECT_TRUE(record.number == 1 || record.number == 2);
      // The expected record is built anew with the length its number had in good, 700 for record 1
      // and 64 for record 2.
      ExpectSame(record, SampleRecord(record.number, record.number == 1 ? 700 : 64));
    }
  }
}

// Writes through a medium of the test's scratch, and the journal they leave.
class JournalWrites : public JournalScratch {
 protected:
  // Reads the file anew on each call, so a test sees the journal as it is on disk at that moment.
  // A journal that does not exist yet is read as no bytes, which gives no records.
  os2::journal::JournalContents Journal() {
    std::vector<std::uint8_t> bytes;
    if (std::filesystem::exists(os2::journal::JournalPath())) {
      bytes = media_test::ReadFileBytes(os2::journal::JournalPath(), 0,
                                        media_test::FileSize(os2::journal::JournalPath()));
    }
    return os2::journal::ParseJournal(bytes.data(), bytes.size());
  }
  // Goes through the medium and not straight to the file, so each call passes the journal first.
  APIRET WriteSector(std::uint64_t sector, std::uint8_t fill) {
    std::vector<std::uint8_t> bytes(512, fill);
    return medium_->Write(sector * 512, bytes.data(), bytes.size());
  }
  int Undo(std::uint64_t number, bool yes, const std::string& answer, std::string& out, std::string& err) {
    // fmemopen reads from this buffer in place, so the copy has to live until the stream is
    // closed.
    std::string input = answer;
    // The added byte is the string's terminator. It keeps the size above zero for an empty answer,
    // since fmemopen may refuse a size of zero.
    std::FILE* in = fmemopen(input.data(), input.size() + 1, "r");
    media_test::StreamsRun run = media_test::CaptureStreams([&](std::FILE* outFile, std::FILE* errFile) {
      return os2::undo::UndoRecord(number, yes, in, outFile, errFile);
    });
    std::fclose(in);
    out = std::move(run.out);
    err = std::move(run.err);
    return run.result;
  }

};

TEST_F(JournalWrites, EveryWriteIsRecordedWithItsOldBytesFirst) {
  // Read before the first write, since afterwards the journal would be the only place left that
  // holds these bytes.
  const std::vector<std::uint8_t> original = media_test::ReadFileBytes(image_, 19 * 512, 512);
  // Two writes to one sector and then one elsewhere. Record 2 must hold what the first write left,
  // not what the image held at the start.
  ASSERT_EQ(WriteSector(19, 0xE5), NO_ERROR);
  ASSERT_EQ(WriteSector(19, 0x11), NO_ERROR);
  ASSERT_EQ(WriteSector(0, 0x22), NO_ERROR);
  os2::journal::JournalContents contents = Journal();
  EXPECT_TRUE(contents.problems.empty());
  ASSERT_EQ(contents.records.size(), 3u);
  const JournalRecord& first = contents.records[0];
  EXPECT_EQ(first.number, 1u);
  // Offsets are in bytes from the start of the medium: sector 19 is at 9728.
  EXPECT_EQ(first.offset, 19u * 512);
  EXPECT_EQ(first.oldBytes, original);
  EXPECT_EQ(first.label, "drive A=" + image_);
  EXPECT_EQ(first.path, image_);
  EXPECT_EQ(first.mediumBytes, 1440u * 1024);
  std::vector<std::uint8_t> written(512, 0xE5);
  EXPECT_EQ(first.newChecksums, os2::journal::BlockChecksums(written.data(), written.size()));
  // What the first write put there is the old contents of the second, so undoing both in reverse
  // order leads back to the original.
  EXPECT_EQ(contents.records[1].oldBytes, written);
  EXPECT_EQ(contents.records[2].number, 3u);
}

TEST_F(JournalWrites, AJournalThatCannotBeWrittenRefusesTheWriteUnlessItIsOff) {
  const std::vector<std::uint8_t> before = media_test::ReadFileBytes(image_, 0, 1440 * 1024);
  struct Blocker {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; the state
    // folder is passed in.
    void (*make)(const std::string& state);
  };
  const Blocker blockers[] = {
      {"the journal is a folder", [](const std::string& state) {
         // A folder stands where the journal file belongs, so the file cannot be opened for
         // writing.
         std::filesystem::create_directories(state + "/kelvor/journal");
       }},
      {"the state folder is a file", [](const std::string& state) {
         std::filesystem::create_directories(std::filesystem::path(state).parent_path());
         std::FILE* file = std::fopen(state.c_str(), "w");
         std::fclose(file);
       }},
      {"the state folder is read-only", [](const std::string& state) {
         std::filesystem::create_directories(state + "/kelvor");
         // Mode 0500 allows listing but no new file in the folder. This blocker is the last one,
         // and TearDown gives the folder its write permission back so that the scratch can be
         // removed.
         chmod((state + "/kelvor").c_str(), 0500);
       }},
  };
  for (const Blocker& blocker : blockers) {
    SCOPED_TRACE(blocker.name);
    // Each blocker starts from no state at all, or the remains of the one before could be the real
    // cause of a refusal.
    std::filesystem::remove_all(state_);
    blocker.make(state_);
    if (std::string(blocker.name) == "the state folder is read-only" && geteuid() == 0) continue;  // root writes anyway
    // The write fails as a whole. The record comes first, and without it not one byte may reach
    // the image.
    EXPECT_EQ(WriteSector(5, 0x99), ERROR_WRITE_FAULT);
    // The text is fetched right after the failed write. It has to name the journal and the option
    // that turns it off, so that the user learns the cause and the way out.
    const char* text = os2::dos::SystemMessageText(ERROR_WRITE_FAULT);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("journal"), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("--no-journal"), std::string::npos) << text;
    EXPECT_EQ(media_test::ReadFileBytes(image_, 0, 1440 * 1024), before);
  }
  // The last blocker is still in place, so the write can go through only because the journal is
  // off.
  setenv("KELVOR_JOURNAL", "off", 1);
  EXPECT_EQ(WriteSector(5, 0x99), NO_ERROR);
  // Unset again, so that the next write shows the effect of the option alone.
  unsetenv("KELVOR_JOURNAL");
  os2::config::CurrentOptions().noJournal = true;
  EXPECT_EQ(WriteSector(6, 0x98), NO_ERROR);
  // The options are shared by the whole process and have to be put back for the tests that follow.
  os2::config::CurrentOptions().noJournal = false;
  EXPECT_EQ(media_test::ReadFileBytes(image_, 5 * 512, 1024)[0], 0x99);
  EXPECT_EQ(media_test::ReadFileBytes(image_, 6 * 512, 512)[0], 0x98);
}

TEST_F(JournalWrites, TheOldestRecordsGoFirstWithinTheBound) {
  setenv("KELVOR_JOURNAL_LIMIT", "8192", 1);
  // 40 writes save 40 * 512 = 20480 old bytes, more than twice the bound before any record heads
  // are counted, so the journal has to be trimmed on the way.
  for (int sector = 0; sector < 40; ++sector) ASSERT_EQ(WriteSector(100 + sector, 0x40 + sector), NO_ERROR);
  EXPECT_LE(media_test::FileSize(os2::journal::JournalPath()), 8192u);
  os2::journal::JournalContents contents = Journal();
  EXPECT_TRUE(contents.problems.empty());
  // The lower limit shows that a trim drops old records and does not simply empty the journal.
  ASSERT_GE(contents.records.size(), 5u);
  EXPECT_LT(contents.records.size(), 40u);
  EXPECT_EQ(contents.records.back().number, 40u);  // numbers go on across the trims
  for (std::size_t index = 1; index < contents.records.size(); ++index) {
    // With the last number at 40 and no gaps, what was dropped can only be the oldest records.
    EXPECT_EQ(contents.records[index].number, contents.records[index - 1].number + 1);
  }
}

TEST_F(JournalWrites, UndoPutsBackTheOldBytesOnlyWhileTheMediumHoldsTheNewOnes) {
  const std::vector<std::uint8_t> before = media_test::ReadFileBytes(image_, 0, 1440 * 1024);
  ASSERT_EQ(WriteSector(33, 0x5A), NO_ERROR);  // record 1
  std::string out, err;
  // Asked, and not answered yes: nothing is written.
  EXPECT_EQ(Undo(1, false, "n\n", out, err), 1);
  EXPECT_NE(out.find("[y/N]"), std::string::npos) << out;
  EXPECT_EQ(media_test::ReadFileBytes(image_, 33 * 512, 512), std::vector<std::uint8_t>(512, 0x5A));
  EXPECT_EQ(Undo(1, false, "y\n", out, err), 0) << err;
  // The whole image is compared, which also shows that the undo wrote nowhere else.
  EXPECT_EQ(media_test::ReadFileBytes(image_, 0, 1440 * 1024), before);
  // The undo is journaled itself (record 2), and can be undone in its turn.
  ASSERT_EQ(Journal().records.size(), 2u);
  // The old bytes of record 2 are the 0x5A that the first undo wrote over, so undoing it brings
  // them back.
  EXPECT_EQ(Undo(2, true, "", out, err), 0) << err;
  EXPECT_EQ(media_test::ReadFileBytes(image_, 33 * 512, 512), std::vector<std::uint8_t>(512, 0x5A));

  // A later write to the same sector: record 1 no longer matches.
  std::vector<std::uint8_t> later(16, 0x01);
  // Only 16 bytes inside sector 33 change, but that is enough for its checksum to differ from the
  // one in record 1.
  ASSERT_EQ(medium_->Write(33 * 512 + 100, later.data(), later.size()), NO_ERROR);
  const std::vector<std::uint8_t> now = media_test::ReadFileBytes(image_, 0, 1440 * 1024);
  // The yes argument answers the question but does not lift the check of the contents.
  EXPECT_EQ(Undo(1, true, "", out, err), 1);
  // The range names the whole checked block and not just the 16 changed bytes: 33 * 512 = 16896,
  // and 16896 + 511 = 17407.
  EXPECT_NE(err.find("bytes 16896-17407 changed since"), std::string::npos) << err;
  EXPECT_EQ(media_test::ReadFileBytes(image_, 0, 1440 * 1024), now);
  // A number that is not in the journal gives the same result, 1, with a message of its own.
  EXPECT_EQ(Undo(99, true, "", out, err), 1);
  EXPECT_NE(err.find("no record 99"), std::string::npos) << err;
}

TEST_F(JournalWrites, UndoRefusesAnotherMediumAtTheSamePath) {
  ASSERT_EQ(WriteSector(7, 0x77), NO_ERROR);
  // The image is replaced by another file of another size under its name.
  const std::string replacement = scratch_.CopyOf("floppy-720.img", "b.img");
  // The path in the record stays valid but now leads to another file, so the path alone cannot
  // identify the medium.
  std::filesystem::rename(replacement, image_);
  const std::vector<std::uint8_t> now = media_test::ReadFileBytes(image_, 0, 720 * 1024);
  std::string out, err;
  EXPECT_EQ(Undo(1, true, "", out, err), 1);
  EXPECT_NE(err.find("is not the medium record 1 wrote to"), std::string::npos) << err;
  // The refusal comes before any write, so the image put in its place keeps all its bytes.
  EXPECT_EQ(media_test::ReadFileBytes(image_, 0, 720 * 1024), now);
}

TEST_F(JournalWrites, AFileElementWrittenInPlaceIsRecordedAndUndone) {
  // Here the write goes through the file calls and not through a medium. It has to leave the same
  // kind of record, with a label that starts with "file".
  const std::string file = scratch_.File("element.bin");
  std::vector<std::uint8_t> original(1000);
  for (std::size_t index = 0; index < original.size(); ++index) original[index] = static_cast<std::uint8_t>(index);
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(original.data(), 1, original.size(), out);
    std::fclose(out);
  }
  HFILE handle = 0;
  ULONG action = 0;
  // Opens the existing file without cutting it, so the write below overwrites bytes in place and
  // there is something to save.
  ASSERT_EQ(DosOpen(file.c_str(), &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  ULONG position = 0, written = 0;
  // The write covers bytes 512 to 811, so only these 300 are saved, and not the rest of the file.
  ASSERT_EQ(DosSetFilePtr(handle, 512, FILE_BEGIN, &position), NO_ERROR);
  std::vector<std::uint8_t> element(300, 0xEE);
  ASSERT_EQ(DosWrite(handle, element.data(), static_cast<ULONG>(element.size()), &written), NO_ERROR);
  EXPECT_EQ(written, 300u);
  DosClose(handle);
  os2::journal::JournalContents contents = Journal();
  ASSERT_EQ(contents.records.size(), 1u);
  EXPECT_EQ(contents.records[0].offset, 512u);
  EXPECT_EQ(contents.records[0].label, "file " + file);
  EXPECT_EQ(contents.records[0].oldBytes, std::vector<std::uint8_t>(original.begin() + 512, original.begin() + 812));
  std::string out, err;
  EXPECT_EQ(Undo(1, true, "", out, err), 0) << err;
  // All 1000 bytes are compared, so the parts before and after the written range are covered as
  // well.
  EXPECT_EQ(media_test::ReadFileBytes(file, 0, 1000), original);

  // A new file overwrites nothing: no record, and the write goes through.
  const std::string fresh = scratch_.File("fresh.bin");
  // The file does not exist before, so there are no old bytes that an undo could bring back.
  ASSERT_EQ(DosOpen(fresh.c_str(), &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  ASSERT_EQ(DosWrite(handle, element.data(), static_cast<ULONG>(element.size()), &written), NO_ERROR);
  DosClose(handle);
  // The two are the record of the write to element.bin and that of its undo. A record for
  // fresh.bin would make three.
  EXPECT_EQ(Journal().records.size(), 2u);  // the undo's own record only
}

TEST_F(JournalWrites, ARecordNamesTheDiskOrDriveTheWriteWentThrough) {
  const std::string disk = scratch_.CopyOf("disk.img", "disk.img");
  // SetUp opened the same image as drive A. Setting it up here as drive B shows that the label
  // follows the way the write came and not the file behind it.
  media_test::ScopedMedia media("disk 0=" + disk + ";drive B=" + image_);
  unsigned long volume = 0;
  ULONG written = 0;
  std::vector<std::uint8_t> sector(512, 0x42);
  // C is a volume inside disk 0 and B is a whole diskette image, which gives the two forms of
  // label checked below.
  for (char letter : {'C', 'B'}) {
    ASSERT_EQ(media_test::OpenDrive(letter, OPEN_ACCESS_READWRITE, volume), NO_ERROR) << letter;
    ASSERT_EQ(DosWrite(static_cast<HFILE>(volume), sector.data(), 512, &written), NO_ERROR);
    DosClose(static_cast<HFILE>(volume));
  }
  os2::journal::JournalContents contents = Journal();
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[0].label, "drive C: (disk 0=" + disk + ")");
  EXPECT_EQ(contents.records[0].path, disk);
  // The write was at the start of volume C, but the record counts from the start of the disk, so
  // the offset is the volume's first sector times 512. The undo writes to the disk image and needs
  // it that way.
  EXPECT_EQ(contents.records[0].offset, media_test::LayoutVolume('C').Number("first") * 512);
  EXPECT_EQ(contents.records[1].label, "drive B=" + image_);
}

}  // namespace
