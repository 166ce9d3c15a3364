// KvrQueryJournal and KvrUndoJournalRecord, the calls the program's journal
// window makes: the records newest first, the undo with its question, and
// the same refusals as --undo N (changed since, a mounted file system).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "journal_scratch.h"
#include "media_test_support.h"
#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/media/in_use.h"
#include "os2/media/medium.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the user at the undo's question: it keeps each question put to it and gives the
// preset answer, yes unless a test changes it.
struct Asked {
  std::vector<std::string> questions;
  BOOL answer = TRUE;
};

// The `user` pointer must be an Asked that outlives the call. The question is copied into a
// string, so tests can compare it after the undo has returned.
BOOL APIENTRY Ask(PCSZ question, PVOID user) {
  Asked* asked = static_cast<Asked*>(user);
  asked->questions.push_back(question);
  return asked->answer;
}

class JournalCalls : public JournalScratch {
 protected:
  // The substituted system view outlasts the call that set it, so it is dropped here even when a
  // test stops early at a failed assertion.
  void TearDown() override {
    os2::media::SetSystemViewForTesting(std::nullopt);
    JournalScratch::TearDown();
  }
  // Writing through the medium, not straight to the image file, is what adds a journal record. A
  // failed ASSERT here leaves only this helper; the test itself goes on.
  void WriteSector(std::uint64_t sector, std::uint8_t fill) {
    std::vector<std::uint8_t> bytes(512, fill);
    ASSERT_EQ(medium_->Write(sector * 512, bytes.data(), bytes.size()), NO_ERROR);
  }
  // Room 0 passes a null buffer and asks for the count alone. `total` is the number of records in
  // the journal, not the number copied, so it can exceed `room`.
  std::vector<KVRJOURNALRECORD> Query(ULONG room, ULONG& total, std::string& problems, APIRET& rc) {
    std::vector<KVRJOURNALRECORD> records(room);
    // The buffer starts with a marker, so an empty `problems` proves that the call cleared the
    // text itself.
    char text[512] = "untouched";
    rc = KvrQueryJournal(room == 0 ? nullptr : records.data(), room, &total, text, sizeof text);
    problems = text;
    // Cuts the list to the records filled in: room 8 with 2 in the journal leaves 2, and room 2
    // with 3 in the journal stays at 2.
    records.resize(std::min<ULONG>(room, total));
    return records;
  }
  // A null `asked` also passes a null callback, and the undo then proceeds without a question if
  // its checks pass.
  ULONG Undo(std::uint64_t number, Asked* asked, std::string& text) {
    char answer[1024] = {};
    const ULONG outcome = KvrUndoJournalRecord(number, asked != nullptr ? Ask : nullptr, asked, answer, sizeof answer);
    text = answer;
    return outcome;
  }
  // Reads the image file itself, so the tests see what reached the file and not what the medium
  // reports.
  std::vector<std::uint8_t> Sector(std::uint64_t sector) const {
    return media_test::ReadFileBytes(image_, sector * 512, 512);
  }

};

TEST_F(JournalCalls, RecordsComeNewestFirstWithTheirPlaceLengthAndMedium) {
  // Both results start at values the call must overwrite, so an untouched `total` or `rc` fails
  // the checks.
  ULONG total = 99;
  std::string problems;
  APIRET rc = 1;
  EXPECT_TRUE(Query(4, total, problems, rc).empty());
  EXPECT_EQ(rc, NO_ERROR);
  EXPECT_EQ(total, 0u);  // no write yet: no journal, and no problem either
  EXPECT_EQ(problems, "");

  // Record times are in whole seconds, so they are checked against a range taken around the
  // writes.
  const std::int64_t before = std::time(nullptr);
  WriteSector(19, 0xE5);
  WriteSector(19, 0x11);
  WriteSector(0, 0x22);
  const std::int64_t after = std::time(nullptr);
  Query(0, total, problems, rc);
  EXPECT_EQ(rc, NO_ERROR);
  EXPECT_EQ(total, 3u);  // the count alone
  // Room for two: the newest two.
  std::vector<KVRJOURNALRECORD> records = Query(2, total, problems, rc);
  EXPECT_EQ(total, 3u);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].ullNumber, 3u);
  EXPECT_EQ(records[0].ullOffset, 0u);
  EXPECT_EQ(records[1].ullNumber, 2u);
  EXPECT_EQ(records[1].ullOffset, 19u * 512);
  for (const KVRJOURNALRECORD& record : records) {
    EXPECT_EQ(record.cbWritten, 512u);
    EXPECT_EQ(record.fsKind, static_cast<ULONG>(KVRJR_WRITE));
    EXPECT_EQ(std::string(record.szMedium), "drive A=" + image_);
    EXPECT_GE(record.llTime, before);
    EXPECT_LE(record.llTime, after);
  }
}

TEST_F(JournalCalls, ADamagedStretchIsNamedAndAnUnreadableJournalSaysWhy) {
  WriteSector(19, 0xE5);
  {
    // The fragment is appended after a good record, and the stream closes with this block so that
    // its bytes are in the file before the next write adds a record behind them.
    std::ofstream out(state_ + "/kelvor/journal", std::ios::binary | std::ios::app);
    out << "KVJ1 a record cut short";
  }
  WriteSector(20, 0x33);
  ULONG total = 0;
  std::string problems;
  APIRET rc = 1;
  // Reading has to pick up again after the fragment: both whole records are returned and the call
  // succeeds, with the damage reported only in the text.
  std::vector<KVRJOURNALRECORD> records = Query(8, total, problems, rc);
  EXPECT_EQ(rc, NO_ERROR);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].ullOffset, 20u * 512);
  EXPECT_EQ(records[1].ullOffset, 19u * 512);
  EXPECT_NE(problems.find("damaged"), std::string::npos) << problems;

  fs::remove(state_ + "/kelvor/journal");
  fs::create_directories(state_ + "/kelvor/journal");  // a folder where the file should be
  records = Query(8, total, problems, rc);
  EXPECT_EQ(rc, static_cast<APIRET>(ERROR_READ_FAULT));
  EXPECT_EQ(total, 0u);
  EXPECT_FALSE(problems.empty());
}

TEST_F(JournalCalls, TheUndoAsksItsQuestionAndPutsTheBytesBack) {
  const std::vector<std::uint8_t> original = Sector(19);
  WriteSector(19, 0xE5);
  Asked no;
  no.answer = FALSE;
  std::string text;
  EXPECT_EQ(Undo(1, &no, text), static_cast<ULONG>(KVRUNDO_DECLINED));
  ASSERT_EQ(no.questions.size(), 1u);
  // Sector 19 starts at byte 19 * 512 = 9728.
  EXPECT_EQ(no.questions[0], "Put back the 512 bytes at offset 9728 of drive A=" + image_ +
                                 " as they were before record 1?");
  EXPECT_EQ(Sector(19), std::vector<std::uint8_t>(512, 0xE5));

  Asked yes;
  EXPECT_EQ(Undo(1, &yes, text), static_cast<ULONG>(KVRUNDO_DONE)) << text;
  EXPECT_EQ(yes.questions.size(), 1u);
  EXPECT_EQ(text, "Record 1 undone: 512 bytes at offset 9728 of drive A=" + image_ + " are back as they were.");
  EXPECT_EQ(Sector(19), original);
  // The undo is a record of its own, and record 1 no longer matches.
  ULONG total = 0;
  std::string problems;
  APIRET rc = 1;
  // The undo was itself journalled as record 2, which is now the newest and so fills the only
  // place.
  EXPECT_EQ(Query(1, total, problems, rc)[0].ullNumber, 2u);
  Asked again;
  // Record 1 wrote 0xE5 bytes, but the sector holds the original ones again, so undoing it a
  // second time is refused before any question.
  EXPECT_EQ(Undo(1, &again, text), static_cast<ULONG>(KVRUNDO_REFUSED));
  EXPECT_TRUE(again.questions.empty()) << "asked although the checks failed";
  EXPECT_NE(text.find("changed since"), std::string::npos) << text;
  EXPECT_EQ(Undo(7, nullptr, text), static_cast<ULONG>(KVRUNDO_REFUSED));
  EXPECT_NE(text.find("holds no record 7"), std::string::npos) << text;
}

TEST_F(JournalCalls, NoUndoReachesAMediumWithAMountedFileSystem) {
  WriteSector(19, 0xE5);
  // A made-up machine with a loop device over the image, mounted.
  const fs::path root = scratch_.File("machine");
  fs::create_directories(root / "sys" / "block" / "loop0" / "loop");
  fs::create_directories(root / "sys" / "dev" / "block");
  std::ofstream(root / "sys" / "block" / "loop0" / "dev") << "7:0\n";
  std::ofstream(root / "sys" / "block" / "loop0" / "loop" / "backing_file") << image_ << "\n";
  // The link leads from the device number 7:0, which the mount table gives, to the loop device's
  // folder, whose backing_file names the image.
  fs::create_directory_symlink(root / "sys" / "block" / "loop0", root / "sys" / "dev" / "block" / "7:0");
  std::ofstream(root / "mountinfo") << "36 25 7:0 / /mnt/x rw - vfat /dev/loop0 rw\n";
  std::ofstream(root / "swaps") << "Filename Type Size Used Priority\n";
  os2::media::SetSystemViewForTesting(os2::media::SystemView{(root / "mountinfo").string(),
                                                             (root / "swaps").string(), (root / "sys").string(),
                                                             (root / "proc").string(), (root / "dev").string()});
  Asked yes;
  std::string text;
  // The callback would agree, so the refusal comes from the mount and not from the answer.
  EXPECT_EQ(Undo(1, &yes, text), static_cast<ULONG>(KVRUNDO_REFUSED));
  EXPECT_NE(text.find("mounted file system"), std::string::npos) << text;
  EXPECT_EQ(Sector(19), std::vector<std::uint8_t>(512, 0xE5));
  // Unmounted, the same undo goes through.
  os2::media::SetSystemViewForTesting(std::nullopt);
  EXPECT_EQ(Undo(1, nullptr, text), static_cast<ULONG>(KVRUNDO_DONE)) << text;
}

}  // namespace
