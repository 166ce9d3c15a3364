// What a user meets in the first minutes, run through the real kelvor: no
// error box that belongs to an earlier call, and no command for a disk that
// is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

// The dump's box line when the drive check was the only box.
constexpr const char* kDriveCheckOnly =
    "4890 \"An editor for disk sectors and FAT volumes\" \"Use it with care and keep backups of your data\";";

class StaleErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-stale");
    fixtures_ = Environment("KELVOR_FIXTURES");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& script, const std::string& media) {
    return RunKelvorScript(folder_, script, media, exitCode_);
  }
  // A blank disk of `cylinders` cylinders of 16 heads and 63 sectors.
  std::string BlankDisk(unsigned cylinders) {
    const std::string path = folder_ + "/blank.img";
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cylinders) * 16 * 63 * 512);
    return "--disk " + Quoted("0=" + path + ",chs=" + std::to_string(cylinders) + "/16/63");
  }

  std::string folder_;
  std::string fixtures_;
  int exitCode_ = -1;
};

// The stored profile of the first start is read at every later one: the
// options report that follows the drive check shows nothing, whichever
// button answers the drive check and however long after its picture.
TEST_F(StaleErrors, AStartWithAStoredProfileShowsNoBoxHoweverLateTheDriveCheckIsAnswered) {
  const std::string media[] = {
      "--disk " + Quoted("0=" + fixtures_ + "/disk.img,ro"),
      "--drive " + Quoted("A=" + fixtures_ + "/floppy-1440.img,ro") + " --disk " +
          Quoted("0=" + fixtures_ + "/disk.img,ro"),
  };
  for (const std::string& medium : media) {
    std::filesystem::remove(folder_ + "/os2.ini");
    const std::string first = Run("answer 4890 press 4891\nwait 50\ndump\nquit\n", medium);
    ASSERT_TRUE(std::filesystem::exists(folder_ + "/os2.ini")) << first;
    for (const char* button : {"4891", "4892", "4893"}) {
      for (const char* delay : {"", "wait 900 ", "wait 2000 "}) {
        const std::string output =
            Run(std::string("answer 4890 ") + delay + "press " + button + "\nwait 100\ndump\nquit\n", medium);
        const std::string what = medium + " " + delay + button;
        EXPECT_EQ(exitCode_, 0) << what;
        EXPECT_EQ(Field(DumpBlock(output, 0), "boxes"), kDriveCheckOnly) << what << "\n" << output;
        EXPECT_EQ(output.find("unanswered"), std::string::npos) << what << "\n" << output;
      }
    }
  }
}

// Missing cell sizes are used as 8, silently: their failed reads are no
// failure for the options report to show.
TEST_F(StaleErrors, AStoredProfileWithoutCellSizesStartsWithoutABox) {
  const std::string medium = "--disk " + Quoted("0=" + fixtures_ + "/disk.img,ro");
  Run("answer 4890 press 4891\nquit\n", medium);
  const std::string profile = folder_ + "/os2.ini";
  std::ifstream in(profile);
  std::string kept, line;
  while (std::getline(in, line)) {
    if (line.rfind("FONTX", 0) != 0 && line.rfind("FONTY", 0) != 0) kept += line + "\n";
  }
  in.close();
  ASSERT_NE(kept.find("OPTIONS"), std::string::npos) << kept;
  std::ofstream(profile, std::ios::trunc) << kept;
  const std::string output = Run("answer 4890 wait 900 press 4891\nwait 100\ndump\nquit\n", medium);
  EXPECT_EQ(Field(DumpBlock(output, 0), "boxes"), kDriveCheckOnly) << output;
}

// A refused "To cylinder" and a finished analysis: the end of the program
// closes the progress window with nothing to report.
TEST_F(StaleErrors, ARefusedCylinderLeavesNoErrorForTheEndOfTheAnalysis) {
  const std::string medium = BlankDisk(4);
  Run("answer 4890 press 4891\nquit\n", medium);
  const std::string output = Run(
      "answer 4890 press 4891\n"
      "answer 4319 field 1 9 press 1 field 1 3 press 1\n"
      "answer 4753 press 1\n"
      "cmd 4315\n"
      "wait 1500\n"
      "dialog 4330\n"
      "dump\n"
      "quit\n",
      medium);
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> progress = DialogBlock(output, 0);
  ASSERT_FALSE(progress.empty()) << output;
  EXPECT_EQ(ControlLine(progress, 4331), "4331 static \"Disk 0, Track = 3, Head = 15 \"") << output;
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(boxes.find("from 0 to 3"), std::string::npos) << boxes;
  // Every box was answered: the range message by the script, and none came
  // at the end.
  EXPECT_EQ(output.find("unanswered"), std::string::npos) << output;
}

// View > Surface analysis > Disk N for a disk that is not there: refused at
// once, with no report, no range dialog and no worker.
TEST_F(StaleErrors, ASurfaceAnalysisOfADiskThatIsNotThereIsRefusedAtOnce) {
  struct Case {
    std::string media;
    std::vector<const char*> commands;
  };
  const std::string diskette = "--drive " + Quoted("A=" + fixtures_ + "/floppy-1440.img,ro");
  const Case cases[] = {
      {"--disk 0= " + diskette, {"4315", "4316", "4317", "4318"}},
      {"--disk " + Quoted("0=" + fixtures_ + "/disk.img,ro"), {"4316", "4317", "4318"}},
      // Disk 1 alone: disk 0, below the count, is not there either.
      {"--disk " + Quoted("1=" + fixtures_ + "/disk.img,ro"), {"4315", "4317", "4318"}},
  };
  for (const Case& c : cases) {
    std::string script = "answer 4890 press 4891\nanswer 4319 press 2\nwait 50\n";
    for (const char* command : c.commands) script += std::string("cmd ") + command + "\nwait 50\n";
    script += "dump\nquit\n";
    std::filesystem::remove(folder_ + "/os2.ini");
    Run("answer 4890 press 4891\nquit\n", c.media);
    const std::string output = Run(script, c.media);
    const std::vector<std::string> block = DumpBlock(output, 0);
    EXPECT_EQ(Field(block, "boxes"), kDriveCheckOnly) << c.media << "\n" << output;
    EXPECT_EQ(Field(block, "beeps"), "") << c.media;
    EXPECT_EQ(Field(block, "mode"), "0") << c.media;
  }
}

}  // namespace
