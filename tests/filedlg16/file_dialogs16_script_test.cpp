// The real kelvor16 run with --script: Save Buffer as through its own Save
// As dialog (900) and Edit > File through its Open dialog (1000).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

std::string Os2Name(const std::string& hostPath) {
  std::string name = "C:" + hostPath;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

TEST(FileDialogs16Script, SaveBufferAsAndEditFileGoThroughTheBuildsOwnDialogs) {
  const std::string folder = MakeTestFolder("kelvor16-dialog-script");
  const std::string disk = folder + "/disk.img";
  int status = 0;
  Capture("cp --sparse=always " + Quoted(Environment("KELVOR_FIXTURES") + "/disk.img") + " " + Quoted(disk), status);
  ASSERT_EQ(status, 0);
  std::ofstream(folder + "/input.bin") << std::string(700, 'K');
  const std::string saved = folder + "/sector0.buf";
  int exitCode = -1;
  const std::string output = RunProgramScript("kelvor16", folder,
                                              "wait 50\n"
                                              "cmd 4225\n"
                                              "answer 900 field 0 " + Os2Name(saved) + " press ~OK\n"
                                              "cmd 4426\n"
                                              "answer 1000 field 0 " + Os2Name(folder + "/input.bin") + " press ~OK\n"
                                              "cmd 4208\n"
                                              "dump\n"
                                              "quit\n",
                                              "--disk " + Quoted("0=" + disk + ",chs=16/255/63"), exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  std::ifstream in(saved, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, ImageSector(disk, 0));
  const auto block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "mode"), "6");
  EXPECT_EQ(Field(block, "title"), "KELVOR - File System Editor - input.bin");
  EXPECT_EQ(Field(block, "row 00").substr(0, 6), "4B 4B ");
  std::filesystem::remove_all(folder);
}

}  // namespace
