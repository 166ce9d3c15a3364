// The demo PM program run under --script, as the program's end-to-end tests
// run it: offscreen, with the dump read from its standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; it hands the test's own environment to the
// child.
extern char** environ;

namespace {

// The exit code stays -1 when the program could not be started.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so folder_ then holds
    // the real name.
    folder_ = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/kelvor-auto-XXXXXX";
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  // Writes the script, starts the demo program on it, waits for its end and collects both output
  // streams. The call blocks until the program exits.
  ProgramRun RunScript(const std::string& script) {
    const std::string scriptPath = folder_ + "/test.script";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(scriptPath, std::ios::binary) << script;
    const std::string outPath = folder_ + "/out.txt", errPath = folder_ + "/err.txt";
    // The profile lies in the test's own folder, so settings from one test cannot reach another.
    const std::string profile = folder_ + "/os2.ini";
    std::vector<std::string> words = {KVR_AUTOMATION_DEMO_PROGRAM, "--script", scriptPath, "--profile", profile};
    std::vector<char*> argv;
    // argv points into words, which must not change from here on; the list has to end in a null
    // pointer.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files and not to pipes, so the child cannot block on a full pipe while the
    // test waits for it.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ProgramRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // A program ended by a signal gives 128 plus its number, as in a shell: signal 11 becomes
      // 139, which no test takes for the expected exit code.
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
  }

  std::string folder_;
};

// Pads the text to the 76 cells of a row: "clicked 3 10" has 12 characters and gets 64 blanks. The
// text must not be longer than 76, since the subtraction is unsigned.
std::string Row(int number, const std::string& text) {
  return "row " + std::string(number < 10 ? "0" : "") + std::to_string(number) + ": " + text +
         std::string(76 - text.size(), ' ') + "\n";
}

TEST_F(EndToEnd, ScriptDrivesThePmProgram) {
  ProgramRun run = RunScript(
      "# the demo program's dialog, its message box, typing, a key, a click\n"
      "answer 100 field 0 \"Ann Lee\" check ~Loud select 2 press OK\n"
      "cmd 10\n"
      "cmd 11\n"
      "answer 0 press Yes\n"
      "cmd 11\n"
      "type Hi\n"
      "key x\n"
      "click 3 10\n"
      "wait 50\n"
      "dump\n"
      "quit\n");
  // The first "cmd 11" finds no armed answer, so its box is reported as unanswered; the second is
  // answered Yes, which gives mode 6. Three commands ran, and three typed characters moved the
  // cursor from column 5 to 8.
  std::string expected = "unanswered 0\n"
                         "--- dump\n"
                         "title: Hello Ann Lee! two\n"
                         "status: Commands: 3\n"
                         "mode: 6\n"
                         "cursor: 2 8\n";
  expected += Row(0, "Automation demo");
  expected += Row(1, "clicked 3 10");
  expected += Row(2, "     Hix");
  for (int row = 3; row < 32; ++row) expected += Row(row, "");
  // Boxes are listed in the order they appeared, the unanswered one too. For the dialog, the two
  // texts are those of its controls 101 and 102.
  expected += "beeps: 440/30\n"
              "boxes: 100 \"Who is there?\" \"Say \\\"hello\\\"\\nnicely\"; "
              "0 \"Demo box\" \"Line one\\nsays \\\"hi\\\"\"; 0 \"Demo box\" \"Line one\\nsays \\\"hi\\\"\";\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err.find("script line"), std::string::npos) << run.err;  // Qt may add notes of its own
  EXPECT_EQ(run.exitCode, 3);  // the program's own exit code
}

TEST_F(EndToEnd, AScriptWithoutQuitEndsTheProgramAsQuitDoes) {
  ProgramRun run = RunScript("cmd 11\n");
  // Closing still asks "Quit now?", but that box is not reported as unanswered.
  EXPECT_EQ(run.out, "unanswered 0\n");  // the program's box; the quit question is answered Yes
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, DialogBlocksAndStepsAfterAPressThatLeavesTheDialogOpen) {
  ProgramRun run = RunScript(
      "answer \"Greet*\" field 0 Bo show press ~More show check ~Loud select 4 press OK\n"
      "cmd 10\n"
      "wait 20\n"
      "dump\n"
      "quit\n");
  const std::string before =
      "--- dialog 100 \"Greeting\"\n"
      "101 static \"Who is there?\"\n"
      "102 static \"Say \\\"hello\\\"\\nnicely\"\n"
      "103 static \"Name:\"\n"
      "104 entry \"Bo\"\n"
      "105 check \"~Loud\"\n"
      "106 list \"zero\"; \"one\"; \"two\"; \"three\";\n"
      "1 button \"~OK\"\n"
      "2 button \"Cancel\"\n"
      "107 button \"~More\"\n";
  const std::string after =
      "--- dialog 100 \"Greeting\"\n"
      "101 static \"Who else?\"\n"
      "102 static \"Say \\\"hello\\\"\\nnicely\"\n"
      "103 static \"Name:\"\n"
      "104 entry \"Bo\"\n"
      "105 check \"~Loud\"\n"
      "106 list \"zero\"; \"one\"; \"two\"; \"three\"; \"more\";\n"
      "1 button \"~OK\"\n"
      "2 button \"Cancel\"\n"
      "107 button \"~More\"\n";
  // The two shows come before the dump and must differ in just the heading text and the added list
  // line. Loud is checked after both, so neither shows it as checked.
  EXPECT_EQ(run.out.substr(0, run.out.find("--- dump")), before + after);
  EXPECT_NE(run.out.find("title: Hello Bo! more\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("unanswered"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("script line"), std::string::npos) << run.err;
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, StepsThatRunOutWithTheDialogOpenEndInEscape) {
  ProgramRun run = RunScript("answer 100 check ~Loud show\ncmd 10\ndump\nquit\n");
  EXPECT_EQ(run.out.rfind("--- dialog 100 \"Greeting\"\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("105 check \"~Loud\" checked\n"), std::string::npos) << run.out;
  // Running out of steps counts as unanswered, and since OK was not pressed the title is
  // unchanged.
  EXPECT_NE(run.out.find("unanswered 100\n--- dump\ntitle: Automation demo\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, AModelessDesktopWindowIsReadAndDrivenButNeverDismissed) {
  ProgramRun run = RunScript(
      "dialog 110\n"
      "cmd 13\n"
      "wait 20\n"
      "dialog \"Progress of*\"\n"
      "in 110 press ~Step press ~Step show\n"
      "in \"Nothing*\" press ~Step\n"
      "dump\n"
      "dialog 110\n"
      "quit\n");
  const std::string block =
      "--- dialog 110 \"Progress of the demo\"\n"
      "111 static \"Step %\"\n"
      "112 button \"~Step\"\n";
  // Puts the expected step number in place of the percent sign, working on a copy so that block
  // can be used again.
  auto with = [&](char step) {
    std::string text = block;
    text[text.find('%')] = step;
    return text;
  };
  const std::string dump = run.out.substr(run.out.find("--- dump"));
  // The first query comes before the window is opened. The next finds step 0, and two presses then
  // lead to step 2.
  EXPECT_EQ(run.out.substr(0, run.out.find("--- dump")), "no dialog 110\n" + with('0') + with('2'));
  EXPECT_NE(dump.find("\nboxes: 110 \"Step 0\" \"\";\n"), std::string::npos) << dump;  // seen once, not dismissed
  // The dump's own marker has no line break before it, so this search finds the block that follows
  // the dump. It still shows step 2, so the window outlived the dump.
  EXPECT_EQ(dump.substr(dump.find("\n---")), "\n" + with('2'));
  EXPECT_EQ(run.out.find("unanswered"), std::string::npos) << run.out;
  // A window that is not found is reported with its script line, but the run goes on to the dump
  // and the normal exit code.
  EXPECT_NE(run.err.find("script line 6: in \"Nothing*\": no such window is open\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, QuitEndsTheProgramWhateverResponderIsArmed) {
  // The armed No is for the quit question itself; it would keep the program running.
  ProgramRun run = RunScript("answer 0 press No\nquit\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, ADialogWithoutResponderIsDismissedWithEscape) {
  ProgramRun run = RunScript("cmd 10\ndump\nquit\n");
  EXPECT_EQ(run.out.rfind("unanswered 100\n--- dump\ntitle: Automation demo\n", 0), 0u) << run.out;
  // The greeting's beep belongs to the OK path, so Escape leaves the list of beeps empty.
  EXPECT_NE(run.out.find("\nbeeps:\nboxes: 100 \"Who is there?\""), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, AFailingResponderIsReportedAndTheDialogCancelled) {
  ProgramRun run = RunScript("answer 100 field 5 x press OK\ncmd 10\nquit\n");
  EXPECT_NE(run.err.find("script line 1: answer 100: the dialog has no entry field 5\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.exitCode, 3);
}

TEST_F(EndToEnd, AScriptErrorStopsBeforeTheProgramRuns) {
  ProgramRun run = RunScript("cmd 10\nkey Hyper\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("test.script: line 2: unknown key 'Hyper'"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
