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
#include <sstream>
#include <string>
#include <thread>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using harness::Capture;
using harness::Environment;
using harness::Quoted;

// Disk 0, three sectors on, a digit typed, File > Write back sector, both
// questions answered Yes.
const char kWriteBack[] =
    "wait 100\n"
    "cmd 4225\n"
    "key PageDown\n"
    "key PageDown\n"
    "key PageDown\n"
    "click 1 3\n"
    "type 4A\n"
    "answer 4763 press ~Yes\n"
    "answer 4763 press ~Yes\n"
    "cmd 4409\n";

// Gives each test a fresh folder holding a copy of the fixture image and its own XDG_STATE_HOME.
// The journal therefore carries over between the kelvor runs of one test but not from one test to
// the next. Writes go to the copy; the fixture stays as the reference to compare with.
class ProgramJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = harness::MakeTestFolder("kelvor-journal");
    fixture_ = Environment("KELVOR_FIXTURES") + "/disk.img";
    copy_ = folder_ + "/disk.img";
    int status = 0;
    // With --sparse=always, runs of zeros become holes, so the copy takes little disk space even
    // if the image is large.
    Capture("cp --sparse=always " + Quoted(fixture_) + " " + Quoted(copy_), status);
    ASSERT_EQ(status, 0);
    environment_ = "env XDG_STATE_HOME=" + Quoted(folder_ + "/state") + " ";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // cmp exits with 0 only when both files match byte for byte; a missing or unreadable file counts
  // as different, too.
  bool SameAsFixture() {
    int status = 0;
    Capture("cmp -s " + Quoted(fixture_) + " " + Quoted(copy_), status);
    return status == 0;
  }
  // Each call overwrites stderr.txt, so a test that wants the messages must read them before it
  // calls this again.
  std::string Kelvor(const std::string& arguments, int& status) {
    return Capture(environment_ + Quoted(Environment("KELVOR_BINARY_DIR") + "/kelvor") + " " + arguments +
                       " </dev/null 2>" + Quoted(folder_ + "/stderr.txt"),
                   status);
  }
  // Writes the script at once but only returns the command line. A second call replaces
  // test.script, so run one command before building the next.
  std::string ScriptCommand(const std::string& script) {
    std::ofstream(folder_ + "/test.script") << script;
    return environment_ + Quoted(Environment("KELVOR_BINARY_DIR") + "/kelvor") + " --script " +
           Quoted(folder_ + "/test.script") + " --profile " + Quoted(folder_ + "/os2.ini") + " --disk " +
           Quoted("0=" + copy_);
  }
  // The number of the newest record of a --journal listing.
  static std::string NewestRecord(const std::string& listing) {
    // Takes the first word of the line below the header, so it relies on the listing putting the
    // newest record first. A listing without records gives an empty string.
    std::istringstream lines(listing);
    std::string header, first, number;
    std::getline(lines, header);
    std::getline(lines, first);
    std::istringstream(first) >> number;
    return number;
  }

  std::string folder_, fixture_, copy_, environment_;
};

TEST_F(ProgramJournal, AWrittenSectorIsListedAndPutBackByteForByte) {
  int status = 0;
  Capture(ScriptCommand(std::string(kWriteBack) + "quit\n") + " >/dev/null 2>&1", status);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(SameAsFixture());
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(listing.find("record"), std::string::npos) << listing;
  // Three PageDown keys lead to sector 3, and 3 * 512 = 1536 is its byte offset. The blanks on
  // both sides keep the number from matching inside a longer one.
  EXPECT_NE(listing.find("  1536  "), std::string::npos) << listing;  // sector 3
  EXPECT_NE(listing.find("disk 0=" + copy_ + ": holds the new bytes"), std::string::npos) << listing;
  const std::string record = NewestRecord(listing);
  // The state folder is new, so the first write must get number 1.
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
  // The long wait keeps the program from reaching quit, so only the kill below can end it once the
  // sector is written.
  const std::string command = ScriptCommand(std::string(kWriteBack) + "wait 600000\nquit\n");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A process group of its own lets the parent kill everything started here without hitting the
    // test runner.
    setpgid(0, 0);
    // The exec inside the shell command replaces the shell, so the child's pid becomes that of the
    // program itself.
    execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit leaves without running the exit handlers copied from the
    // test process.
    _exit(127);
  }
  bool written = false;
  // Polls up to 600 times at 50 ms, about 30 seconds, and stops as soon as the copy differs from
  // the fixture.
  for (int tries = 0; tries < 600 && !written; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    written = !SameAsFixture();
  }
  // The group may not exist yet if the child has not run setpgid, hence the second kill by pid.
  // Both come before the assertion, so a failed test leaves no program running.
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  // Waits until the killed process is gone, so the journal is read only after its writer has
  // ended.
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
  const std::string output =
      Capture(ScriptCommand(std::string(kWriteBack) + "dump\nquit\n") + " 2>" + Quoted(folder_ + "/err.txt"), status);
  EXPECT_TRUE(SameAsFixture());
  EXPECT_NE(output.find("the journal of writes cannot record it"), std::string::npos) << output;  // the box says why
  EXPECT_NE(output.find("--no-journal"), std::string::npos) << output;
  // The folder still blocks the journal here, so only --no-journal can account for the write going
  // through.
  Capture(ScriptCommand(std::string(kWriteBack) + "quit\n") + " --no-journal >/dev/null 2>&1", status);
  EXPECT_FALSE(SameAsFixture());
}

TEST_F(ProgramJournal, ADamagedJournalIsSaidPlainlyAndItsGoodRecordsStayUsable) {
  int status = 0;
  Capture(ScriptCommand(std::string(kWriteBack) + "quit\n") + " >/dev/null 2>&1", status);
  ASSERT_EQ(status, 0);
  const std::string journal = folder_ + "/state/kelvor/journal";
  ASSERT_TRUE(std::filesystem::exists(journal));
  {
    // Appending leaves record 1 intact in front of the damage, and the inner scope closes the
    // stream before kelvor reads the file.
    std::ofstream out(journal, std::ios::binary | std::ios::app);
    out << "KVJ1 a record cut short";  // as if the machine stopped in the middle of one
  }
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(status, 0);
  const std::string err = [&] {
    std::ifstream in(folder_ + "/stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  EXPECT_NE(err.find("not a complete record and were ignored"), std::string::npos) << err;
  EXPECT_EQ(NewestRecord(listing), "1") << listing;
  // A later write goes after the damage and is found again; both undo in turn.
  Capture(ScriptCommand("wait 100\ncmd 4225\nclick 0 0\ntype 77\nanswer 4763 press ~Yes\nanswer 4763 press ~Yes\n"
                        "cmd 4409\nquit\n") + " >/dev/null 2>&1",
          status);
  // Number 2 shows that the damaged bytes neither hide the later record nor use up a number.
  const std::string after = Kelvor("--journal", status);
  EXPECT_EQ(NewestRecord(after), "2") << after;
  // The two writes changed different sectors, so the copy equals the fixture only after both
  // undos.
  Kelvor("--undo 2 --yes", status);
  EXPECT_EQ(status, 0);
  Kelvor("--undo 1 --yes", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(SameAsFixture());
}

}  // namespace
