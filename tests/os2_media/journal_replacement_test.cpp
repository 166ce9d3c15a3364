// A replaced file through the journal's own calls: its old contents recorded
// before it is cut, the listing and the undo before the replacement is
// complete, after it, and while a file system on the file is mounted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/internal/layer_options.h"
#include "os2/journal/journal.h"
#include "os2/media/in_use.h"
#include "os2/undo/undo_commands.h"

namespace {

namespace fs = std::filesystem;

using Outcome = media_test::StreamsRun;

Outcome List() {
  return media_test::CaptureStreams([](std::FILE* out, std::FILE* err) { return os2::undo::ListJournal(out, err); });
}
Outcome Undo(std::uint64_t number) {
  // The true is the yes argument, so the undo goes ahead without a confirmation and stdin need not
  // hold an answer.
  return media_test::CaptureStreams(
      [number](std::FILE* out, std::FILE* err) { return os2::undo::UndoRecord(number, true, stdin, out, err); });
}

// Values wrap at 256: with seed 3, index 20 gives 263, stored as 7. Two patterns with seeds 3 and
// 90 differ by 87 at every index, so no byte of the new contents can pass for the old one in its
// place.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<std::uint8_t>(index * 13 + seed);
  return bytes;
}

class JournalReplacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is looked up under this folder, so the variable has to be set before the first
    // journal call. Each test then starts with an empty journal, and its first record is number 1.
    setenv("XDG_STATE_HOME", scratch_.File("state").c_str(), 1);
    os2::config::CurrentOptions().noJournal = false;
    file_ = scratch_.File("saved.bin");
    std::ofstream(file_, std::ios::binary).write(reinterpret_cast<const char*>(old_.data()),
                                                 static_cast<std::streamsize>(old_.size()));
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    // The view of the system is shared by the whole process. Without this reset the made-up
    // machine of one test would still be seen by the next.
    os2::media::SetSystemViewForTesting(std::nullopt);
  }
  // What a replacement does to the file: cut, then written anew.
  void Replace(int fd, const std::vector<std::uint8_t>& contents) {
    // A failed ASSERT leaves only this helper, not the test that called it. The test then goes on
    // and fails at its later checks.
    ASSERT_EQ(ftruncate(fd, 0), 0);
    ASSERT_EQ(pwrite(fd, contents.data(), contents.size(), 0), static_cast<ssize_t>(contents.size()));
  }

  media_test::ScratchFolder scratch_;
  std::string file_;
  // The old file is longer than the new one, 2000 bytes against 512, so an undo has to bring back
  // the size as well as the bytes.
  const std::vector<std::uint8_t> old_ = Pattern(2000, 3);
  const std::vector<std::uint8_t> new_ = Pattern(512, 90);
};

TEST_F(JournalReplacement, TheWholeOldFileComesBackOnceTheReplacementIsComplete) {
  const int fd = open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::uint64_t record = 0;
  std::string error;
  // The record has to be made while the file still holds its old bytes. After the cut in Replace
  // there would be nothing left to save.
  ASSERT_TRUE(os2::journal::RecordReplacement(fd, file_, record, error)) << error;
  EXPECT_EQ(record, 1u);
  // Not cut yet, as after a kill right after the record.
  EXPECT_NE(List().out.find("(replaced whole): not written (holds the bytes from before)"), std::string::npos)
      << List().out;

  Replace(fd, new_);
  // Cut and written, but never closed: what it should hold is not known.
  EXPECT_NE(List().out.find("(replaced whole): replacement not finished"), std::string::npos) << List().out;
  // Without the completing record there are no checksums to compare the file with, so the undo is
  // refused and the 512 new bytes stay as they are.
  Outcome refused = Undo(1);
  EXPECT_EQ(refused.result, 1);
  EXPECT_NE(refused.err.find("was not finished"), std::string::npos) << refused.err;
  EXPECT_EQ(media_test::ReadFileBytes(file_, 0, 512), new_);

  // It takes the number that RecordReplacement gave out, which ties the two records together. The
  // descriptor is still open at this point and is closed only afterwards.
  ASSERT_TRUE(os2::journal::RecordReplacementDone(fd, file_, record, error)) << error;
  close(fd);
  // The 2000 is the size of the old contents held by the record, not the 512 bytes now in the
  // file.
  EXPECT_NE(List().out.find("     2000  file " + file_ + " (replaced whole): holds the new bytes"), std::string::npos)
      << List().out;
  EXPECT_EQ(List().out.find("\n       2  "), std::string::npos) << "the completing record has no line of its own";
  // The completing record has number 2 but nothing to put back, so the message sends the user to
  // record 1.
  Outcome pointer = Undo(2);
  EXPECT_EQ(pointer.result, 1);
  EXPECT_NE(pointer.err.find("record 2 only completes record 1; undo record 1"), std::string::npos) << pointer.err;

  Outcome undone = Undo(1);
  EXPECT_EQ(undone.result, 0) << undone.err;
  // The size is checked apart from the bytes: the file has to grow from 512 back to 2000.
  EXPECT_EQ(media_test::FileSize(file_), 2000u);
  EXPECT_EQ(media_test::ReadFileBytes(file_, 0, 2000), old_);
}

TEST_F(JournalReplacement, TheUndoOfAReplacedFileIsRefusedWhileAFileSystemOnItIsMounted) {
  const int fd = open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::uint64_t record = 0;
  std::string error;
  ASSERT_TRUE(os2::journal::RecordReplacement(fd, file_, record, error)) << error;
  Replace(fd, new_);
  ASSERT_TRUE(os2::journal::RecordReplacementDone(fd, file_, record, error)) << error;
  close(fd);

  // A made-up machine with a loop device over the file, mounted.
  const fs::path root = scratch_.File("machine");
  // The chain the check can follow is file, loop0, device 7:0, mount. backing_file names the file,
  // dev gives the number, the link under sys/dev/block leads from the number back to loop0, and
  // mountinfo lists 7:0 as mounted.
  fs::create_directories(root / "sys" / "block" / "loop0" / "loop");
  fs::create_directories(root / "sys" / "dev" / "block");
  std::ofstream(root / "sys" / "block" / "loop0" / "dev") << "7:0\n";
  std::ofstream(root / "sys" / "block" / "loop0" / "loop" / "backing_file") << file_ << "\n";
  fs::create_directory_symlink(root / "sys" / "block" / "loop0", root / "sys" / "dev" / "block" / "7:0");
  std::ofstream(root / "mountinfo") << "36 25 7:0 / /mnt/x rw - ext2 /dev/loop0 rw\n";
  // Only the heading, so no swap area is listed and the refusal can come only from the mount.
  std::ofstream(root / "swaps") << "Filename Type Size Used Priority\n";
  // The made-up view is put in place after both records are made, so it bears on the undo alone.
  os2::media::SetSystemViewForTesting(os2::media::SystemView{(root / "mountinfo").string(), (root / "swaps").string(),
                                                             (root / "sys").string(), (root / "proc").string(),
                                                             (root / "dev").string()});
  Outcome refused = Undo(record);
  EXPECT_EQ(refused.result, 1);
  EXPECT_NE(refused.err.find("mounted file system"), std::string::npos) << refused.err;
  // A refused undo must leave the file alone, in size as well as in contents.
  EXPECT_EQ(media_test::FileSize(file_), 512u);
  EXPECT_EQ(media_test::ReadFileBytes(file_, 0, 512), new_);
}

}  // namespace
