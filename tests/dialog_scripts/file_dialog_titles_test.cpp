// The file dialogs are titled with the program title and " - Open" or
// " - Save As", in both programs: the system's file dialog of kelvor and the
// own dialogs of kelvor16 (the real programs, with --script and show).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

TEST(FileDialogTitles, OpenAndSaveAsDialogsAreTitledSoInBothPrograms) {
  struct Program {
    const char* name;
    const char* openAnswer;
    const char* saveAnswer;
  };
  const Program programs[] = {
      {"kelvor", "answer 256 show press Cancel\n", "answer 256 show press Cancel\n"},
      {"kelvor16", "answer 1000 show press ~Cancel\n", "answer 900 show press ~Cancel\n"},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const std::string folder = MakeTestFolder("kelvor-file-titles");
    int exitCode = -1;
    const std::string script = std::string("wait 50\n") + p.openAnswer +
                               "cmd 4208\n"  // Edit > File
                               "cmd 4225\n"  // Edit > Disk > Disk 0, for the buffer commands
                               + p.saveAnswer + "cmd 4426\n"  // File > Save Buffer as
                               + p.saveAnswer + "cmd 4257\n"  // File > Print Buffer > Print to File
                               + p.openAnswer + "cmd 4427\n"  // File > Load Buffer from
                               "quit\n";
    const std::string output = RunProgramScript(
        p.name, folder, script, "--disk " + Quoted("0=" + Environment("KELVOR_FIXTURES") + "/disk.img,ro"),
        exitCode);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(exitCode, 0);
    const std::string titles[] = {" - Open", " - Save As", " - Save As", " - Open"};
    for (int n = 0; n < 4; ++n) {
      const std::vector<std::string> block = DialogBlock(output, n);
      ASSERT_FALSE(block.empty()) << n << "\n" << output;
      const std::size_t quote = block[0].find('"');
      ASSERT_NE(quote, std::string::npos) << block[0];
      EXPECT_EQ(block[0].substr(quote), "\"KELVOR - File System Editor" + titles[n] + "\"") << n;
    }
  }
}

}  // namespace
