/*
 * Drives the Prf calls against a real profile file and checks both what the calls answer and the
 * exact text they leave on disk. The fixture points the process's options at a file in its own
 * temporary folder, so a test writes through the calls, reads back through Query, and compares the
 * raw text with ReadFile. Later tests change the file behind the calls, inject write faults, fork
 * a second writer, or put a link at the profile path. The last test skips the Prf calls and asks
 * ReadProfile directly whether a kept parse is dropped once the file changes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/prf/profile_file.h"
#include "temporary_folder.h"

namespace {

// Reads in binary so that line ends and NULs compare exactly. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Truncates and rewrites the existing file in place instead of replacing it. The stream closes on
// return, so the text is on disk before the next Prf call.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The directory iterator has no fixed order, so the names are sorted. That puts "os2.ini" before a
// longer name starting with it, which the interrupted-write test relies on when it looks at
// entries[1].
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The profile path and the write fault belong to the process, not to the fixture, so they outlive
// a test. SetUp sets both and TearDown puts both back, so that a fault left on by one test cannot
// fail the next.
class ProfileCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    profile_ = folder_.path() + "/os2.ini";
    os2::config::CurrentOptions().profilePath = profile_;
    os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::None);
  }
  void TearDown() override {
    os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::None);
    os2::config::CurrentOptions().profilePath.clear();
  }

  // Folds a failed query into the text "<absent>", which keeps a missing record apart from an
  // empty one that gives "". A record longer than size also comes back as "<absent>", because a
  // short buffer makes the query return false. Null names pass straight through and ask for a
  // list.
  std::string Query(HINI hini, PCSZ app, PCSZ key, ULONG size = 256) {
    std::vector<char> buffer(size);
    // Goes in as the room in the buffer and comes back as the number of bytes stored there.
    ULONG length = size;
    if (!PrfQueryProfileData(hini, app, key, buffer.data(), &length)) return "<absent>";
    return std::string(buffer.data(), length);
  }

  TemporaryFolder folder_;
  std::string profile_;
};

TEST_F(ProfileCalls, BinaryRecordsRoundTripThroughTheFile) {
  std::string allBytes;
  // All 256 byte values, NUL and line feed included. The record fills Query's default buffer
  // exactly, so it also covers the case where length equals size.
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  ULONG fontX = 8;
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "KELVOR", "FONTX", &fontX, sizeof fontX));
  ASSERT_TRUE(PrfWriteProfileData(HINI_PROFILE, "KELVOR", "ALL", allBytes.data(),
                                  static_cast<ULONG>(allBytes.size())));
  // A length of zero with a non-null pointer stores an empty record. It is the null pointer that
  // means delete.
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Other App", "zero", allBytes.data(), 0));

  // The length 4 is needed because the literal holds NULs and would otherwise end after its first
  // byte. The bytes are a 4-byte ULONG of 8, low byte first.
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTX"), std::string("\x08\x00\x00\x00", 4));
  EXPECT_EQ(Query(HINI_PROFILE, "KELVOR", "ALL"), allBytes);
  EXPECT_EQ(Query(HINI_USERPROFILE, "Other App", "zero"), "");
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTY"), "<absent>");
  EXPECT_EQ(Query(HINI_SYSTEMPROFILE, "KELVOR", "FONTX"), "<absent>");  // not the user's file
  EXPECT_EQ(Query(12345, "KELVOR", "FONTX"), "<absent>");               // not a profile handle

  std::string text = ReadFile(profile_);
  // Both user handles write to the same file, and the keys stand in the order in which they were
  // first written.
  EXPECT_NE(text.find("[KELVOR]\nFONTX=08000000\nALL=000102030405"), std::string::npos) << text;
  EXPECT_NE(text.find("F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF\n"), std::string::npos);
  EXPECT_NE(text.find("[Other%20App]\nzero=\n"), std::string::npos);

  ULONG size = 0;
  ASSERT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "KELVOR", "ALL", &size));
  EXPECT_EQ(size, 256u);
  EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "KELVOR", "missing", &size));
}

TEST_F(ProfileCalls, ReservedBytesOfTheOptionsRecordSurviveReadModifyWrite) {
  // Another version of the program wrote non-zero reserved bytes 2 and 9-13.
  const std::array<unsigned char, 14> stored = {0, 0, 0xA5, 1, 0, 1, 4, 'm', 0, 0x11, 0x22, 0x33, 0x44, 0x55};
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "KELVOR", "OPTIONS",
                                  const_cast<unsigned char*>(stored.data()), 14));
  std::array<unsigned char, 14> options{};
  ULONG length = sizeof options;
  ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "KELVOR", "OPTIONS", options.data(), &length));
  ASSERT_EQ(length, 14u);
  // Only bytes 0 and 8 change. The others go back as they were read, so byte 2 must still be A5
  // and bytes 9 to 13 must still be 11 to 55.
  options[0] = 1;  // "2nd Buffer" now checked
  options[8] = 1;  // "EBCDIC" now checked
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "KELVOR", "OPTIONS", options.data(), 14));

  std::array<unsigned char, 14> reread{};
  length = sizeof reread;
  ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "KELVOR", "OPTIONS", reread.data(), &length));
  const std::array<unsigned char, 14> expected = {1, 0, 0xA5, 1, 0, 1, 4, 'm', 1, 0x11, 0x22, 0x33, 0x44, 0x55};
  EXPECT_EQ(reread, expected);
  EXPECT_NE(ReadFile(profile_).find("OPTIONS=0100A5010001046D011122334455\n"), std::string::npos);
}

TEST_F(ProfileCalls, ShortBufferGetsWhatFitsAndFalse) {
  // Six bytes without a NUL. A buffer of four gets "abcd" with no terminator, which is why the
  // check below builds its string with an explicit length.
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k", const_cast<char*>("abcdef"), 6));
  char buffer[4] = {};
  ULONG length = 4;
  EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buffer, &length));
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  // Without a length the call cannot know the room in the buffer, so it fails instead of guessing.
  EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buffer, nullptr));
}

TEST_F(ProfileCalls, StringsAreStoredWithTheirNul) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "Name", "value"));
  EXPECT_EQ(Query(HINI_USERPROFILE, "App", "Name"), std::string("value\0", 6));
  EXPECT_NE(ReadFile(profile_).find("Name=76616C756500\n"), std::string::npos);

  char buffer[81];
  // The count includes the terminating NUL: "value" gives 6. With room for 4 the text is cut to
  // "val" plus its NUL and the count is 4, unlike the data query, which fails on a short buffer.
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "App", "Name", nullptr, buffer, sizeof buffer), 6u);
  EXPECT_STREQ(buffer, "value");
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "App", "Name", nullptr, buffer, 4), 4u);
  EXPECT_STREQ(buffer, "val");
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "App", "None", "dflt", buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "dflt");
  // A null default with no record gives a count of 0, while the default "dflt" above counts as 5
  // with its NUL.
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "App", "None", nullptr, buffer, sizeof buffer), 0u);

  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "Number", "-42"));
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "App", "Number", 7), -42);
  // The default of 7 stands in only for a record that is absent. A record that is there but holds
  // no number, such as "value", reads as 0.
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "App", "Name", 7), 0);
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "App", "None", 7), 7);
}

TEST_F(ProfileCalls, DeletingKeysAndApplications) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "one", "1"));
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "two", "2"));
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "Keep", "k", "3"));
  // A null key lists the keys, and a null application lists the applications. Each name ends in a
  // NUL and one more NUL closes the list: 3+1+3+1+1 makes 9 bytes here, and 3+1+4+1+1 makes 10 for
  // the applications.
  EXPECT_EQ(Query(HINI_USERPROFILE, "App", nullptr), std::string("one\0two\0\0", 9));
  EXPECT_EQ(Query(HINI_USERPROFILE, nullptr, nullptr), std::string("App\0Keep\0\0", 10));

  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "one", nullptr));
  EXPECT_EQ(Query(HINI_USERPROFILE, "App", "one"), "<absent>");
  // Deleting a key that is already gone is a failure, not a silent success.
  EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "App", "one", nullptr, 0));
  // A null key deletes the whole application. Its header line goes too, as the file text below
  // shows.
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "App", nullptr, nullptr, 0));
  EXPECT_EQ(Query(HINI_USERPROFILE, "App", "two"), "<absent>");
  EXPECT_EQ(ReadFile(profile_), "[Keep]\nk=3300\n");
}

TEST_F(ProfileCalls, RefusedWrites) {
  struct Case {
    HINI hini;
    PCSZ app;
    PCSZ key;
  } cases[] = {
      {HINI_SYSTEMPROFILE, "App", "k"},  // the system profile holds only the spooler's keys
      {HINI_PROFILE, "PM_SPOOLER", "PRINTER"},
      {HINI_USERPROFILE, "PM_SPOOLER_PRINTER", "LPT1Q"},
      {HINI_USERPROFILE, nullptr, "k"},
      {HINI_USERPROFILE, "", "k"},
      {HINI_USERPROFILE, "App", ""},
      {77, "App", "k"},
  };
  for (const Case& c : cases) {
    // A null char pointer must not be streamed, so the message prints the word instead.
    EXPECT_FALSE(PrfWriteProfileString(c.hini, c.app, c.key, "x")) << (c.app ? c.app : "null");
  }
  // 0x10000 is 65536 bytes, one more than a 16-bit length can express, and the write is refused.
  std::vector<char> huge(0x10000);
  EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "App", "big", huge.data(), 0x10000));
  // Accepts either no file or an empty one: a refused write may not leave a record behind.
  EXPECT_FALSE(std::filesystem::exists(profile_) && !ReadFile(profile_).empty());
}

TEST_F(ProfileCalls, AChangeByAnotherProcessIsSeenAtOnce) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "a"));
  // "a" was stored as 6100, so this text has the same size as the one it replaces. File size alone
  // would not reveal the change.
  WriteFile(profile_, "[KELVOR]\nk=6200\n");  // as the other program would leave it
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "k"), std::string("b\0", 2));
  // The write has to start from the file as it is now. Starting from what this process last wrote
  // would bring back k=6100.
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "j", "c"));
  EXPECT_EQ(ReadFile(profile_), "[KELVOR]\nk=6200\nj=6300\n");
}

TEST_F(ProfileCalls, DamagedProfileNeverStopsQueriesOrWrites) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL; a plain literal would stop there. Of these lines only
  // FONTY after the closed [KELVOR] header is a usable record for that application.
  std::string damaged = "[KELVOR\nFONTX=zz\n[KELVOR]\nFONTY=0800\n\x00\xFF=\n[]\n=\n[[]]]\n"s;
  damaged += std::string(3000, '[');
  damaged += "\nFONTZ=123\n";
  WriteFile(profile_, damaged);
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTY"), std::string("\x08\x00", 2));
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTX"), "<absent>");
  // The key has only a damaged line so far, so the write must add a good record without disturbing
  // FONTY.
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "FONTX", "ok"));
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTX"), std::string("ok\0", 3));
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTY"), std::string("\x08\x00", 2));
}

TEST_F(ProfileCalls, MissingFoldersAreCreatedOnTheFirstWrite) {
  // With no configured path, ProfilePath falls back to a folder below XDG_CONFIG_HOME. Neither
  // that folder nor its parent exists yet.
  os2::config::CurrentOptions().profilePath.clear();
  std::string config = folder_.path() + "/config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(os2::prf::ProfilePath(), config + "/kelvor/os2.ini");
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "FONTX"), "<absent>");
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "FONTX", "x"));
  EXPECT_EQ(ReadFile(config + "/kelvor/os2.ini"), "[KELVOR]\nFONTX=7800\n");
  // The environment belongs to the process and would otherwise steer later tests.
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ProfileCalls, AnInterruptedWriteLeavesTheOldProfile) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "old"));
  const std::string before = ReadFile(profile_);

  // The process "dies" after writing the temporary file, before the rename.
  os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::StopBeforeRename);
  EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "new"));
  EXPECT_EQ(ReadFile(profile_), before);
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "k"), std::string("old\0", 4));
  std::vector<std::string> entries = FolderEntries(folder_.path());
  ASSERT_EQ(entries.size(), 2u);  // the profile and the abandoned temporary
  // rfind from position 0 matches a prefix only, since the rest of the temporary name is not
  // fixed.
  EXPECT_EQ(entries[1].rfind("os2.ini.tmp.", 0), 0u) << entries[1];

  // The rename itself fails: the temporary is removed, the old profile stays.
  os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::RenameFails);
  EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "new"));
  EXPECT_EQ(ReadFile(profile_), before);
  EXPECT_EQ(FolderEntries(folder_.path()), (std::vector<std::string>{"os2.ini"}));  // stale one cleaned

  // The next write works and leaves nothing behind.
  os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::None);
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "new"));
  EXPECT_EQ(Query(HINI_USERPROFILE, "KELVOR", "k"), std::string("new\0", 4));
  EXPECT_EQ(FolderEntries(folder_.path()), (std::vector<std::string>{"os2.ini"}));
}

TEST_F(ProfileCalls, TwoProcessesWritingAtOnceLoseNoRecord) {
  constexpr int kWrites = 40;
  // Every write reads the whole profile, changes one record and replaces the file. If two
  // processes did this without excluding each other, the later one would put back a profile
  // lacking the other's record.
  auto writeMany = [](const char* prefix) {
    for (int i = 0; i < kWrites; ++i) {
      std::string key = std::string(prefix) + std::to_string(i);
      if (!PrfWriteProfileString(HINI_USERPROFILE, "Shared", key.c_str(), prefix)) return false;
    }
    return true;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit so that it does not go on into the parent's checks or run the
  // exit handlers inherited from it.
  if (child == 0) _exit(writeMany("child") ? 0 : 1);
  EXPECT_TRUE(writeMany("parent"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status has meaning only if the child ended by itself and not by a signal, so this is
  // checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* prefix : {"child", "parent"}) {
    for (int i = 0; i < kWrites; ++i) {
      std::string key = std::string(prefix) + std::to_string(i);
      EXPECT_EQ(Query(HINI_USERPROFILE, "Shared", key.c_str()), std::string(prefix) + '\0') << key;
    }
  }
  // Neither temporary files nor anything used to keep the writers apart may stay in the profile's
  // folder.
  EXPECT_EQ(FolderEntries(folder_.path()), (std::vector<std::string>{"os2.ini"}));
}

TEST_F(ProfileCalls, TheFileKeepsItsPermissions) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "a"));
  // The second write replaces the file with a new one, so the mode has to be carried over from the
  // old. The mask below drops the file type bits from st_mode.
  ASSERT_EQ(chmod(profile_.c_str(), 0640), 0);
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "k", "b"));
  struct stat info {};
  ASSERT_EQ(stat(profile_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ProfileCalls, AProfileReachedThroughALinkIsReplacedWhereItPoints) {
  std::string real = folder_.path() + "/real.ini";
  WriteFile(real, "[A]\nk=01\n");
  std::string link = folder_.path() + "/link.ini";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  os2::config::CurrentOptions().profilePath = link;
  // A rename onto the link's own name would replace the link with a plain file and leave real.ini
  // stale. The write must therefore go to the link's target.
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "j", const_cast<char*>("\x02"), 1));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[A]\nk=01\nj=02\n");
}

}  // namespace

namespace {

// The parsed profile is kept between queries; a file changed in any way since
// (rewritten in place with the same size, or replaced) is read again.
TEST(ProfileReads, AChangedFileIsParsedAgainEvenAtTheSameSize) {
  TemporaryFolder folder;
  const std::string profile = folder.path() + "/os2.ini";
  WriteFile(profile, "[KELVOR]\nOPTIONS=41\n");
  ASSERT_NE(os2::prf::ReadProfile(profile).Find("KELVOR", "OPTIONS"), nullptr);
  EXPECT_EQ(*os2::prf::ReadProfile(profile).Find("KELVOR", "OPTIONS"), "A");
  for (char value : {'B', 'C', 'D'}) {
    // In place, same size, at once.
    std::fstream out(profile, std::ios::binary | std::ios::in | std::ios::out);
    // "[KELVOR]\n" takes 9 bytes and "OPTIONS=" takes 8, so offset 17 is the first hex digit. The
    // cast to int below makes 'B' go out as the two characters 42, exactly over the old digits.
    out.seekp(17);
    out << std::hex << static_cast<int>(value);
    // Closing flushes the digits to the file; without it the next read could still find the old
    // ones.
    out.close();
    ASSERT_NE(os2::prf::ReadProfile(profile).Find("KELVOR", "OPTIONS"), nullptr);
    EXPECT_EQ(*os2::prf::ReadProfile(profile).Find("KELVOR", "OPTIONS"), std::string(1, value));
  }
  const std::string replacement = folder.path() + "/new.ini";
  WriteFile(replacement, "[KELVOR]\nOPTIONS=5A\n");
  std::filesystem::rename(replacement, profile);
  EXPECT_EQ(*os2::prf::ReadProfile(profile).Find("KELVOR", "OPTIONS"), "Z");
  std::filesystem::remove(profile);
  // A removed file reads as a profile without records, even though an earlier parse of it was
  // kept.
  EXPECT_EQ(os2::prf::ReadProfile(profile).Find("KELVOR", "OPTIONS"), nullptr);
}

}  // namespace
