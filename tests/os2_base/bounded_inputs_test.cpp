// Files named on the command line are read up to a bound and only when they
// are regular files or pipes: /dev/zero as a script or a media file is
// refused at once instead of read without end, and a named pipe as the
// profile is refused instead of waited on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "os2/internal/bounded_read.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using harness::Capture;
using harness::Environment;
using harness::Quoted;

TEST(BoundedRead, RegularFilesAndPipesWithinTheBoundAreReadAndAllElseIsRefused) {
  const std::string folder = harness::MakeTestFolder("kelvor-bounded");
  const std::string small = folder + "/small.txt";
  std::ofstream(small) << "disk 0=a.img\n";
  const std::string large = folder + "/large.txt";
  std::ofstream(large) << std::string(5000, 'x');
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    bool read;
    const char* text;  // what is read, or a part of the reason
  };
  const Case cases[] = {
      {"a small file", small, true, "disk 0=a.img\n"},
      {"a file over the bound", large, false, "larger than 4096 bytes"},
      {"a device without end", "/dev/zero", false, "neither a regular file nor a pipe"},
      {"a folder", folder, false, "neither a regular file nor a pipe"},
      {"a named pipe nobody writes to reads as empty at once", fifo, true, ""},
      {"a missing file", folder + "/missing", false, "No such file"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    std::string text, reason;
    EXPECT_EQ(os2::config::ReadBoundedFile(item.path, 4096, text, reason), item.read) << reason;
    if (item.read) {
      EXPECT_EQ(text, item.text);
    } else {
      EXPECT_NE(reason.find(item.text), std::string::npos) << reason;
    }
  }
  // Pipes, as `--script <(...)` names them: read whole within the bound, cut
  // off beyond it.
  for (std::size_t size : {std::size_t{5}, std::size_t{10000}}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string bytes(size, 'y');
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(size));
    close(ends[1]);
    std::string text, reason;
    const bool read = os2::config::ReadBoundedFile("/proc/self/fd/" + std::to_string(ends[0]), 4096, text, reason);
    close(ends[0]);
    EXPECT_EQ(read, size <= 4096) << size;
    EXPECT_EQ(read ? text : reason, read ? bytes : "it is larger than 4096 bytes") << size;
  }

  EXPECT_EQ(os2::config::ProfileRefusal(fifo, 4096), "it is neither a regular file nor a folder");
  EXPECT_EQ(os2::config::ProfileRefusal("/dev/zero", 4096), "it is neither a regular file nor a folder");
  EXPECT_EQ(os2::config::ProfileRefusal(large, 4096), "it is larger than 4096 bytes");
  EXPECT_EQ(os2::config::ProfileRefusal(small, 4096), "");
  EXPECT_EQ(os2::config::ProfileRefusal(folder + "/not-yet", 4096), "");
  std::filesystem::remove_all(folder);
}

TEST(BoundedInputs, TheProgramRefusesEndlessInputsWithAClearMessage) {
  const std::string folder = harness::MakeTestFolder("kelvor-bounded-inputs");
  const std::string fifo = folder + "/profile.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string quit = folder + "/quit.script";
  std::ofstream(quit) << "quit\n";
  struct Case {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string said;
  };
  const Case cases[] = {
      {"/dev/zero as the script", "--script /dev/zero", 2, "cannot read the script /dev/zero: it is neither a regular file nor a pipe"},
      {"/dev/zero as a media file", "--media /dev/zero --script " + Quoted(quit), 0,
       "--media /dev/zero: the media file cannot be read: it is neither a regular file nor a pipe"},
      {"a named pipe as the profile", "--profile " + Quoted(fifo) + " --script " + Quoted(quit), 2,
       "the profile " + fifo + " cannot be used: it is neither a regular file nor a folder"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    int status = 0;
    // The time limit turns a wait without end into a failure of this test.
    const std::string output = Capture("timeout 120 " + Quoted(Environment("KELVOR_BINARY_DIR") + "/kelvor") + " " +
                                           item.arguments + " </dev/null 2>&1",
                                       status);
    EXPECT_EQ(status, item.exitCode) << output;
    EXPECT_NE(output.find(item.said), std::string::npos) << output;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
