// The journal of writes with the real program: a file replaced by Save Buffer
// as or Print to File is put back whole by --undo, and kept whole when no
// record can be made; records name the medium by its full path and by more
// than its inode; the listing tells a write that never reached the medium;
// numbers stay unique after a copied record; a 1 MiB damaged stretch is told
// once; and an undo whose medium changes while it asks is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "journal_program.h"
#include "program_support/os2_name.h"
#include "program_support/script_run.h"

namespace {

using harness::Capture;
using harness::Environment;
using harness::Os2Name;
using harness::Quoted;
using journal_program::JournalProgram;
using journal_program::NewestRecord;
using journal_program::WriteSector0;
using journal_program::WriteSector3;

constexpr unsigned short kSaveBufferAs = 4426;
constexpr unsigned short kPrintToFile = 4257;

// A file that cannot be opened reads as an empty string, so the undo test below can poll
// question.txt before the shell has created it.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The default mode replaces the file; with std::ios::app the bytes go after what is there, which
// is how the tests below add copies and damage to a journal.
void WriteBytes(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream(path, std::ios::binary | std::ios::out | mode) << bytes;
}

// The listing's line of record `number`.
std::string LineOf(const std::string& listing, const std::string& number) {
  // Compares the whole first field, so "1" does not match the line of record 10. Without a match
  // the result is empty, and a caller's search in it then fails as it should.
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string first;
    if (fields >> first && first == number) return line;
  }
  return {};
}

class JournalFiles : public JournalProgram {
 protected:
  JournalFiles() : JournalProgram("kelvor-journal-files") {}
};

// 2,000 bytes that no dump or buffer of the program looks like.
std::string OldContents(std::size_t size) {
  std::string bytes(size, '\0');
  // Byte 0 is 11, byte 1 is 48, and byte 7 is 270, which wraps to 14. As 37 is odd, the pattern
  // repeats only after 256 bytes, so shifted or cut contents do not compare equal by chance.
  for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>(index * 37 + 11);
  return bytes;
}

TEST_F(JournalFiles, AFileReplacedBySaveBufferAsOrPrintToFileIsPutBackWhole) {
  for (unsigned short command : {kSaveBufferAs, kPrintToFile}) {
    SCOPED_TRACE(command);
    // Each command starts with no journal, so the newest record of the listing is the one this
    // round made.
    std::filesystem::remove_all(folder_ + "/state");
    const std::string target = folder_ + "/kept.bin";
    const std::string original = folder_ + "/kept.orig";
    WriteBytes(target, OldContents(2000));
    WriteBytes(original, OldContents(2000));
    int status = 0;
    const std::string output = Script("wait 100\ncmd 4225\nanswer 256 field 0 " + Os2Name(target) +
                                          " press OK\ncmd " + std::to_string(command) + "\nquit\n",
                                      status);
    ASSERT_EQ(status, 0) << output << Errors();
    // The new sizes, 512 and 2272 bytes, lie on either side of the old 2000. The undo therefore
    // has to lengthen the file in one round and shorten it in the other.
    EXPECT_EQ(std::filesystem::file_size(target), command == kSaveBufferAs ? 512u : 32u * 71u);
    const std::string listing = Kelvor("--journal", status);
    EXPECT_EQ(status, 0);
    const std::string record = NewestRecord(listing);
    const std::string line = LineOf(listing, record);
    EXPECT_NE(line.find("  2000  file " + target + " (replaced whole): holds the new bytes"), std::string::npos)
        << listing;
    const std::string undone = Kelvor("--undo " + record + " --yes", status);
    EXPECT_EQ(status, 0) << undone << Errors();
    EXPECT_NE(undone.find("the 2000 bytes of file " + target + " are back as they were"), std::string::npos) << undone;
    EXPECT_TRUE(Same(target, original));
    // The undo replaced the file in its turn: that is undone the same way.
    const std::string after = Kelvor("--journal", status);
    // The old bytes are back, yet the undone record is expected to read as changed and not as
    // never written. The newest record is now the undo's own, and undoing that one must bring the
    // new file back.
    EXPECT_NE(LineOf(after, record).find("changed since"), std::string::npos) << after;
    Kelvor("--undo " + NewestRecord(after) + " --yes", status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_EQ(std::filesystem::file_size(target), command == kSaveBufferAs ? 512u : 32u * 71u);
  }
}

TEST_F(JournalFiles, WhenNoRecordCanBeMadeTheFileToBeReplacedKeepsEveryByte) {
  struct Case {
    const char* name;
    std::string extra;
    std::size_t size;
  };
  // The size also selects the obstacle: 2000 puts a folder at the journal's path, 9000 exceeds a
  // limit of 4096 bytes set for that run.
  const Case cases[] = {
      {"the journal's place is taken by a folder", "", 2000},
      {"the old contents do not fit in the journal's bound", "", 9000},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // Also clears away the folder the first case left at the journal's path; otherwise the second
    // case would fail for the first one's reason and never reach the limit.
    std::filesystem::remove_all(folder_ + "/state");
    if (item.size == 2000) std::filesystem::create_directories(Journal());
    const std::string target = folder_ + "/kept.bin";
    WriteBytes(target, OldContents(item.size));
    WriteBytes(folder_ + "/kept.orig", OldContents(item.size));
    const std::string saved = environment_;
    // environment_ stands in front of the program's name as the arguments of env, so one more
    // assignment can be appended; the space at its end keeps it apart from what follows.
    if (item.size == 9000) environment_ += "KELVOR_JOURNAL_LIMIT=4096 ";
    int status = 0;
    const std::string output =
        Script("wait 100\ncmd 4225\nanswer 256 field 0 " + Os2Name(target) + " press OK\ncmd 4426\ndump\nquit\n",
               status);
    environment_ = saved;
    // The refusal is not a failure of the program: the script runs to its end with status 0, while
    // the error output and the dumped screen tell of it.
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(Same(target, folder_ + "/kept.orig"));
    EXPECT_NE(Errors().find(target + " was not written"), std::string::npos) << Errors();
    EXPECT_NE(output.find("Error Opening file -"), std::string::npos) << output;
  }
}

// The journal's own file system full, in a mount namespace of the test's own.
TEST_F(JournalFiles, WithTheJournalsFileSystemFullTheFileToBeReplacedKeepsEveryByte) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system for the journal needs root";
  const std::string state = folder_ + "/state";
  std::filesystem::create_directories(state);
  const std::string target = folder_ + "/kept.bin";
  WriteBytes(target, OldContents(2000));
  WriteBytes(folder_ + "/kept.orig", OldContents(2000));
  // The small file system covers the state folder, and dd writes until it is full. That dd ends
  // with an error, hence the semicolon after it and not &&. Status 77 is kept for a mount that
  // failed. The target lies outside the state folder, so only the journal runs out of room.
  const std::string inside =
      "mount -t tmpfs -o size=64k tmpfs " + Quoted(state) + " || exit 77; dd if=/dev/zero of=" +
      Quoted(state + "/filler") + " bs=4k 2>/dev/null; exec " +
      ScriptCommand("wait 100\ncmd 4225\nanswer 256 field 0 " + Os2Name(target) + " press OK\ncmd 4426\ndump\nquit\n");
  std::ofstream(folder_ + "/inside.sh") << inside << "\n";
  int status = 0;
  // A mount namespace with private propagation keeps the mount out of the rest of the system, and
  // it goes away with the last process inside, so nothing has to be unmounted.
  const std::string output = Capture("unshare -m --propagation private sh " + Quoted(folder_ + "/inside.sh") +
                                         " </dev/null 2>" + Quoted(folder_ + "/stderr.txt"),
                                     status);
  // A failure without any output covers unshare itself being refused; a failing run that did print
  // something still counts as a failure below.
  if (status == 77 || (status != 0 && output.empty())) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(status, 0) << output << Errors();
  EXPECT_TRUE(Same(target, folder_ + "/kept.orig"));
  EXPECT_NE(Errors().find("No space left on device"), std::string::npos) << Errors();
  EXPECT_NE(Errors().find(target + " was not written"), std::string::npos) << Errors();
}

TEST_F(JournalFiles, AMediumNamedByARelativePathIsFoundAndPutBackFromAnotherFolder) {
  int status = 0;
  // The disk is named relative to the test's folder, while the listing and the undo run in "/",
  // where that name alone would not lead to the image.
  Script(WriteSector3(), status, "", "disk.img", folder_);
  ASSERT_EQ(status, 0) << Errors();
  ASSERT_FALSE(Same(copy_, fixture_));
  const std::string listing = Kelvor("--journal", status, "/");
  EXPECT_NE(LineOf(listing, "1").find("disk 0=disk.img: holds the new bytes"), std::string::npos) << listing;
  Kelvor("--undo 1 --yes", status, "/");
  EXPECT_EQ(status, 0) << Errors();
  EXPECT_TRUE(Same(copy_, fixture_));
}

TEST_F(JournalFiles, AWriteThatNeverReachedTheMediumIsToldApartFromALaterChange) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0) << Errors();
  // The medium as a kill between the record and the write leaves it: the
  // same file, still with the bytes from before.
  Capture("dd if=" + Quoted(fixture_) + " of=" + Quoted(copy_) + " bs=512 skip=3 seek=3 count=1 conv=notrunc status=none",
          status);
  // The dd above needs conv=notrunc: without it the image would end after sector 3, at 2048 bytes.
  // Writing in place also keeps the inode, so the medium is still the recorded one.
  ASSERT_TRUE(Same(copy_, fixture_));
  std::string listing = Kelvor("--journal", status);
  EXPECT_NE(LineOf(listing, "1").find("not written (holds the bytes from before)"), std::string::npos) << listing;
  const std::string undone = Kelvor("--undo 1 --yes", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(undone.find("Record 1 was never written"), std::string::npos) << undone;
  EXPECT_TRUE(Same(copy_, fixture_));
  // Another change of those bytes is a change.
  Capture("printf 'XY' | dd of=" + Quoted(copy_) + " bs=1 seek=1540 conv=notrunc status=none", status);
  // Byte 1540 is 1536 + 4, inside sector 3, so the sector now holds neither the old bytes nor the
  // new ones.
  listing = Kelvor("--journal", status);
  EXPECT_NE(LineOf(listing, "1").find("changed since"), std::string::npos) << listing;
}

TEST_F(JournalFiles, AnImageRemovedAndCopiedAnewIsNotTheMediumOfTheRecord) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0) << Errors();
  const std::string written = folder_ + "/written.img";
  Capture("cp --sparse=always " + Quoted(copy_) + " " + Quoted(written), status);
  struct stat before {}, after {};
  // Taken before the removal, only to say in a failure message whether the inode number was
  // reused.
  stat(copy_.c_str(), &before);
  // The same bytes under the same name; on most file systems the new file
  // gets the inode number the removed one had.
  std::filesystem::remove(copy_);
  Capture("cp --sparse=always " + Quoted(written) + " " + Quoted(copy_), status);
  stat(copy_.c_str(), &after);
  const std::string listing = Kelvor("--journal", status);
  EXPECT_NE(LineOf(listing, "1").find("not the same medium now"), std::string::npos)
      << listing << (before.st_ino == after.st_ino ? "(the inode number was reused)" : "");
  Kelvor("--undo 1 --yes", status);
  EXPECT_EQ(status, 1);
  // Compared with the written image and not with the fixture: the refused undo must not have put
  // the old sector into the new file.
  EXPECT_TRUE(Same(copy_, written));
}

TEST_F(JournalFiles, AJournalEndingInACopyOfAnOlderRecordKeepsNumbersUnique) {
  int status = 0;
  Script(WriteSector3(), status);
  Script(WriteSector0(), status);
  ASSERT_EQ(status, 0) << Errors();
  // Record 1 copied to the end, as a faulty backup or sync might leave it.
  const std::string journal = ReadText(Journal());
  // Bytes 4 to 6 hold the record's length, lowest byte first. The casts keep a byte of 0x80 or
  // more from turning negative and spoiling the sum.
  const std::size_t first = static_cast<unsigned char>(journal[4]) | static_cast<unsigned char>(journal[5]) << 8 |
                            static_cast<unsigned char>(journal[6]) << 16;
  WriteBytes(Journal(), journal.substr(0, first), std::ios::app);
  // The last record in the file is now a copy of number 1, so counting on from it would give
  // number 2 a second time; the new record has to be 3.
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0) << Errors();
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(NewestRecord(listing), "3") << listing;
  EXPECT_NE(Errors().find("repeat record 1 and were left out"), std::string::npos) << Errors();
  // Newest first, since records 3 and 1 concern the same sector.
  for (const char* record : {"3", "2", "1"}) {
    Kelvor(std::string("--undo ") + record + " --yes", status);
    EXPECT_EQ(status, 0) << record << Errors();
  }
  EXPECT_TRUE(Same(copy_, fixture_));
}

TEST_F(JournalFiles, AMebibyteOfDamagedHeadsIsToldOnceAndLaterWritesStayUndoable) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0) << Errors();
  // Each head has 8 bytes, so 131072 of them fill the mebibyte. Read as in the test above, bytes 4
  // to 6 claim a length of 0x080000, or 524288 bytes. The explicit count of 8 is needed because
  // the literal contains zero bytes.
  std::string heads;
  while (heads.size() < (1u << 20)) heads += std::string("KVJ1\0\0\x08\0", 8);
  WriteBytes(Journal(), heads, std::ios::app);
  Script(WriteSector0(), status);
  ASSERT_EQ(status, 0) << Errors();
  const std::string listing = Kelvor("--journal", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(NewestRecord(listing), "2") << listing;
  // Read before the undos below, whose runs write their own error output to the same stderr.txt.
  const std::string errors = Errors();
  std::size_t told = 0;
  for (std::size_t at = errors.find("damaged"); at != std::string::npos; at = errors.find("damaged", at + 1)) ++told;
  EXPECT_EQ(told, 1u) << errors;
  Kelvor("--undo 2 --yes", status);
  EXPECT_EQ(status, 0) << Errors();
  Kelvor("--undo 1 --yes", status);
  EXPECT_EQ(status, 0) << Errors();
  EXPECT_TRUE(Same(copy_, fixture_));
}

TEST_F(JournalFiles, AnUndoIsRefusedWhenTheMediumChangesWhileItAsks) {
  int status = 0;
  Script(WriteSector3(), status);
  ASSERT_EQ(status, 0) << Errors();
  const std::string answers = folder_ + "/answers";
  const std::string question = folder_ + "/question.txt";
  // A named pipe lets the test decide when the answer arrives, so the program waits at its
  // question while the image is changed.
  ASSERT_EQ(mkfifo(answers.c_str(), 0600), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The shell opens the redirections from left to right, so it stops at the pipe until the test
    // opens the other end, and only then creates question.txt.
    const std::string command = "exec " + environment_ + Binary() + " --undo 1 <" + Quoted(answers) + " >" +
                                Quoted(question) + " 2>" + Quoted(folder_ + "/stderr.txt");
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const int writer = open(answers.c_str(), O_WRONLY);  // waits for the program to open it
  ASSERT_GE(writer, 0);
  bool asked = false;
  // Waits at most 600 times 50 ms, about 30 seconds.
  for (int tries = 0; tries < 600 && !asked; ++tries) {
    asked = ReadText(question).find("[y/N]") != std::string::npos;
    if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // While the question waits, another write changes the sector.
  const std::string changed(512, '\x99');
  {
    // Opened for reading and writing, so the image is not cut. The block closes the stream, which
    // puts the bytes in the file before the answer is sent.
    std::fstream image(copy_, std::ios::binary | std::ios::in | std::ios::out);
    image.seekp(3 * 512);
    image.write(changed.data(), 512);
  }
  // Sent even if the question was never seen, so that the child can end and be waited for; whether
  // it asked is checked only after that.
  ASSERT_EQ(write(writer, "y\n", 2), 2);
  close(writer);
  int raw = 0;
  waitpid(child, &raw, 0);
  ASSERT_TRUE(asked) << ReadText(question);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
  EXPECT_NE(Errors().find("changed while the question was asked"), std::string::npos) << Errors();
  // The other writer's bytes must remain: the refused undo wrote neither the old sector nor
  // anything else there.
  EXPECT_EQ(harness::ImageSector(copy_, 3), std::vector<unsigned char>(512, 0x99));
}

}  // namespace
