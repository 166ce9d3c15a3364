/*
 * Checks directory searches through DosFindFirst, DosFindNext and DosFindClose on a small tree
 * under T:, and then the two rules behind them by direct calls. The fixture builds the tree, and
 * its helper walks a search one entry at a time and returns the names in the order found. Other
 * tests read several linked entries from one buffer and reuse the system handle. The last two need
 * no files and feed tables to the pattern matcher and the attribute filter.
 */
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos_test_support.h"
#include "os2/dos/directory_search.h"

namespace {

using dos_test::WriteHostFile;

class Find : public dos_test::ScratchDrive {
 protected:
  // The base class has to run first, because Host() needs the scratch directory it makes. The
  // files differ in case, extension, leading dot and mode, so that each pattern or attribute picks
  // out a different set.
  void SetUp() override {
    dos_test::ScratchDrive::SetUp();
    std::filesystem::create_directories(Host("dir/sub"));
    WriteHostFile(Host("dir/a.txt"), "aaaa");
    WriteHostFile(Host("dir/b.TXT"), "b");
    WriteHostFile(Host("dir/noext"), "");
    WriteHostFile(Host("dir/.hidden"), "h");
    WriteHostFile(Host("dir/ro.txt"), "r");
    chmod(Host("dir/ro.txt").c_str(), 0444);
  }

  // Every name the search finds, one DosFindNext after the other.
  std::vector<std::string> FindAll(const char* searchName, ULONG attributes, APIRET* firstRc = nullptr) {
    std::vector<std::string> names;
    HDIR dir = HDIR_CREATE;
    FILEFINDBUF3 buffer {};
    // Asks for one entry per call. The calls store the number found in the same variable, and the
    // loop checks that it stays 1.
    ULONG count = 1;
    APIRET rc = DosFindFirst(searchName, &dir, attributes, &buffer, sizeof buffer, &count, FIL_STANDARD);
    if (firstRc) *firstRc = rc;
    // Remembers whether the first call succeeded, since rc changes in the loop and only an opened
    // search may be closed.
    bool opened = rc == NO_ERROR;
    while (rc == NO_ERROR) {
      EXPECT_EQ(count, 1u);
      EXPECT_EQ(buffer.cchName, std::strlen(buffer.achName));
      names.push_back(buffer.achName);
      rc = DosFindNext(dir, &buffer, sizeof buffer, &count);
    }
    // A caller that passes no firstRc accepts an empty result but no other error, so even a
    // failing first call must then report ERROR_NO_MORE_FILES. With firstRc, judging the first
    // call is left to the caller.
    if (opened || firstRc == nullptr) {
      EXPECT_EQ(rc, ERROR_NO_MORE_FILES) << searchName;
    }
    if (opened) {
      EXPECT_EQ(DosFindClose(dir), NO_ERROR);
    }
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(Find, PatternsAndAttributes) {
  struct Case {
    const char* searchName;
    ULONG attributes;
    Names expected;
  };
  // The names are compared in order, so the search must return them sorted. FILE_DIRECTORY adds
  // directories to the plain files, while MUST_HAVE_DIRECTORY leaves only directories. A leading
  // dot makes an entry hidden, so .hidden shows up only when FILE_HIDDEN is asked for. The root of
  // the drive lists neither "." nor "..".
  const Case cases[] = {
      {"dir\\*", FILE_NORMAL, {"a.txt", "b.TXT", "noext", "ro.txt"}},
      {"T:\\dir\\*", FILE_DIRECTORY, {".", "..", "a.txt", "b.TXT", "noext", "ro.txt", "sub"}},
      {"dir\\*", FILE_DIRECTORY | MUST_HAVE_DIRECTORY, {".", "..", "sub"}},
      {"dir\\*", MUST_HAVE_DIRECTORY, {".", "..", "sub"}},
      {"dir\\*", FILE_HIDDEN, {".hidden", "a.txt", "b.TXT", "noext", "ro.txt"}},
      {"dir\\*", FILE_NORMAL | MUST_HAVE_READONLY, {"ro.txt"}},
      {"dir\\*.txt", FILE_NORMAL, {"a.txt", "b.TXT", "ro.txt"}},
      {"dir\\*.*", FILE_NORMAL, {"a.txt", "b.TXT", "noext", "ro.txt"}},
      {"dir\\*.", FILE_NORMAL, {"noext"}},
      {"dir\\?.txt", FILE_NORMAL, {"a.txt", "b.TXT"}},
      {"dir\\noext????", FILE_NORMAL, {"noext"}},
      {"dir\\noext", FILE_NORMAL, {"noext"}},
      {"dir\\sub", FILE_NORMAL, {}},
      {"dir\\sub", FILE_DIRECTORY, {"sub"}},
      {"T:\\*", FILE_DIRECTORY, {"dir"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAll(c.searchName, c.attributes), c.expected) << c.searchName;
}

TEST_F(Find, SearchesThatFindNothing) {
  struct Case {
    const char* searchName;
    APIRET rc;
  };
  // A name missing from an existing directory means no more files, but a missing directory means
  // path not found. A search name ending in a backslash has no name part and also counts as path
  // not found.
  const Case cases[] = {
      {"dir\\missing*", ERROR_NO_MORE_FILES},
      {"dir\\missing", ERROR_NO_MORE_FILES},
      {"T:\\nodir\\*", ERROR_PATH_NOT_FOUND},
      {"Q:\\*", ERROR_INVALID_DRIVE},
      {"dir\\", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    APIRET rc = 0;
    EXPECT_EQ(FindAll(c.searchName, FILE_NORMAL, &rc), Names{}) << c.searchName;
    EXPECT_EQ(rc, c.rc) << c.searchName;
  }
}

TEST_F(Find, ABufferHoldsSeveralLinkedEntries) {
  alignas(4) unsigned char buffer[1024];
  HDIR dir = HDIR_CREATE;
  // Asks for up to 100 entries; the call lowers this to the 7 that exist, the hidden file not
  // being among them.
  ULONG count = 100;
  ASSERT_EQ(DosFindFirst("dir\\*", &dir, FILE_DIRECTORY, buffer, sizeof buffer, &count, FIL_STANDARD), NO_ERROR);
  ASSERT_EQ(count, 7u);
  Names names;
  ULONG offset = 0;
  for (ULONG i = 0; i < count; ++i) {
    FILEFINDBUF3 entry;
    // Copies the entry out, so its fields are read from a proper object rather than through a cast
    // into the byte buffer.
    std::memcpy(&entry, buffer + offset, sizeof entry);
    names.push_back(std::string(entry.achName, entry.cchName));
    if (names.back() == "a.txt") {
      EXPECT_EQ(entry.cbFile, 4u);
    }
    if (names.back() == "sub") {
      EXPECT_EQ(entry.attrFile, static_cast<ULONG>(FILE_DIRECTORY));
    }
    // Each offset counts from its own entry and 0 marks the last one. The others must be multiples
    // of 4 and leave room for the fixed part, the name and its terminating zero: for "a.txt" that
    // is 5 + 1 bytes after the start of achName.
    if (i + 1 == count) {
      EXPECT_EQ(entry.oNextEntryOffset, 0u);
    } else {
      EXPECT_EQ(entry.oNextEntryOffset % 4, 0u);
      EXPECT_GE(entry.oNextEntryOffset, offsetof(FILEFINDBUF3, achName) + entry.cchName + 1);
    }
    offset += entry.oNextEntryOffset;
  }
  EXPECT_EQ(names, (Names{".", "..", "a.txt", "b.TXT", "noext", "ro.txt", "sub"}));
  EXPECT_EQ(DosFindNext(dir, buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(DosFindClose(dir), NO_ERROR);
  EXPECT_EQ(DosFindClose(dir), ERROR_INVALID_HANDLE);
  // The previous call may have changed count, so it is set again to make the closed handle the
  // only thing wrong.
  count = 1;
  EXPECT_EQ(DosFindNext(dir, buffer, sizeof buffer, &count), ERROR_INVALID_HANDLE);
}

TEST_F(Find, SmallBuffersAndTheSystemHandle) {
  // Twenty bytes cannot hold even one entry, so the search fails instead of returning a shortened
  // one.
  unsigned char tiny[20];
  HDIR dir = HDIR_SYSTEM;
  ULONG count = 1;
  EXPECT_EQ(DosFindFirst("dir\\*", &dir, FILE_NORMAL, tiny, sizeof tiny, &count, FIL_STANDARD),
            ERROR_BUFFER_OVERFLOW);
  FILEFINDBUF4 buffer {};
  count = 1;
  ASSERT_EQ(DosFindFirst("dir\\*.txt", &dir, FILE_NORMAL, &buffer, sizeof buffer, &count, FIL_QUERYEASIZE),
            NO_ERROR);
  // The system handle keeps its value, unlike HDIR_CREATE, which asks for a new handle to be
  // stored in its place.
  EXPECT_EQ(dir, static_cast<HDIR>(HDIR_SYSTEM));
  EXPECT_STREQ(buffer.achName, "a.txt");
  EXPECT_EQ(buffer.cbList, 4u);
  // A new search on the system handle starts over.
  count = 1;
  ASSERT_EQ(DosFindFirst("dir\\noext", &dir, FILE_NORMAL, &buffer, sizeof buffer, &count, FIL_QUERYEASIZE),
            NO_ERROR);
  EXPECT_STREQ(buffer.achName, "noext");
  // Only one name fits the new search; ro.txt, still left from the earlier one, must not turn up.
  EXPECT_EQ(DosFindNext(dir, &buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(DosFindClose(dir), NO_ERROR);
  count = 1;
  // Neither a special value nor a handle from an earlier search, so there is nothing to start the
  // search on.
  HDIR unknown = 0x4321;
  EXPECT_EQ(DosFindFirst("dir\\*", &unknown, FILE_NORMAL, &buffer, sizeof buffer, &count, FIL_STANDARD),
            ERROR_INVALID_HANDLE);
  count = 1;
  EXPECT_EQ(DosFindFirst("dir\\*", &dir, FILE_NORMAL, &buffer, sizeof buffer, &count, 3), ERROR_INVALID_LEVEL);
}

TEST(FindRules, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*", "anything.at.all", true}, {"*.*", "README", true},  {"*.*", "..", true},
      {"*.", "README", true},         {"*.", "a.b", false},     {"?", "", true},
      {"a?c", "abc", true},           {"a?c", "ac", false},     {"ab??", "ab", true},
      {"ab?.x", "ab.x", true},        {"*.TXT", "b.txt", true}, {"*.txt", "b.txt.bak", false},
      {"a*b*c", "aXbYc", true},       {"a*b*c", "aXbY", false}, {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os2::dos::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(FindRules, AttributeFilter) {
  struct Case {
    ULONG entry;
    ULONG requested;
    bool qualifies;
  };
  // Read-only and archived entries qualify unasked, whereas each hidden, system or directory bit
  // of an entry must be requested: a system and hidden entry fails when only hidden is asked for.
  // A MUST_HAVE bit works the other way and drops entries that lack the attribute.
  const Case cases[] = {
      {FILE_NORMAL, FILE_NORMAL, true},
      {FILE_READONLY | FILE_ARCHIVED, FILE_NORMAL, true},
      {FILE_HIDDEN, FILE_NORMAL, false},
      {FILE_HIDDEN, FILE_HIDDEN, true},
      {FILE_SYSTEM | FILE_HIDDEN, FILE_HIDDEN, false},
      {FILE_DIRECTORY, FILE_NORMAL, false},
      {FILE_DIRECTORY | FILE_ARCHIVED, FILE_DIRECTORY, true},
      {FILE_NORMAL, FILE_DIRECTORY | MUST_HAVE_DIRECTORY, false},
      {FILE_ARCHIVED, MUST_HAVE_ARCHIVED, true},
      {FILE_NORMAL, MUST_HAVE_ARCHIVED, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os2::dos::AttributesQualify(c.entry, c.requested), c.qualifies) << c.entry << " " << c.requested;
}

}  // namespace
