/*
 * Checks opening, reading, writing, seeking and querying files through the DOSCALLS layer, against
 * real files in a scratch directory. A table drives DosOpen through combinations of existing or
 * missing file, open action and mode, then looks at the host file directly to see what the call
 * left behind. The remaining tests open a file, mostly through a small helper, and follow the
 * handle through later calls, including those it must refuse. All of them rely on the fixture
 * having made T: the current drive, so plain names land in the scratch directory.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos_test_support.h"

namespace {

using dos_test::ReadHostFile;
using dos_test::WriteHostFile;

constexpr ULONG kReadWriteDenyNone = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;

// One row of the table. The expected action counts only when the call succeeds; the expected
// content is checked after failures as well, so a refused open must leave the file as it was.
struct OpenActionCase {
  const char* title;
  bool exists;
  const char* name;
  ULONG cbFile;
  ULONG openFlags;
  ULONG openMode;
  APIRET expectedRc;
  ULONG expectedAction;
  const char* expectedContent;  // of T:\file.bin afterwards; nullptr: no file
};

// GoogleTest finds this by its name and prints the title in messages instead of the raw bytes of
// the struct.
void PrintTo(const OpenActionCase& c, std::ostream* out) { *out << c.title; }

class OpenActions : public dos_test::ScratchDrive,
                    public ::testing::WithParamInterface<OpenActionCase> {};

TEST_P(OpenActions, AnswerAsOs2Does) {
  const OpenActionCase& c = GetParam();
  if (c.exists) WriteHostFile(Host("file.bin"), "old contents");
  HFILE file = 0;
  // A value that no row expects, so a successful DosOpen must really have stored the action.
  ULONG action = 0xDEAD;
  APIRET rc = DosOpen(c.name, &file, &action, c.cbFile, FILE_NORMAL, c.openFlags, c.openMode, nullptr);
  EXPECT_EQ(rc, c.expectedRc) << c.title;
  if (rc == NO_ERROR) {
    EXPECT_EQ(action, c.expectedAction) << c.title;
    EXPECT_EQ(DosClose(file), NO_ERROR);
  }
  // Asks the host directly, so the check does not depend on the layer under test.
  struct stat status {};
  bool present = stat(Host("file.bin").c_str(), &status) == 0;
  if (c.expectedContent == nullptr) {
    EXPECT_FALSE(present) << c.title;
  } else {
    ASSERT_TRUE(present) << c.title;
    // The length comes from the file because the expected text may contain zero bytes: read as a C
    // string, kTenZeros would have length 0 instead of 10.
    EXPECT_EQ(ReadHostFile(Host("file.bin")), std::string(c.expectedContent, status.st_size)) << c.title;
  }
}

const char kTenZeros[] = "\0\0\0\0\0\0\0\0\0\0";

// The names "T:\\file.bin", "T:/file.bin" and "file.bin" all mean the same host file, so the rows
// also cover both separators and the current directory. Replacing the 12 bytes of "old contents"
// with a size of 10 must leave ten zeros and nothing of the old text. A new file gets its size
// even when the handle is read-only.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenActions,
    ::testing::Values(
        OpenActionCase{"existing, open", true, "T:\\file.bin", 0,
                       OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, kReadWriteDenyNone,
                       NO_ERROR, FILE_EXISTED, "old contents"},
        OpenActionCase{"existing, replace to 10 bytes", true, "file.bin", 10,
                       OPEN_ACTION_REPLACE_IF_EXISTS, kReadWriteDenyNone, NO_ERROR, FILE_TRUNCATED,
                       kTenZeros},
        OpenActionCase{"existing, fail if exists", true, "file.bin", 0,
                       OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kReadWriteDenyNone,
                       ERROR_OPEN_FAILED, 0, "old contents"},
        OpenActionCase{"missing, fail if new", false, "file.bin", 0,
                       OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, kReadWriteDenyNone,
                       ERROR_OPEN_FAILED, 0, nullptr},
        OpenActionCase{"missing, create", false, "T:/file.bin", 0,
                       OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kReadWriteDenyNone,
                       NO_ERROR, FILE_CREATED, ""},
        OpenActionCase{"missing, create with a size", false, "file.bin", 10,
                       OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                       OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, NO_ERROR, FILE_CREATED, kTenZeros},
        OpenActionCase{"directory missing", false, "T:\\nodir\\file.bin", 0,
                       OPEN_ACTION_CREATE_IF_NEW, kReadWriteDenyNone, ERROR_PATH_NOT_FOUND, 0, nullptr},
        OpenActionCase{"no action at all", true, "file.bin", 0, 0, kReadWriteDenyNone,
                       ERROR_INVALID_PARAMETER, 0, "old contents"},
        OpenActionCase{"access mode 3", true, "file.bin", 0, OPEN_ACTION_OPEN_IF_EXISTS,
                       3 | OPEN_SHARE_DENYNONE, ERROR_INVALID_ACCESS, 0, "old contents"},
        OpenActionCase{"no share mode", true, "file.bin", 0, OPEN_ACTION_OPEN_IF_EXISTS,
                       OPEN_ACCESS_READONLY, ERROR_INVALID_PARAMETER, 0, "old contents"},
        OpenActionCase{"a directory", true, "T:\\", 0, OPEN_ACTION_OPEN_IF_EXISTS,
                       kReadWriteDenyNone, ERROR_ACCESS_DENIED, 0, "old contents"},
        OpenActionCase{"unknown drive", false, "Q:\\file.bin", 0, OPEN_ACTION_CREATE_IF_NEW,
                       kReadWriteDenyNone, ERROR_INVALID_DRIVE, 0, nullptr},
        OpenActionCase{"wildcards", false, "file.*", 0, OPEN_ACTION_CREATE_IF_NEW,
                       kReadWriteDenyNone, ERROR_INVALID_NAME, 0, nullptr},
        OpenActionCase{"drive with DASD flag goes to the media map", false, "Z:", 0,
                       OPEN_ACTION_OPEN_IF_EXISTS, OPEN_FLAGS_DASD | OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
                       ERROR_INVALID_DRIVE, 0, nullptr},
        OpenActionCase{"DASD flag on a file name", false, "T:\\file.bin", 0,
                       OPEN_ACTION_OPEN_IF_EXISTS, OPEN_FLAGS_DASD | OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
                       ERROR_INVALID_PARAMETER, 0, nullptr}));

using FileAccess = dos_test::ScratchDrive;

// Never creates or replaces a file. The result code goes out through rc, and the returned handle
// is of use only if that is NO_ERROR.
HFILE OpenExisting(const char* name, ULONG mode, APIRET* rc) {
  HFILE file = 0;
  ULONG action = 0;
  *rc = DosOpen(name, &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr);
  return file;
}

TEST_F(FileAccess, HandlesRefuseWhatTheirAccessModeExcludes) {
  WriteHostFile(Host("data"), "abc");
  APIRET rc = 0;
  HFILE reader = OpenExisting("data", OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, &rc);
  ASSERT_EQ(rc, NO_ERROR);
  // The second open of the same file succeeds because both handles deny nothing to others.
  HFILE writer = OpenExisting("data", OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, &rc);
  ASSERT_EQ(rc, NO_ERROR);
  char buffer[4] = {};
  // Starts at 99 so that the 0 expected after the refused write must come from the call.
  ULONG done = 99;
  EXPECT_EQ(DosWrite(reader, "x", 1, &done), ERROR_ACCESS_DENIED);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(DosRead(writer, buffer, 3, &done), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosRead(reader, buffer, 3, &done), NO_ERROR);
  EXPECT_EQ(std::string(buffer, done), "abc");
  EXPECT_EQ(DosClose(reader), NO_ERROR);
  EXPECT_EQ(DosClose(writer), NO_ERROR);
  // Once closed, the handle is dead for closing and reading alike; the read fails for the handle
  // now, no longer for its access mode.
  EXPECT_EQ(DosClose(writer), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosRead(writer, buffer, 1, &done), ERROR_INVALID_HANDLE);
}

// The host lets root write despite mode 0444, so the layer has to refuse on the strength of the
// mode bits themselves. Otherwise this test would fail when run as root.
TEST_F(FileAccess, ReadOnlyFilesRefuseWritingEvenToTheSuperuser) {
  WriteHostFile(Host("locked"), "keep");
  chmod(Host("locked").c_str(), 0444);
  APIRET rc = 0;
  OpenExisting("locked", OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, &rc);
  EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
  OpenExisting("locked", OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, &rc);
  EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
  HFILE file = 0;
  ULONG action = 0;
  // Read-only access does not help here, since replacing would discard the contents.
  EXPECT_EQ(DosOpen("locked", &file, &action, 0, FILE_NORMAL, OPEN_ACTION_REPLACE_IF_EXISTS,
                    OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr),
            ERROR_ACCESS_DENIED);
  HFILE reader = OpenExisting("locked", OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, &rc);
  EXPECT_EQ(rc, NO_ERROR);
  DosClose(reader);
  EXPECT_EQ(ReadHostFile(Host("locked")), "keep");
}

// The read-only attribute given at creation must not bind the handle that creates the file, or the
// file could never be filled.
TEST_F(FileAccess, ACreatedReadOnlyFileIsWritableThroughItsOwnHandle) {
  HFILE file = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen("new.ro", &file, &action, 0, FILE_READONLY, OPEN_ACTION_CREATE_IF_NEW,
                    kReadWriteDenyNone, nullptr),
            NO_ERROR);
  ULONG done = 0;
  EXPECT_EQ(DosWrite(file, "data", 4, &done), NO_ERROR);
  EXPECT_EQ(done, 4u);
  DosClose(file);
  FILESTATUS3 status {};
  ASSERT_EQ(DosQueryPathInfo("new.ro", FIL_STANDARD, &status, sizeof status), NO_ERROR);
  // Masks out the one bit of interest, as the file may carry other attributes too.
  EXPECT_EQ(status.attrFile & FILE_READONLY, static_cast<ULONG>(FILE_READONLY));
  EXPECT_EQ(status.cbFile, 4u);
}

struct SeekCase {
  LONG distance;
  ULONG method;
  APIRET expectedRc;
  ULONG expectedPosition;  // after the call (unchanged when it fails)
};

TEST_F(FileAccess, SeeksFromEachOriginAndRefusesNegativePositions) {
  HFILE file = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen("seek.bin", &file, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW,
                    kReadWriteDenyNone, nullptr),
            NO_ERROR);
  std::string bytes;
  // Each byte holds its own offset, so the value of a byte read later tells where it came from.
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>(i);
  ULONG done = 0;
  ASSERT_EQ(DosWrite(file, bytes.data(), 100, &done), NO_ERROR);
  ASSERT_EQ(done, 100u);
  // The rows build on each other, starting at 100 after the write: 10 from the start, 10 - 5 = 5,
  // then 100 - 1 = 99. The three refused seeks leave 99 in place. Going to 150 is allowed past the
  // end but does not lengthen the file, as the next row finds the end still at 100. Changing the
  // order changes the expected positions.
  const SeekCase cases[] = {
      {10, FILE_BEGIN, NO_ERROR, 10},          {-5, FILE_CURRENT, NO_ERROR, 5},
      {-1, FILE_END, NO_ERROR, 99},            {-1, FILE_BEGIN, ERROR_NEGATIVE_SEEK, 99},
      {-200, FILE_CURRENT, ERROR_NEGATIVE_SEEK, 99}, {0, 7, ERROR_INVALID_FUNCTION, 99},
      {150, FILE_BEGIN, NO_ERROR, 150},        {0, FILE_END, NO_ERROR, 100},
  };
  for (const SeekCase& c : cases) {
    ULONG position = 0xFFFF;
    EXPECT_EQ(DosSetFilePtr(file, c.distance, c.method, &position), c.expectedRc)
        << c.distance << " from " << c.method;
    ULONG here = 0;
    // A move by 0 from the current position reads the position without changing it, so it also
    // shows where a failed seek left the pointer.
    ASSERT_EQ(DosSetFilePtr(file, 0, FILE_CURRENT, &here), NO_ERROR);
    EXPECT_EQ(here, c.expectedPosition) << c.distance << " from " << c.method;
  }
  // The new position may be left unasked with a null pointer. From 95 only bytes 95 to 99 remain,
  // so a read of 10 yields 5.
  ASSERT_EQ(DosSetFilePtr(file, 95, FILE_BEGIN, nullptr), NO_ERROR);
  char buffer[10] = {};
  ASSERT_EQ(DosRead(file, buffer, 10, &done), NO_ERROR);
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(buffer[0], 95);
  EXPECT_EQ(buffer[4], 99);
  // Reading at the end of the file is no error; it succeeds with a count of 0.
  ASSERT_EQ(DosRead(file, buffer, 10, &done), NO_ERROR);
  EXPECT_EQ(done, 0u);
  DosClose(file);
}

// Nothing is opened here, so the number belongs to no handle and each call has to refuse it.
TEST_F(FileAccess, UnknownHandlesAreRefused) {
  ULONG done = 0;
  char byte = 0;
  EXPECT_EQ(DosRead(0x7777, &byte, 1, &done), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosWrite(0x7777, &byte, 1, &done), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosSetFilePtr(0x7777, 0, FILE_BEGIN, &done), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosClose(0x7777), ERROR_INVALID_HANDLE);
}

TEST_F(FileAccess, QueryFileInfoDescribesTheOpenFile) {
  WriteHostFile(Host("info"), std::string(1234, 'x'));
  APIRET rc = 0;
  HFILE file = OpenExisting("info", OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, &rc);
  ASSERT_EQ(rc, NO_ERROR);
  FILESTATUS3 status {};
  // One byte less than the structure is already too small; the same call with the full size then
  // succeeds.
  EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status - 1), ERROR_BUFFER_OVERFLOW);
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(status.cbFile, 1234u);
  EXPECT_EQ(status.attrFile & FILE_DIRECTORY, 0u);
  FILESTATUS4 withList {};
  EXPECT_EQ(DosQueryFileInfo(file, FIL_QUERYEASIZE, &withList, sizeof withList - 1), ERROR_BUFFER_OVERFLOW);
  ASSERT_EQ(DosQueryFileInfo(file, FIL_QUERYEASIZE, &withList, sizeof withList), NO_ERROR);
  EXPECT_EQ(withList.cbFile, 1234u);
  EXPECT_EQ(withList.cbList, 4u);  // no extended attributes
  // The buffer is large enough, so only the unknown level can be the reason for the refusal.
  EXPECT_EQ(DosQueryFileInfo(file, 4, &withList, sizeof withList), ERROR_INVALID_LEVEL);
  DosClose(file);
}

}  // namespace
