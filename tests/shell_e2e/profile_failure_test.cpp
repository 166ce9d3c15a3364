// A profile that cannot be written is reported when the options are saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

// Runs a short script with the profile at `profile` and answers the boxes it saw.
std::string BoxesWithProfile(const std::string& folder, const std::string& profile, int& exitCode) {
  const std::string disk = Environment("KELVOR_FIXTURES") + "/disk.img";
  const std::string output =
      RunKelvorScript(folder, "wait 50\ndump\nquit\n",
                      "--disk " + Quoted("0=" + disk + ",ro") + " --profile " + Quoted(profile), exitCode);
  return Field(DumpBlock(output, 0), "boxes");
}

TEST(ProfileFailure, AnUnwritableProfileIsReportedAtTheOptionsWrite) {
  const std::string folder = MakeTestFolder("kelvor-profile");
  std::filesystem::create_directories(folder + "/folder.ini");
  std::ofstream(folder + "/plain") << "x";
  struct Case {
    const char* what;
    std::string profile;
  } cases[] = {
      {"a folder", folder + "/folder.ini"},
      {"below a plain file", folder + "/plain/os2.ini"},
  };
  for (const Case& c : cases) {
    int exitCode = -1;
    const std::string boxes = BoxesWithProfile(folder, c.profile, exitCode);
    EXPECT_EQ(exitCode, 0) << c.what;
    // The window error of the options write, with PMERR_INI_WRITE_FAIL (0x1306).
    EXPECT_NE(boxes.find("KELVOR-B13156"), std::string::npos) << c.what << ": " << boxes;
    EXPECT_NE(boxes.find("n\xC2\xB0 4870"), std::string::npos) << c.what << ": " << boxes;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
