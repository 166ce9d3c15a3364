// Every failing profile call leaves its error for WinGetLastError.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/prf/profile_file.h"
#include "temporary_folder.h"

namespace {

// Points the profile at a temporary folder and clears any error left from before. Reading the last
// error also resets it, so each check has to read it exactly once after the call it is about.
class ProfileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    UseProfile(folder_.path() + "/os2.ini");
    WinGetLastError(0);  // start clean
  }
  void TearDown() override {
    os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::None);
    os2::config::CurrentOptions().profilePath.clear();
  }
  void UseProfile(const std::string& path) { os2::config::CurrentOptions().profilePath = path; }
  // Consumes the error: a second call straight after gives 0. A test that needs both code and
  // severity must keep the ERRORID and take it apart, as the folder test does.
  static USHORT LastError() { return ERRORIDERROR(WinGetLastError(0)); }
  static USHORT LastSeverity(ERRORID error) { return ERRORIDSEV(error); }

  TemporaryFolder folder_;
};

TEST_F(ProfileErrors, AProfileThatIsAFolderIsAFailedWrite) {
  // A folder already stands where the file should go, so the write cannot put a file in its place.
  std::filesystem::create_directories(folder_.path() + "/os2.ini");
  unsigned char record[14] = {};
  EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "KELVOR", "OPTIONS", record, sizeof record));
  const ERRORID error = WinGetLastError(0);
  EXPECT_EQ(ERRORIDERROR(error), PMERR_INI_WRITE_FAIL);
  EXPECT_EQ(LastSeverity(error), SEVERITY_ERROR);
  EXPECT_EQ(WinGetLastError(0), 0u) << "the error is answered once";
}

TEST_F(ProfileErrors, AProfileBelowAFileCannotBeWritten) {
  // The temporary stream closes at the end of the statement, leaving a regular file named plain.
  // No folder can be made below a file, so creating the missing parents has to fail.
  std::ofstream(folder_.path() + "/plain") << "x";
  UseProfile(folder_.path() + "/plain/os2.ini");
  EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "FONTX", "8"));
  EXPECT_EQ(LastError(), PMERR_INI_WRITE_FAIL);
}

TEST_F(ProfileErrors, AFailedReplacementIsAFailedWrite) {
  // TearDown switches the fault off again, even when a check here fails.
  os2::prf::SetWriteFaultForTesting(os2::prf::WriteFault::RenameFails);
  EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "KELVOR", "FONTX", "8"));
  EXPECT_EQ(LastError(), PMERR_INI_WRITE_FAIL);
}

TEST_F(ProfileErrors, EachRefusalHasItsError) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "k", "value"));
  // A successful write leaves no error, so whatever the first case finds was set by its own call.
  ASSERT_EQ(WinGetLastError(0), 0u);
  // Four bytes, too few for "value" with its NUL, though the short buffer case cuts the room
  // further to 2.
  char buffer[4];
  ULONG length = sizeof buffer;
  ULONG size = 0;
  // The calls are held as functions so that each runs in the loop below, directly before its error
  // is read. Those using length set it again first, since a query may overwrite it. Records that
  // are not there give PMERR_NOT_IN_IDX; refused arguments, including a buffer that is too short,
  // give PMERR_INVALID_PARM.
  struct Case {
    const char* what;
    std::function<bool()> call;
    USHORT error;
  } cases[] = {
      {"missing record", [&] { length = sizeof buffer; return PrfQueryProfileData(HINI_USERPROFILE, "App", "none", buffer, &length) != 0; }, PMERR_NOT_IN_IDX},
      {"missing size", [&] { return PrfQueryProfileSize(HINI_USERPROFILE, "Nope", "k", &size) != 0; }, PMERR_NOT_IN_IDX},
      {"short buffer", [&] { length = 2; return PrfQueryProfileData(HINI_USERPROFILE, "App", "k", buffer, &length) != 0; }, PMERR_INVALID_PARM},
      {"no length", [&] { return PrfQueryProfileData(HINI_USERPROFILE, "App", "k", buffer, nullptr) != 0; }, PMERR_INVALID_PARM},
      {"bad handle", [&] { return PrfQueryProfileSize(77, "App", "k", &size) != 0; }, PMERR_INVALID_PARM},
      {"empty key", [&] { return PrfWriteProfileString(HINI_USERPROFILE, "App", "", "x") != 0; }, PMERR_INVALID_PARM},
      {"system profile", [&] { return PrfWriteProfileString(HINI_SYSTEMPROFILE, "App", "k", "x") != 0; }, PMERR_INVALID_PARM},
      {"delete missing", [&] { return PrfWriteProfileData(HINI_USERPROFILE, "App", "none", nullptr, 0) != 0; }, PMERR_NOT_IN_IDX},
      {"string without default", [&] { return PrfQueryProfileString(HINI_USERPROFILE, "App", "none", nullptr, buffer, sizeof buffer) != 0; }, PMERR_NOT_IN_IDX},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(LastError(), c.error) << c.what;
  }
}

TEST_F(ProfileErrors, SuccessLeavesNoError) {
  EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "k", "value"));
  char buffer[16];
  ULONG length = sizeof buffer;
  EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "App", "k", buffer, &length));
  // Answering with the default counts as success: 5 is "dflt" with its NUL, and no error is left.
  // With a null default the same lookup is an error, as the table above shows.
  EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", "none", "dflt", buffer, sizeof buffer), 5u);
  EXPECT_EQ(WinGetLastError(0), 0u);
}

}  // namespace
