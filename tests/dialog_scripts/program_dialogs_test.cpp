// The --script extensions for dialogs, on the program's own dialogs: the
// dialog block, title patterns and steps after a press that leaves the
// dialog open (the Non Dos Format dialog, run by the real program), and the
// driver on the error-mode dialog in this process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "messages/error_mode_dialog.h"
#include "os2/automation/script_driver.h"
#include "os2/automation/window_host.h"
#include "program_support/program_harness.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

class ProgramDialogs : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTestFolder("kelvor-dialogs"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& script) {
    return RunKelvorScript(folder_, "wait 50\n" + script, "", exitCode_);
  }

  std::string folder_;
  int exitCode_ = -1;
};

// The Non Dos Format dialog's block with the three values in its fields.
std::string NonDosBlock(const std::string& heads, const std::string& sectors, const std::string& size) {
  return "--- dialog 4363 \"Non Dos Format\"\n"
         "4367 static \"Force Values for Non-Dos/OS2 media\"\n"
         "4368 static \"Number of heads\"\n"
         "4364 entry \"" + heads + "\"\n"
         "4369 static \"Sectors per track\"\n"
         "4365 entry \"" + sectors + "\"\n"
         "4370 static \"Sector size in bytes\"\n"
         "4366 entry \"" + size + "\"\n"
         "4371 static \"The OS/2 disk device driver may produce DMA error if the sector size is not 512 bytes\"\n"
         "1 button \"~Ok\"\n";
}

// What the run printed before its first dump, without the first-start notice.
// What the script printed before its first dump, without the boxes of every
// start: the drive check and the first-start notice, both left to Escape.
std::string BeforeDump(const std::string& output) {
  std::string head = output.substr(0, output.find("--- dump"));
  // (a run without media also gets the notice that there is nothing to open).
  for (bool again = true; again;) {
    again = false;
    for (const std::string start : {"unanswered 4890\n", "unanswered 0\n"}) {
      if (head.rfind(start, 0) == 0) {
        head.erase(0, start.size());
        again = true;
      }
    }
  }
  return head;
}

TEST_F(ProgramDialogs, ARefusedOkLeavesTheDialogOpenForTheNextSteps) {
  const std::string output = Run(
      "answer 4860 press Continue\n"  // the context help that the option opens first
      "answer \"Non Dos*\" show field 0 2 field 1 18 field 2 3000 press ~Ok show field 2 1024 press ~Ok\n"
      "cmd 4428\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  // The size 3000 is refused with notice 6 (dismissed, unanswered); the
  // dialog stays with the typed values, and 1024 is then taken.
  EXPECT_EQ(BeforeDump(output), NonDosBlock("0", "0", "0") + "unanswered 4756\n" + NonDosBlock("2", "18", "3000"))
      << output;
  const std::string boxes = Field(DumpBlock(output, 0), "boxes");
  EXPECT_NE(boxes.find("4363 \""), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("4756 \""), std::string::npos) << boxes;
}

TEST_F(ProgramDialogs, StepsThatRunOutLeaveTheDialogToEscape) {
  const std::string output = Run("answer 4860 press Continue\nanswer 4363 field 0 9 show\ncmd 4428\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(BeforeDump(output), NonDosBlock("9", "0", "0") + "unanswered 4363\n") << output;
}

TEST_F(ProgramDialogs, ATitleThatDoesNotMatchLeavesTheResponderArmed) {
  const std::string output = Run(
      "answer 4860 press Continue\n"
      "answer \"Non Dos\" press ~Ok\n"  // no '*': the whole title must match
      "answer \"non dos*\" press ~Ok\n"  // case counts
      "cmd 4428\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_NE(BeforeDump(output).find("unanswered 4363\n"), std::string::npos) << output;
}

TEST_F(ProgramDialogs, NoModelessWindowIsOpenInTheEditor) {
  const std::string output = Run("dialog 4363\ndialog \"*\"\nquit\n");
  EXPECT_EQ(BeforeDump(output), "no dialog 4363\nno dialog \"*\"\n");
}

TEST(ErrorModeDialogScript, TheDriverReadsAndAnswersTheErrorModeDialog) {
  ResetEditor();
  using namespace os2::automation;
  struct Case {
    const char* answer;
    unsigned char mode;
  } cases[] = {
      {"answer 4839 show press 4840\n", kErrorModeIgnore},
      {"answer \"*\" press 4841\n", kErrorModeCancel},
      {"answer 4839 show\n", 0},  // the steps run out: Escape (DID_CANCEL) chooses nothing
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    // The long wait keeps the driver from ending the script (and closing the test's frame).
    ASSERT_TRUE(ParseScript(std::string(c.answer) + "wait 600000\n", script, error)) << error;
    std::unique_ptr<ScriptHost> host = MakeWindowHost();
    ScriptDriver driver(std::move(script), *host);
    driver.OnIdle();  // arms the responder, starts the wait
    os2::pm::SetDialogHandler([&](HWND dialog, ULONG id) { driver.OnDialog(dialog, id); });
    os2::pm::SetIdleHandler([&] { driver.OnIdle(); });
    editor.errorMode = 0;
    ::testing::internal::CaptureStdout();
    ErrorModeDialog(editor.frameWindow);
    const std::string out = ::testing::internal::GetCapturedStdout();
    os2::pm::SetIdleHandler(nullptr);
    os2::pm::SetDialogHandler(OnDialog);
    EXPECT_EQ(editor.errorMode, c.mode) << c.answer;
    if (std::string(c.answer).find("show") != std::string::npos) {
      EXPECT_EQ(out.rfind("--- dialog 4839 \"", 0), 0u) << out;
      for (const char* line : {"\n4840 button \"", "\n4841 button \"", "\n4842 button \""}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << " in " << out;
      }
    }
  }
}

}  // namespace
