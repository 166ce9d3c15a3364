/*
 * Checks how OS/2 drive letters, names and current directories map onto host directories, mostly
 * through a scratch drive T: that stands for the host directory in root. The Paths fixture enters
 * T:\sub before a test body, so relative names resolve from there. Tests that change the drive
 * options or the host working directory call ResetDrivePaths before they query again, and that
 * call also forgets the directory set by the fixture. The SearchPath fixture instead lays out a
 * few files for DosSearchPath and leaves the current directory at the root of T:.
 */
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "dos_test_support.h"

namespace {

using dos_test::WriteHostFile;

class Paths : public dos_test::ScratchDrive {
 protected:
  // The base SetUp runs first because the next lines already use the scratch drive. If the ASSERT
  // fails, googletest skips the test body, so no test runs from the wrong directory.
  void SetUp() override {
    dos_test::ScratchDrive::SetUp();
    std::filesystem::create_directories(Host("sub/deeper"));
    ASSERT_EQ(DosSetCurrentDir("T:\\sub"), NO_ERROR);
  }
  // Returns whatever name the call wrote. The buffer starts zeroed, so a refused call that writes
  // nothing yields an empty string. The return code is checked with EXPECT, so a table loop goes
  // on to its next row after a mismatch.
  std::string FullName(const char* name, APIRET expected = NO_ERROR) {
    char buffer[CCHMAXPATH] = {};
    EXPECT_EQ(DosQueryPathInfo(name, FIL_QUERYFULLNAME, buffer, sizeof buffer), expected) << name;
    return buffer;
  }
};

TEST_F(Paths, FullyQualifiedNames) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // A host path that falls under root has to come back as a T: name, here T:\x.bin once "sub/.."
  // cancels out, whereas /usr/./lib/../bin lies outside it and gets C:. The string is a named
  // local because the table keeps its c_str() pointer.
  std::string inside = root + "/sub/../x.bin";
  const Case cases[] = {
      {"file.bin", "T:\\sub\\file.bin"},
      {"..\\file.bin", "T:\\file.bin"},
      {"\\a\\.\\b\\..\\c", "T:\\a\\c"},
      {"T:rel", "T:\\sub\\rel"},
      {"t:/fwd/slash", "T:\\fwd\\slash"},
      {"a/b\\\\c", "T:\\sub\\a\\b\\c"},
      {"T:\\", "T:\\"},
      {"T:\\..\\..", "T:\\"},
      {"C:\\usr\\lib", "C:\\usr\\lib"},
      {"/usr/./lib/../bin", "C:\\usr\\bin"},
      {inside.c_str(), "T:\\x.bin"},
      {"*.txt", "T:\\sub\\*.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullName(c.name), c.expected) << c.name;
}

TEST_F(Paths, FullNameErrors) {
  // The full name has 16 characters and needs 17 bytes with its terminator, so 8 bytes cannot hold
  // it.
  char small[8] = {};
  EXPECT_EQ(DosQueryPathInfo("T:\\sub\\long-name", FIL_QUERYFULLNAME, small, sizeof small),
            ERROR_BUFFER_OVERFLOW);
  FullName("Q:\\x", ERROR_INVALID_DRIVE);
  FullName("T:\\a<b", ERROR_INVALID_NAME);
  FullName("T:\\a:b", ERROR_INVALID_NAME);
  // That makes 303 characters, more than the 260 that DosQuerySysInfo reports as the longest path.
  std::string tooLong = "T:\\" + std::string(300, 'n');
  FullName(tooLong.c_str(), ERROR_FILENAME_EXCED_RANGE);
  char buffer[64];
  // The name is valid and the buffer is long enough for it, so the level is the one thing left to
  // refuse.
  EXPECT_EQ(DosQueryPathInfo("x", 4, buffer, sizeof buffer), ERROR_INVALID_LEVEL);
}

TEST_F(Paths, StandardInformationAndAttributes) {
  WriteHostFile(Host("sub/plain.txt"), std::string(123, 'p'));
  WriteHostFile(Host("sub/.hidden"), "h");
  WriteHostFile(Host("sub/locked"), "r");
  // Mode 0444 clears the write bits, which has to show up as FILE_READONLY in the table below.
  chmod(Host("sub/locked").c_str(), 0444);
  // struct tm counts years from 1900 and months from 0, hence the subtractions. The odd second,
  // 31, is chosen to show the rounding of OS/2 file times.
  struct tm when {};
  when.tm_year = 1994 - 1900;
  when.tm_mon = 6 - 1;
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // -1 lets mktime work out whether summer time applies. With 0, a zone that is on summer time in
  // June would read back 14 hours instead of 13.
  when.tm_isdst = -1;
  struct utimbuf times {};
  times.actime = times.modtime = std::mktime(&when);
  ASSERT_EQ(utime(Host("sub/plain.txt").c_str(), &times), 0);

  struct Case {
    const char* name;
    APIRET rc;
    ULONG attributes;
  };
  // A missing last component gives ERROR_FILE_NOT_FOUND, but a missing directory on the way to it
  // gives ERROR_PATH_NOT_FOUND. Wildcards are refused at this level, although FIL_QUERYFULLNAME
  // accepts "*.txt".
  const Case cases[] = {
      {"plain.txt", NO_ERROR, FILE_NORMAL},
      {".hidden", NO_ERROR, FILE_HIDDEN},
      {"locked", NO_ERROR, FILE_READONLY},
      {"deeper", NO_ERROR, FILE_DIRECTORY},
      {"T:\\", NO_ERROR, FILE_DIRECTORY},
      {"missing", ERROR_FILE_NOT_FOUND, 0},
      {"nodir\\missing", ERROR_PATH_NOT_FOUND, 0},
      {"pl*", ERROR_INVALID_NAME, 0},
  };
  for (const Case& c : cases) {
    FILESTATUS3 status {};
    EXPECT_EQ(DosQueryPathInfo(c.name, FIL_STANDARD, &status, sizeof status), c.rc) << c.name;
    // The attributes of the failing rows are fillers. For the others the comparison is exact, so
    // an additional attribute bit also fails the test.
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(status.attrFile, c.attributes) << c.name;
    }
  }
  FILESTATUS3 status {};
  ASSERT_EQ(DosQueryPathInfo("plain.txt", FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(status.cbFile, 123u);
  // OS/2 file dates count years from 1980, so 1994 is stored as 14.
  EXPECT_EQ(status.fdateLastWrite.year, 1994 - 1980);
  EXPECT_EQ(status.fdateLastWrite.month, 6);
  EXPECT_EQ(status.fdateLastWrite.day, 17);
  EXPECT_EQ(status.ftimeLastWrite.hours, 13);
  EXPECT_EQ(status.ftimeLastWrite.minutes, 45);
  // Seconds are kept in units of two: 31 / 2 gives 15, and the odd second is lost.
  EXPECT_EQ(status.ftimeLastWrite.twosecs, 15);
  // One byte less than the record is already too little; a partial record is not accepted.
  EXPECT_EQ(DosQueryPathInfo("plain.txt", FIL_STANDARD, &status, sizeof status - 1), ERROR_BUFFER_OVERFLOW);
  FILESTATUS4 withList {};
  ASSERT_EQ(DosQueryPathInfo("plain.txt", FIL_QUERYEASIZE, &withList, sizeof withList), NO_ERROR);
  EXPECT_EQ(withList.cbFile, 123u);
  EXPECT_EQ(withList.fdateLastWrite.day, 17);
  EXPECT_EQ(withList.cbList, 4u);  // no extended attributes

  // The older call with its own record type must report the same file as DosQueryPathInfo. It
  // takes a byte pointer for every level, hence the casts.
  FILESTATUS old {};
  ASSERT_EQ(DosQPathInfo("plain.txt", FIL_STANDARD, reinterpret_cast<PBYTE>(&old), sizeof old, 0), NO_ERROR);
  EXPECT_EQ(old.cbFile, 123u);
  EXPECT_EQ(old.fdateLastWrite.day, 17);
  char name[CCHMAXPATH] = {};
  ASSERT_EQ(DosQPathInfo("..\\x", FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(name), sizeof name, 0), NO_ERROR);
  EXPECT_STREQ(name, "T:\\x");
}

TEST_F(Paths, CurrentDirectoryPerDrive) {
  ULONG disk = 0;
  ULONG map = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &map), NO_ERROR);
  // Drive numbers start at 1 for A:, so T: is 20. Bits in the map start at 0, so the same drive is
  // bit 19 and C: is bit 2.
  EXPECT_EQ(disk, 20u);
  EXPECT_EQ(map, (1u << 2) | (1u << 19));  // C: and T:

  BYTE directory[CCHMAXPATH] = {};
  ULONG size = sizeof directory;
  // Drive 0 stands for the current drive. The answer carries neither the drive letter nor a
  // leading backslash.
  ASSERT_EQ(DosQueryCurrentDir(0, directory, &size), NO_ERROR);
  EXPECT_STREQ(reinterpret_cast<char*>(directory), "sub");
  ASSERT_EQ(DosSetCurrentDir("deeper"), NO_ERROR);
  ASSERT_EQ(DosQueryCurrentDir(20, directory, &size), NO_ERROR);
  EXPECT_STREQ(reinterpret_cast<char*>(directory), "sub\\deeper");
  // "sub\deeper" has 10 characters, so 11 bytes are needed with the terminator. On overflow the
  // call stores that need in size, which is why size is set afresh before the next query.
  size = 5;
  EXPECT_EQ(DosQueryCurrentDir(0, directory, &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 11u);

  // Changing C:'s directory leaves the current drive and T:'s directory alone.
  ASSERT_EQ(DosSetCurrentDir("C:\\usr"), NO_ERROR);
  size = sizeof directory;
  ASSERT_EQ(DosQueryCurrentDir(3, directory, &size), NO_ERROR);
  EXPECT_STREQ(reinterpret_cast<char*>(directory), "usr");
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &map), NO_ERROR);
  EXPECT_EQ(disk, 20u);
  char name[CCHMAXPATH] = {};
  ASSERT_EQ(DosQueryPathInfo("C:lib", FIL_QUERYFULLNAME, name, sizeof name), NO_ERROR);
  EXPECT_STREQ(name, "C:\\usr\\lib");
  // Once C: is the default, the bare name must give the same result, from the directory set while
  // C: was not current.
  ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
  ASSERT_EQ(DosQueryPathInfo("lib", FIL_QUERYFULLNAME, name, sizeof name), NO_ERROR);
  EXPECT_STREQ(name, "C:\\usr\\lib");

  EXPECT_EQ(DosSetCurrentDir("T:\\nodir"), ERROR_PATH_NOT_FOUND);
  // Drive 17 is Q:, which is not in the map. 0 means the current drive in a query, but it is no
  // drive to select.
  EXPECT_EQ(DosSetDefaultDisk(17), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosSetDefaultDisk(0), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQueryCurrentDir(17, directory, &size), ERROR_INVALID_DRIVE);
}

// Runs the directory scenario through the older calls, which share the drive state set up by the
// fixture but take the drive number and the length as USHORT.
TEST_F(Paths, SixteenBitDirectoryCalls) {
  ASSERT_EQ(DosSelectDisk(20), NO_ERROR);
  ASSERT_EQ(DosChDir("deeper", 0), NO_ERROR);
  USHORT disk = 0;
  ULONG map = 0;
  ASSERT_EQ(DosQCurDisk(&disk, &map), NO_ERROR);
  EXPECT_EQ(disk, 20);
  EXPECT_NE(map & (1u << 19), 0u);
  BYTE directory[CCHMAXPATH] = {};
  USHORT size = sizeof directory;
  ASSERT_EQ(DosQCurDir(0, directory, &size), NO_ERROR);
  EXPECT_STREQ(reinterpret_cast<char*>(directory), "sub\\deeper");
  // Again 10 characters and a terminator: the needed length, 11, replaces the 2 passed in.
  size = 2;
  EXPECT_EQ(DosQCurDir(20, directory, &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 11);
  EXPECT_EQ(DosChDir("T:\\nodir", 0), ERROR_PATH_NOT_FOUND);
  // Z: is drive 26, so 27 is past the last letter.
  EXPECT_EQ(DosSelectDisk(27), ERROR_INVALID_DRIVE);
}

TEST_F(Paths, RelativeNamesOpenInTheCurrentDirectory) {
  HFILE file = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen("made-here", &file, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  DosClose(file);
  // Looking through the host file system proves that the bare name was resolved against T:\sub and
  // not against the working directory of the process.
  EXPECT_TRUE(std::filesystem::exists(Host("sub/made-here")));
}

TEST_F(Paths, DriveWithoutItsDirectoryIsNotReady) {
  // Nothing creates the directory named for A:. The letter is configured all the same, so the
  // answer is ERROR_NOT_READY and not ERROR_INVALID_DRIVE, and T: keeps working beside it.
  os2::config::CurrentOptions().pathDrives = {{'T', root}, {'A', root + "/absent"}};
  os2::dos::ResetDrivePaths();
  BYTE directory[CCHMAXPATH] = {};
  ULONG size = sizeof directory;
  EXPECT_EQ(DosQueryCurrentDir(1, directory, &size), ERROR_NOT_READY);
  EXPECT_EQ(DosQueryCurrentDir(20, directory, &size), NO_ERROR);
}

// A diskette drive of the media map without a diskette ("drive B=") is in
// the drive map, and every 16-bit file call on it answers "not ready"; a
// host directory for the letter, or a later statement with a medium, wins.
TEST_F(Paths, DriveWithoutAMediumIsListedAndNotReady) {
  auto& options = os2::config::CurrentOptions();
  // Copies the media list when it is built and puts it back in its destructor, so the list is
  // restored even when an ASSERT leaves the test early.
  struct Restore {
    std::vector<os2::config::MediaSource> media = os2::config::CurrentOptions().media;
    ~Restore() { os2::config::CurrentOptions().media = media; }
  } restore;
  options.media = {{os2::config::MediaSource::Kind::Statement, "drive B="},
                   {os2::config::MediaSource::Kind::Statement, "drive E="}};
  os2::dos::ResetDrivePaths();
  USHORT disk = 0;
  ULONG map = 0;
  ASSERT_EQ(DosQCurDisk(&disk, &map), NO_ERROR);
  EXPECT_EQ(disk, 3);  // the host's working directory, never the empty drive
  // B: is bit 1 and E: is bit 4, both listed by their empty statements. A: has no statement, so
  // bit 0 stays clear.
  EXPECT_NE(map & (1u << 1), 0u);
  EXPECT_NE(map & (1u << 4), 0u);
  EXPECT_EQ(map & 1u, 0u);
  BYTE directory[CCHMAXPATH] = {};
  USHORT size = sizeof directory;
  EXPECT_EQ(DosQCurDir(2, directory, &size), ERROR_NOT_READY);
  EXPECT_EQ(DosChDir("B:\\", 0), ERROR_NOT_READY);
  char name[CCHMAXPATH] = {};
  EXPECT_EQ(DosQPathInfo("B:\\FILE.TXT", FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(name), sizeof name, 0),
            ERROR_NOT_READY);
  // HDIR_CREATE asks for a new search handle. The search must fail on the drive itself, before a
  // match is looked for.
  HDIR handle = HDIR_CREATE;
  FILEFINDBUF3 found = {};
  ULONG count = 1;
  EXPECT_EQ(DosFindFirst("B:\\*", &handle, FILE_DIRECTORY, &found, sizeof found, &count, FIL_STANDARD),
            ERROR_NOT_READY);
  // Selecting it works, as on a real diskette drive; its directory does not.
  ASSERT_EQ(DosSelectDisk(2), NO_ERROR);
  // Drive 0 now means B:, so the query follows the selection and finds no medium.
  size = sizeof directory;
  EXPECT_EQ(DosQCurDir(0, directory, &size), ERROR_NOT_READY);
  ASSERT_EQ(DosSelectDisk(20), NO_ERROR);
  // The reset above dropped the T:\sub set by the fixture, so "T:x" resolves from the root of T:.
  ASSERT_EQ(DosQPathInfo("T:x", FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(name), sizeof name, 0), NO_ERROR);
  EXPECT_STREQ(name, "T:\\x");

  // A later statement with a medium, or a host directory, takes the letter.
  options.media.push_back({os2::config::MediaSource::Kind::Statement, "drive B=" + root + "/floppy.img"});
  options.pathDrives.push_back({'E', root});
  // The changed options take effect with this call. B: then leaves the map and is answered as an
  // invalid drive, while E:, now backed by root, has a directory to report.
  os2::dos::ResetDrivePaths();
  ASSERT_EQ(DosQCurDisk(&disk, &map), NO_ERROR);
  EXPECT_EQ(map & (1u << 1), 0u);
  size = sizeof directory;
  EXPECT_EQ(DosQCurDir(2, directory, &size), ERROR_INVALID_DRIVE);
  size = sizeof directory;
  EXPECT_EQ(DosQCurDir(5, directory, &size), NO_ERROR);
}

TEST_F(Paths, StartsInTheHostWorkingDirectory) {
  std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(Host("sub/deeper"));
  os2::dos::ResetDrivePaths();
  // The working directory is put back before the first query, so the reset itself must have
  // recorded where to start. It belongs to the whole process, and later tests would otherwise run
  // in a scratch directory.
  std::filesystem::current_path(previous);
  ULONG disk = 0;
  ULONG map = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &map), NO_ERROR);
  EXPECT_EQ(disk, 20u);
  BYTE directory[CCHMAXPATH] = {};
  ULONG size = sizeof directory;
  ASSERT_EQ(DosQueryCurrentDir(0, directory, &size), NO_ERROR);
  EXPECT_STREQ(reinterpret_cast<char*>(directory), "sub\\deeper");
}

// Directory "one" stays empty, "two" holds target.txt and a directory target.dir, and the root
// holds a second target.txt. The path in a result therefore tells which place the search took.
class SearchPath : public dos_test::ScratchDrive {
 protected:
  void SetUp() override {
    dos_test::ScratchDrive::SetUp();
    std::filesystem::create_directories(Host("one"));
    std::filesystem::create_directories(Host("two/target.dir"));
    WriteHostFile(Host("two/target.txt"), "t");
    WriteHostFile(Host("target.txt"), "here");
  }
};

TEST_F(SearchPath, FindsTheFirstDirectoryHoldingTheFile) {
  std::string hostList = root + "/one:" + root + "/two";
  // With SEARCH_ENVIRONMENT the path argument is the name of a variable, and its value supplies
  // the directories.
  setenv("KELVOR_TEST_SEARCH", "T:\\one;T:\\two", 1);
  struct Case {
    ULONG flags;
    const char* path;
    const char* file;
    APIRET rc;
    const char* found;
  };
  // "T:\one;T:\two" passes over the empty "one" and finds the file in "two", unless
  // SEARCH_CUR_DIRECTORY puts the current directory first. Empty entries and the unknown drive Q:
  // are skipped, and a trailing backslash is not doubled. A wildcard returns the name it matched,
  // a directory does not count as a match, and a full file name is found without the path.
  const Case cases[] = {
      {SEARCH_PATH, "T:\\one;T:\\two", "target.txt", NO_ERROR, "T:\\two\\target.txt"},
      {SEARCH_CUR_DIRECTORY, "T:\\one;T:\\two", "target.txt", NO_ERROR, "T:\\target.txt"},
      {SEARCH_ENVIRONMENT, "KELVOR_TEST_SEARCH", "target.txt", NO_ERROR, "T:\\two\\target.txt"},
      {SEARCH_PATH, hostList.c_str(), "target.txt", NO_ERROR, "T:\\two\\target.txt"},
      {SEARCH_PATH, ";;T:\\two\\;", "tar*.t?t", NO_ERROR, "T:\\two\\target.txt"},
      {SEARCH_PATH, "T:\\one;T:\\two", "target.dir", ERROR_FILE_NOT_FOUND, ""},
      {SEARCH_PATH, "T:\\one", "target.txt", ERROR_FILE_NOT_FOUND, ""},
      {SEARCH_PATH, "Q:\\;T:\\two", "target.txt", NO_ERROR, "T:\\two\\target.txt"},
      {SEARCH_PATH, "T:\\one", "T:\\target.txt", NO_ERROR, "T:\\target.txt"},
      {SEARCH_ENVIRONMENT, "KELVOR_TEST_NO_SUCH_VARIABLE", "target.txt", ERROR_ENVVAR_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    // A fresh zeroed buffer for each row lets the failing rows expect an empty string.
    BYTE buffer[CCHMAXPATH] = {};
    EXPECT_EQ(DosSearchPath(c.flags, c.path, c.file, buffer, sizeof buffer), c.rc) << c.path << " " << c.file;
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), c.found) << c.path << " " << c.file;
  }
  // "T:\two\target.txt" needs 18 bytes with its terminator, three times what is offered.
  BYTE small[6];
  EXPECT_EQ(DosSearchPath(SEARCH_PATH, "T:\\two", "target.txt", small, sizeof small), ERROR_BUFFER_OVERFLOW);
  unsetenv("KELVOR_TEST_SEARCH");
}

}  // namespace
