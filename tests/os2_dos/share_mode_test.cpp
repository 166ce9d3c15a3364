/*
 * Checks which pairs of access and share modes may hold one file open together. Each row of the
 * table runs twice: with two handles in one process, and against a forked process that holds the
 * file while this one asks for it. Both tests end by closing or ending the first holder and
 * opening again, which shows that the refusal came from that holder.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "dos_test_support.h"

namespace {

struct ShareCase {
  const char* title;
  ULONG firstMode;   // held first (by this process or by a second one)
  ULONG secondMode;  // then asked for
  APIRET expected;
};

// googletest finds this overload through the argument type and prints the title for a failing row
// instead of raw bytes.
void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.title; }

constexpr ULONG RO = OPEN_ACCESS_READONLY;
constexpr ULONG WO = OPEN_ACCESS_WRITEONLY;
constexpr ULONG RW = OPEN_ACCESS_READWRITE;

// An open succeeds when neither side denies an access the other one has. Two writers denying reads
// get along because neither reads, while a reader that denies writes refuses a read-write open
// even if that one denies nothing.
const ShareCase kShareCases[] = {
    {"readers denying writers share", RO | OPEN_SHARE_DENYWRITE, RO | OPEN_SHARE_DENYWRITE, NO_ERROR},
    {"a writer meets deny-write", RO | OPEN_SHARE_DENYWRITE, RW | OPEN_SHARE_DENYNONE, ERROR_SHARING_VIOLATION},
    {"deny-write meets a writer", WO | OPEN_SHARE_DENYNONE, RO | OPEN_SHARE_DENYWRITE, ERROR_SHARING_VIOLATION},
    {"a reader meets deny-read-write", RW | OPEN_SHARE_DENYREADWRITE, RO | OPEN_SHARE_DENYNONE, ERROR_SHARING_VIOLATION},
    {"deny-read meets a reader", RO | OPEN_SHARE_DENYNONE, WO | OPEN_SHARE_DENYREAD, ERROR_SHARING_VIOLATION},
    {"two writers denying reads", WO | OPEN_SHARE_DENYREAD, WO | OPEN_SHARE_DENYREAD, NO_ERROR},
    {"a writer next to deny-read", RO | OPEN_SHARE_DENYREAD, WO | OPEN_SHARE_DENYNONE, NO_ERROR},
    {"deny-none both ways", RW | OPEN_SHARE_DENYNONE, RW | OPEN_SHARE_DENYNONE, NO_ERROR},
    {"exclusive meets exclusive", RW | OPEN_SHARE_DENYREADWRITE, RW | OPEN_SHARE_DENYREADWRITE, ERROR_SHARING_VIOLATION},
};

// Opens an existing file and does not create one, so a wrong name shows up as an error instead of
// a new, unshared file.
APIRET OpenShared(const std::string& name, ULONG mode, HFILE* file) {
  ULONG action = 0;
  return DosOpen(name.c_str(), file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr);
}

class ShareModes : public dos_test::ScratchDrive, public ::testing::WithParamInterface<ShareCase> {
 protected:
  void SetUp() override {
    dos_test::ScratchDrive::SetUp();
    dos_test::WriteHostFile(Host("shared.dat"), "payload");
  }
};

TEST_P(ShareModes, BetweenTwoHandlesOfOneProcess) {
  const ShareCase& c = GetParam();
  HFILE first = 0;
  ASSERT_EQ(OpenShared("shared.dat", c.firstMode, &first), NO_ERROR);
  HFILE second = 0;
  EXPECT_EQ(OpenShared("shared.dat", c.secondMode, &second), c.expected);
  // A refused open leaves no second handle to close.
  if (c.expected == NO_ERROR) DosClose(second);
  DosClose(first);
  // Once the first handle is closed, nothing stands in the way.
  ASSERT_EQ(OpenShared("shared.dat", c.secondMode, &second), NO_ERROR);
  DosClose(second);
}

TEST_P(ShareModes, AgainstAFileHeldByASecondProcess) {
  const ShareCase& c = GetParam();
  // ready carries the child's answer to the parent, and release tells the child to let go.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  std::string host = Host("shared.dat");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second process opens the file under its host name and holds it.
    HFILE held = 0;
    // The open has to finish before the answer is written; the parent takes the answer as proof
    // that the file is held.
    char answer = OpenShared(host, c.firstMode, &held) == NO_ERROR ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    // Blocks until the parent has tried its own open, keeping the file held meanwhile.
    char go = 0;
    (void)!read(release[0], &go, 1);
    // _exit skips the exit handlers and the test teardown, which belong to the parent. The handle
    // is left open on purpose, so that ending the process has to release it.
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  HFILE mine = 0;
  EXPECT_EQ(OpenShared("T:\\shared.dat", c.secondMode, &mine), c.expected);
  if (c.expected == NO_ERROR) DosClose(mine);
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // Waiting for the end comes before the last open, which would otherwise race with the child.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The holder has ended: its share modes went with it.
  ASSERT_EQ(OpenShared("T:\\shared.dat", c.secondMode, &mine), NO_ERROR);
  DosClose(mine);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

INSTANTIATE_TEST_SUITE_P(Table, ShareModes, ::testing::ValuesIn(kShareCases));

}  // namespace
