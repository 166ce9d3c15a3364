// The real kelvor16 run with --script: Save Buffer as through its own Save
// As dialog (900) and Edit > File through its Open dialog (1000).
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

TEST(FileDialogs16Script, SaveBufferAsAndEditFileGoThroughTheBuildsOwnDialogs) {
  const std::string folder = MakeTestFolder("kelvor16-dialog-script");
  const std::string disk = folder + "/disk.img";
  ASSERT_TRUE(CopyFixture("disk.img", disk));
  std::ofstream(folder + "/input.bin") << std::string(700, 'K');
  const std::string saved = folder + "/sector0.buf";
  int exitCode = -1;
  const std::string output = RunProgramScript("kelvor16", folder,
                                              "wait 50\n"
                                              "cmd 4225\n"
                                              "answer 900 field 0 " +
                                                  Os2Name(saved) +
                                                  " press ~OK\n"
                                                  "cmd 4426\n"
                                                  "answer 1000 field 0 " +
                                                  Os2Name(folder + "/input.bin") +
                                                  " press ~OK\n"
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

// Save Buffer as into a subdirectory through the 900 dialog: the folder
// typed, the subdirectory chosen from the list, then the name. The file lands
// in that subdirectory with the sector's 512 bytes. "B:" without a diskette
// is told on the way and changes nothing.
TEST(FileDialogs16Script, SaveBufferAsIntoASubdirectoryThroughTheSaveAsDialog) {
  const std::string folder = MakeTestFolder("kelvor16-save-as-script");
  const std::string disk = folder + "/disk.img";
  ASSERT_TRUE(CopyFixture("disk.img", disk));
  std::filesystem::create_directories(folder + "/SUB");
  int exitCode = -1;
  // The directory list: [B:], [C:], "..", "SUB".
  const std::string output = RunProgramScript(
      "kelvor16", folder,
      "wait 50\n"
      "cmd 4225\n"
      "answer 900 field 0 " +
          Os2Name(folder) +
          " press ~OK field 0 B: press ~OK select 902 3 press ~OK show"
          " field 0 SECTOR.BUF press ~OK\n"
          "cmd 4426\n"
          "dump\n"
          "quit\n",
      "--disk " + Quoted("0=" + disk + ",chs=16/255/63") + " --drive B=", exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  const std::string saved = folder + "/SUB/SECTOR.BUF";
  ASSERT_TRUE(std::filesystem::exists(saved)) << output;
  EXPECT_EQ(std::filesystem::file_size(saved), 512u);
  std::ifstream in(saved, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, ImageSector(disk, 0));
  EXPECT_FALSE(std::filesystem::exists(folder + "/SECTOR.BUF"));
  // The dialog as it stood in the subdirectory.
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_NE(dialog[0].find("--- dialog 900 \"KELVOR - File System Editor - Save As\""), std::string::npos) << dialog[0];
  bool lineShown = false;
  bool listShown = false;
  for (const std::string& line : dialog) {
    if (line.rfind("904 static ", 0) == 0) lineShown = line.find("\\SUB\"") != std::string::npos;
    if (line.rfind("902 list ", 0) == 0) {
      listShown = line.rfind("902 list \"[B:]\"; \"[C:]\"; \"..\"", 0) == 0 && line.find("SUB") == std::string::npos;
    }
  }
  EXPECT_TRUE(lineShown) << output;
  EXPECT_TRUE(listShown) << output;
  // "B:" was told with 801 (its box dismissed unanswered) and the dialog went on.
  EXPECT_NE(output.find("Drive is not ready.  Insert the correct diskette and close the drive.  Select OK when ready."),
            std::string::npos)
      << output;
  std::filesystem::remove_all(folder);
}

}  // namespace
