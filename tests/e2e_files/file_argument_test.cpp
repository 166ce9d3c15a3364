// A file named on the command line, as the desktop entry's %f hands it over:
// the real programs open it at start-up as Edit > File would, keep naming
// the same file when a file dialog has made another folder current, report
// a file that cannot be opened in the window, and refuse a second name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/os2_name.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

class FileArgument : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-file-argument");
    std::filesystem::create_directory(folder_ + "/start");
    std::filesystem::create_directory(folder_ + "/other");
    // The same name in two folders, with other bytes.
    Write(folder_ + "/start/sample.bin", 'S');
    Write(folder_ + "/other/sample.bin", 'O');
    Write(folder_ + "/start/-dash.bin", 'D');
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static void Write(const std::string& path, char fill) { std::ofstream(path) << std::string(700, fill); }

  // Runs the program in folder/start with the script and the words after
  // the options; returns its standard output.
  std::string Run(const std::string& program, const std::string& script, const std::string& words) {
    return Capture("cd " + Quoted(folder_ + "/start") + " && " + ScriptCommand(program, folder_, script, words),
                   exitCode_);
  }

  std::string Stderr() { return RunErrors(folder_); }

  std::string folder_;
  int exitCode_ = -1;
};

// Row 0 of the dump of an element filled with one character.
std::string FilledRow(char fill) {
  std::vector<unsigned char> bytes(512, static_cast<unsigned char>(fill));
  return ExpectedDumpRow(bytes, 0);
}

TEST_F(FileArgument, ARelativeNameOpensAtStartUpAndStaysTheSameFileAfterASaveAs) {
  struct Program {
    const char* name;
    const char* saveAnswer;  // Save Buffer as into the other folder
  };
  const Program programs[] = {
      {"kelvor", "answer 256 field 0 OTHER/saved.buf press OK\n"},
      {"kelvor16", "answer 900 field 0 OTHER/saved.buf press ~OK\n"},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    // A first start: the notice of the missing profile comes before the file.
    std::filesystem::remove(folder_ + "/os2.ini");
    // The other folder by its OS/2 name (C: is /), which both dialogs take.
    const std::string other = Os2Name(folder_ + "/other");
    std::string save = p.saveAnswer;
    save.replace(save.find("OTHER/"), 6, other + "\\");
    const std::string output = Run(p.name,
                                   "answer 4890 press ~H\n"  // the start-up drive check
                                   "dump\n" +
                                       save +
                                       "cmd 4426\n"  // File > Save Buffer as
                                       "cmd 4208\n"  // Edit > File: the argument again
                                       "dump\n"
                                       "quit\n",
                                   "sample.bin");
    EXPECT_EQ(exitCode_, 0) << Stderr();
    const std::vector<std::string> opened = DumpBlock(output, 0);
    EXPECT_EQ(Field(opened, "title"), "KELVOR - File System Editor - sample.bin");
    EXPECT_EQ(Field(opened, "mode"), "6");
    EXPECT_EQ(Field(opened, DumpRowName(0)), FilledRow('S'));
    // No file dialog was shown for the argument.
    EXPECT_EQ(Field(opened, "boxes").find("256 \""), std::string::npos);
    EXPECT_NE(Field(opened, "boxes").find("0 \"KELVOR settings\""), std::string::npos) << Field(opened, "boxes");
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/other/saved.buf"));
    const std::vector<std::string> again = DumpBlock(output, 1);
    EXPECT_EQ(Field(again, DumpRowName(0)), FilledRow('S')) << "the file of the other folder was opened";
    std::filesystem::remove(folder_ + "/other/saved.buf");
  }
}

TEST_F(FileArgument, AFileThatCannotBeOpenedIsReportedAndADashNameFollowsTheDoubleDash) {
  const std::string missing = Run("kelvor", "answer 4890 press ~H\ndump\nquit\n", "missing.bin");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> reported = DumpBlock(missing, 0);
  EXPECT_EQ(Field(reported, "mode"), "0");
  EXPECT_NE(Field(reported, "boxes").find("4753 \"Error !!!\\nKELVOR"), std::string::npos) << missing;

  const std::string dash = Run("kelvor", "answer 4890 press ~H\ndump\nquit\n", "-- -dash.bin");
  EXPECT_EQ(exitCode_, 0) << Stderr();
  EXPECT_EQ(Field(DumpBlock(dash, 0), DumpRowName(0)), FilledRow('D'));
}

TEST_F(FileArgument, ASecondFileIsRefusedWithItsName) {
  for (const char* program : {"kelvor", "kelvor16"}) {
    const std::string output = Run(program, "dump\nquit\n", "sample.bin ../other/sample.bin");
    EXPECT_EQ(exitCode_, 2) << program;
    EXPECT_EQ(output, "") << program;
    EXPECT_NE(Stderr().find("\"../other/sample.bin\" is a second one"), std::string::npos) << Stderr();
  }
}

}  // namespace
