// Exit while the surface analysis's worker reads: the shutdown stops the
// worker and waits for it before it frees what the worker uses. Both programs
// run the same script several times, since a worker left running crashes the
// end only when it is caught inside a track read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

constexpr int kRuns = 5;
// A program that does not end is ended after this, and the run fails.
constexpr int kLongestRunSeconds = 120;

class ExitDuringAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-exit-analysis");
    // 4 GiB, sparse: a worker that is not stopped reads for minutes.
    image_ = folder_ + "/large.img";
    std::ofstream(image_, std::ios::binary).close();
    std::filesystem::resize_file(image_, 4ull << 30);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Exit (answered Yes) while the worker reads, several times over.
  void ExitWhileReading(const char* program) {
    const std::string script =
        "answer 4319 press 1\n"
        "cmd 4315\n"
        "wait for text 4330 4331 \"Disk 0, Track = *\" within 30000\n"
        "dialog 4330\n"
        "quit\n";
    for (int run = 1; run <= kRuns; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      int exitCode = -1;
      const std::string output = RunProgramScriptWithin(kLongestRunSeconds, program, folder_, script,
                                                        "--disk " + Quoted("0=" + image_), exitCode);
      const std::string errors = RunErrors(folder_);
      // The worker was reading when Exit came.
      const std::vector<std::string> dialog = DialogBlock(output, 0);
      ASSERT_FALSE(dialog.empty()) << output;
      EXPECT_EQ(ControlLine(dialog, 4331).rfind("4331 static \"Disk 0, Track = ", 0), 0u) << ControlLine(dialog, 4331);
      EXPECT_EQ(exitCode, 0) << errors;
      for (const char* sign : {"Sanitizer", "corrupted", "Segmentation", "double free"}) {
        EXPECT_EQ(errors.find(sign), std::string::npos) << errors;
      }
    }
  }

  std::string folder_;
  std::string image_;
};

TEST_F(ExitDuringAnalysis, KelvorEndsWithStatusZeroInEveryRun) { ExitWhileReading("kelvor"); }

TEST_F(ExitDuringAnalysis, Kelvor16EndsWithStatusZeroInEveryRun) { ExitWhileReading("kelvor16"); }

TEST_F(ExitDuringAnalysis, AnExitRefusedAtTheUnsavedChangesStillStopsTheAnalysis) {
  // The quit ends the progress window; "No" to the unsaved changes keeps the
  // program. The analysis, which no window could stop any more, has stopped:
  // a new one may start (its range dialog opens instead of a refusing beep).
  const std::string script =
      "answer 4319 press 1\n"
      "cmd 4225\n"
      "click 0 0\n"
      "type A\n"
      "cmd 4315\n"
      "wait for text 4330 4331 \"Disk 0, Track = *\" within 30000\n"
      "answer 4763 press 6\n"
      "answer 4763 press 7\n"
      "cmd 4200\n"
      "wait for idle within 60000\n"
      "dump\n"
      "answer 4319 press 2\n"
      "cmd 4315\n"
      "wait for idle within 30000\n"
      "dump\n"
      "quit\n";
  int exitCode = -1;
  const std::string output =
      RunProgramScriptWithin(kLongestRunSeconds, "kelvor", folder_, script, "--disk " + Quoted("0=" + image_), exitCode);
  EXPECT_EQ(exitCode, 0) << RunErrors(folder_);
  const std::string refused = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(refused.find("4330 "), std::string::npos) << refused;
  EXPECT_NE(refused.find("Unsaved changes"), std::string::npos) << refused;
  const std::vector<std::string> next = DumpBlock(output, 1);
  EXPECT_EQ(Field(next, "beeps"), "");
  EXPECT_NE(Field(next, "boxes").find("4319 "), std::string::npos) << Field(next, "boxes");
}

}  // namespace
