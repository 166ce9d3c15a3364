// A record names its image by more than device and inode: a later file that
// got the same inode number is another medium for the listing and the undo.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "os2/internal/layer_options.h"
#include "os2/journal/journal.h"
#include "os2/undo/undo_commands.h"

namespace {

TEST(JournalIdentity, AFileWithTheSameInodeButOtherMarksIsAnotherMedium) {
  media_test::ScratchFolder scratch;
  setenv("XDG_STATE_HOME", scratch.File("state").c_str(), 1);
  os2::config::CurrentOptions().noJournal = false;
  const std::string image = scratch.CopyOf("floppy-1440.img", "a.img");
  const int fd = open(image.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat status {};
  ASSERT_EQ(fstat(fd, &status), 0);
  const os2::journal::MediumMarks marks = os2::journal::ReadMarks(fd);
  close(fd);
  if (!marks.birth && !marks.generation) GTEST_SKIP() << "this file system keeps neither birth times nor generations";

  // Two records of the same write, as the image holds it now: one made for
  // this file, one for an earlier file that had the same device and inode.
  const std::vector<std::uint8_t> now = media_test::ReadFileBytes(image, 0, 512);
  os2::journal::WriteTarget target{false, static_cast<std::uint64_t>(status.st_dev),
                                   static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
                                   image, "drive A=" + image, marks};
  std::string error;
  const std::vector<std::uint8_t> old(512, 0xEE);
  ASSERT_TRUE(os2::journal::RecordWrite(target, 0, old.data(), now.data(), 512, error)) << error;
  if (target.marks.birth) target.marks.birth->seconds -= 1000;
  if (target.marks.generation) *target.marks.generation ^= 1;
  ASSERT_TRUE(os2::journal::RecordWrite(target, 0, old.data(), now.data(), 512, error)) << error;

  const std::string listing =
      media_test::CaptureStreams([](std::FILE* out, std::FILE*) { return os2::undo::ListJournal(out, stderr); }).out;
  EXPECT_NE(listing.find("drive A=" + image + ": holds the new bytes"), std::string::npos) << listing;
  EXPECT_NE(listing.find("drive A=" + image + ": not the same medium now"), std::string::npos) << listing;
  std::FILE* none = std::fopen("/dev/null", "r");
  const media_test::StreamsRun undo = media_test::CaptureStreams(
      [&](std::FILE*, std::FILE* err) { return os2::undo::UndoRecord(2, true, none, stdout, err); });
  std::fclose(none);
  EXPECT_EQ(undo.result, 1);
  const std::string& refused = undo.err;
  EXPECT_NE(refused.find("is not the medium record 2 wrote to"), std::string::npos) << refused;
  EXPECT_EQ(media_test::ReadFileBytes(image, 0, 512), now);
  unsetenv("XDG_STATE_HOME");
}

}  // namespace
