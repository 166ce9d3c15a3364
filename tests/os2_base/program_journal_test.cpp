// The journal as a user meets it: a sector written back with kelvor, listed
// by `kelvor --journal` and put back by `kelvor --undo N --yes`, also after
// the program was killed right after the write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "journal_program.h"

namespace {

using journal_program::JournalProgram;
using journal_program::NewestRecord;
using journal_program::WriteSector0;
using journal_program::WriteSector3;

class ProgramJournal : public JournalProgram {
 protected:
  ProgramJournal() : JournalProgram("kelvor-journal") {}
};

TEST_F(ProgramJournal, AWrittenSectorIsListedAndPutBackByteForByte) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(SameAsFixture());
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(listing.find("record"), std::string::npos) << listing;
  EXPECT_NE(listing.find("  1536  "), std::string::npos) << listing;  // sector 3
  EXPECT_NE(listing.find("disk 0=" + copy_ + ": holds the new bytes"), std::string::npos) << listing;
  const std::string record = NewestRecord(listing);
  ASSERT_EQ(record, "1") << listing;
  const std::string undone = Kelvor("--undo " + record + " --yes", status);
  EXPECT_EQ(status, 0) << undone;
  EXPECT_TRUE(SameAsFixture());
  EXPECT_NE(Kelvor("--journal", status).find("changed since"), std::string::npos);
  // Undone once, record 1 no longer matches the medium: a second undo is refused.
  Kelvor("--undo 1 --yes", status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(SameAsFixture());
}

TEST_F(ProgramJournal, TheRecordSurvivesAProgramKilledRightAfterTheWrite) {
  const std::string command = ScriptCommand(WriteSector3("wait 600000\nquit\n"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  bool written = false;
  for (int tries = 0; tries < 600 && !written; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    written = !SameAsFixture();
  }
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(written) << "the program did not write the sector";
  int status = 0;
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(listing.find("holds the new bytes"), std::string::npos) << listing;
  Kelvor("--undo " + NewestRecord(listing) + " --yes", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(SameAsFixture());
}

TEST_F(ProgramJournal, WithoutAJournalTheWriteIsRefusedUnlessTurnedOff) {
  std::filesystem::create_directories(folder_ + "/state/kelvor/journal");  // a folder where the file should be
  int status = 0;
  const std::string output = Script(WriteSector3("dump\nquit\n"), status);
  EXPECT_TRUE(SameAsFixture());
  EXPECT_NE(output.find("the journal of writes cannot record it"), std::string::npos) << output;  // the box says why
  EXPECT_NE(output.find("--no-journal"), std::string::npos) << output;
  Script(WriteSector3(), status, "--no-journal");
  EXPECT_FALSE(SameAsFixture());
}

TEST_F(ProgramJournal, ADamagedJournalIsSaidPlainlyAndItsGoodRecordsStayUsable) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0);
  const std::string journal = folder_ + "/state/kelvor/journal";
  ASSERT_TRUE(std::filesystem::exists(journal));
  {
    std::ofstream out(journal, std::ios::binary | std::ios::app);
    out << "KVJ1 a record cut short";  // as if the machine stopped in the middle of one
  }
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(status, 0);
  const std::string err = Errors();
  EXPECT_NE(err.find("not a complete record and were ignored"), std::string::npos) << err;
  EXPECT_EQ(NewestRecord(listing), "1") << listing;
  // A later write goes after the damage and is found again; both undo in turn.
  Script(WriteSector0(), status);
  const std::string after = Kelvor("--journal", status);
  EXPECT_EQ(NewestRecord(after), "2") << after;
  Kelvor("--undo 2 --yes", status);
  EXPECT_EQ(status, 0);
  Kelvor("--undo 1 --yes", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(SameAsFixture());
}

}  // namespace
