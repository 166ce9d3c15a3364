// One version everywhere: what --version prints is what the About box and
// the start-up dialog show, in both programs (the real programs, with
// --script and the show step).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

// The text of the static of a dialog block that starts with "Version ", or
// "" when there is none.
std::string VersionStatic(const std::vector<std::string>& block) {
  for (const std::string& line : block) {
    const std::size_t at = line.find(" static \"Version ");
    if (at != std::string::npos) return line.substr(at + 9, line.size() - at - 10);
  }
  return "";
}

TEST(Version, VersionOptionAboutBoxAndStartUpDialogTellTheSameNumber) {
  for (const std::string program : {"kelvor", "kelvor16"}) {
    SCOPED_TRACE(program);
    int status = -1;
    const std::string printed =
        Capture(Quoted(Environment("KELVOR_BINARY_DIR") + "/" + program) + " --version", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, program + " 1.09\n");

    const std::string folder = MakeTestFolder("kelvor-version");
    int exitCode = -1;
    const std::string output = RunProgramScript(program, folder,
                                                "answer 4890 show press ~H\n"
                                                "answer 4861 show press ~Ok\n"
                                                "cmd 4407\n"  // Help > About...
                                                "quit\n",
                                                "", exitCode);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> startUp = DialogBlock(output, 0);
    const std::vector<std::string> about = DialogBlock(output, 1);
    ASSERT_FALSE(startUp.empty()) << output;
    ASSERT_FALSE(about.empty()) << output;
    EXPECT_EQ(startUp[0].rfind("--- dialog 4890 ", 0), 0u) << startUp[0];
    EXPECT_EQ(about[0], "--- dialog 4861 \"About KELVOR\"");
    EXPECT_EQ(VersionStatic(startUp), "Version 1.09");
    EXPECT_EQ(VersionStatic(about), "Version 1.09");
  }
}

}  // namespace
