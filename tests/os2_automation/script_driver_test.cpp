/*
 * Drives ScriptDriver without a program: a recording host stands in for it, and the tests call
 * OnIdle and OnDialog by hand where a message loop would. Statements run from idle turns, while
 * dialogs are answered by responders armed earlier in the script. What the driver asks of the host
 * lands in one log in order, and its printed output and complaints in two strings. Time passes
 * only when a test moves the host's clock, so waits are exact.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "os2/automation/script_driver.h"

namespace {

using namespace os2::automation;

// Records what the driver asks of the program, in order.
class RecordingHost : public ScriptHost {
 public:
  // One list for the different kinds of action, so that a comparison also checks their order.
  std::vector<std::string> log;
  std::string out, err;
  // Starts above zero and stands still until a test adds to it.
  std::uint64_t now = 1000;
  std::vector<std::pair<ULONG, ULONG>> pendingBeeps;
  bool hasYesButton = true;
  std::string failingStep;  // ApplyStep fails for a step with this target

  void PostCommand(ULONG id) override { log.push_back("cmd " + std::to_string(id)); }
  void PressKey(const KeyStroke& key) override { log.push_back("key " + std::to_string(key.qtKey)); }
  void TypeCharacter(unsigned char c) override { log.push_back(std::string("char ") + static_cast<char>(c)); }
  // Row 99 stands for a click that cannot be done. It is logged before it fails, so the attempt
  // still shows in the log.
  bool Click(LONG row, LONG column, bool dbl, std::string& problem) override {
    log.push_back("click " + std::to_string(row) + " " + std::to_string(column) + (dbl ? " double" : ""));
    if (row == 99) {
      problem = "no presentation space";
      return false;
    }
    return true;
  }
  void CaptureScreen(DumpState& state) override {
    state.title = "T";
    state.mode = 2;
  }
  // Moving the list out leaves it empty, so a second dump finds no beeps unless a test adds new
  // ones.
  std::vector<std::pair<ULONG, ULONG>> TakeBeeps() override { return std::move(pendingBeeps); }
  void RequestClose() override { log.push_back("close"); }
  void WakeAfter(ULONG ms) override { log.push_back("wake " + std::to_string(ms)); }
  std::uint64_t NowMilliseconds() override { return now; }
  void Print(const std::string& text) override { out += text; }
  void Complain(const std::string& text) override { err += text; }
  BoxRecord DescribeDialog(HWND dialog, ULONG templateId) override {
    return BoxRecord{templateId, "upper " + std::to_string(dialog), "lower"};
  }
  // The step kind is logged as its number: in the expected texts 0 is a field, 1 a check and 3 a
  // press. The step is logged before it can fail.
  bool ApplyStep(HWND dialog, ULONG, const ResponderStep& step, std::string& problem) override {
    log.push_back("step " + std::to_string(dialog) + " " + std::to_string(static_cast<int>(step.kind)) + " " +
                  step.target);
    if (step.target == failingStep) {
      problem = "no such control";
      return false;
    }
    return true;
  }
  void Cancel(HWND dialog) override { log.push_back("cancel " + std::to_string(dialog)); }
  bool PressYes(HWND dialog, ULONG) override {
    log.push_back("yes " + std::to_string(dialog));
    return hasYesButton;
  }
  // A dialog stays open until a test puts it here, even after a press, since this host closes
  // nothing by itself. That lets the tests decide whether the driver finds the dialog still there.
  std::set<HWND> closed;                      // dialogs no longer open
  std::map<HWND, std::string> titles;          // by window
  std::vector<std::pair<HWND, ULONG>> modeless;  // shown now
  bool IsOpen(HWND dialog) override { return closed.count(dialog) == 0; }
  std::string TitleOf(HWND dialog) override { return titles[dialog]; }
  DialogBlock DescribeControls(HWND dialog, ULONG templateId) override {
    DialogBlock block{templateId, titles[dialog], {}};
    // The window number goes into the text, so a printed block shows which window it came from.
    block.controls.push_back(ControlRecord{7, "static", "row " + std::to_string(dialog), {}, false, false});
    return block;
  }
  std::vector<std::pair<HWND, ULONG>> ModelessWindows() override { return modeless; }
};

Script Parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, script, error)) << error;
  return script;
}

// Drops the entries with this prefix, mostly the wake calls, so that a test about actions does not
// depend on how often the loop is woken.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& entry : log) {
    if (entry.rfind(prefix, 0) != 0) kept.push_back(entry);
  }
  return kept;
}

TEST(ScriptDriver, OneStatementPerIdleTurnInOrder) {
  RecordingHost host;
  ScriptDriver driver(Parse("cmd 301\nkey Esc\ntype ab\nclick 2 5 double\nclick 99 0\nquit\ncmd 7\n"), host);
  // More turns than statements, so "cmd 7" behind the quit would have had its chance to run and
  // must still be missing from the log.
  for (int turn = 0; turn < 10; ++turn) driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"),
            (std::vector<std::string>{"cmd 301", "key " + std::to_string(0x01000000), "char a", "char b",
                                      "click 2 5 double", "click 99 0", "close"}));
  EXPECT_TRUE(driver.quitting());
  // The failing click is reported with its script line and the script goes on to the quit.
  EXPECT_EQ(host.err, "script line 5: click: no presentation space\n");
  // After a statement the loop is woken for the next one.
  EXPECT_EQ(host.log[1], "wake 0");
}

// The wake time is what remains of the wait: 500 at first, 300 after 200 have passed. The turn
// that finds the time used up runs the next statement at once.
TEST(ScriptDriver, WaitLetsTheLoopRunUntilItsTimeIsUp) {
  RecordingHost host;
  ScriptDriver driver(Parse("wait 500\ncmd 1\n"), host);
  driver.OnIdle();
  EXPECT_EQ(host.log, (std::vector<std::string>{"wake 500"}));
  host.now += 200;
  driver.OnIdle();
  EXPECT_EQ(host.log.back(), "wake 300");
  host.now += 300;
  driver.OnIdle();
  EXPECT_EQ(host.log.back(), "wake 0");
  EXPECT_EQ(host.log[host.log.size() - 2], "cmd 1");
}

TEST(ScriptDriver, TheEndOfTheScriptQuitsAsQuitDoes) {
  RecordingHost host;
  ScriptDriver driver(Parse("cmd 5\n"), host);
  driver.OnIdle();
  // The end is noticed on the turn after the last statement, so one turn is not enough to quit.
  EXPECT_FALSE(driver.quitting());
  driver.OnIdle();
  EXPECT_TRUE(driver.quitting());
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cmd 5", "close"}));
  driver.OnIdle();  // nothing more happens
  EXPECT_EQ(Without(host.log, "wake").size(), 2u);
}

TEST(ScriptDriver, RespondersAreUsedInArmingOrderOneEachByTemplate) {
  RecordingHost host;
  ScriptDriver driver(Parse("answer 4763 press First\nanswer 100 field 0 x press OK\n"
                            "answer 4763 press Second\ncmd 1\n"),
                      host);
  // Arming takes no turn of its own; the three answers and the command are done in one.
  driver.OnIdle();  // arms all three, posts the command
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cmd 1"}));
  host.log.clear();
  // Dialog 11 uses up the first responder for 4763, so 13 gets the second and 14 finds none. The
  // one for 100 armed between them is passed over, not used up.
  driver.OnDialog(11, 4763);
  driver.OnDialog(12, 100);
  driver.OnDialog(13, 4763);
  driver.OnDialog(14, 4763);  // none left for it
  EXPECT_EQ(host.log, (std::vector<std::string>{"step 11 3 First", "step 12 0 x", "step 12 3 OK",
                                                "step 13 3 Second", "cancel 14"}));
  EXPECT_EQ(host.out, "unanswered 4763\n");
}

TEST(ScriptDriver, AFailingStepIsReportedAndTheDialogCancelled) {
  RecordingHost host;
  host.failingStep = "Nothing";
  ScriptDriver driver(Parse("\nanswer 7 check Nothing press OK\n"), host);
  driver.OnIdle();
  driver.OnDialog(21, 7);
  // The press behind the failing step is not carried out. The dialog is cancelled instead, and it
  // is not listed as unanswered, since it did have a responder.
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"step 21 1 Nothing", "cancel 21"}));
  EXPECT_EQ(host.err, "script line 2: answer 7: no such control\n");
  EXPECT_EQ(host.out, "");
}

TEST(ScriptDriver, AfterQuitQuestionsAreAnsweredYesWhateverWasArmed) {
  RecordingHost host;
  ScriptDriver driver(Parse("answer 4763 press ~No\nquit\n"), host);
  driver.OnIdle();
  driver.OnDialog(31, 4763);  // the armed No would keep the program running: it is dropped
  driver.OnDialog(32, 4763);
  // From here on the host finds no Yes button, so the driver has to fall back to cancelling, or
  // the dialog would stay open and hold up the quit.
  host.hasYesButton = false;
  driver.OnDialog(33, 2000);  // nothing to say Yes with
  EXPECT_EQ(Without(host.log, "wake"),
            (std::vector<std::string>{"close", "yes 31", "yes 32", "yes 33", "cancel 33"}));
  EXPECT_EQ(host.out, "unanswered 2000\n");
}

TEST(ScriptDriver, DumpListsBeepsAndBoxesSinceTheLastDump) {
  RecordingHost host;
  ScriptDriver driver(Parse("dump\ndump\n"), host);
  // No responder fits, so "unanswered 0" is printed straight away and stands before the dump. The
  // box is still remembered for the dump's list.
  driver.OnDialog(41, 0);
  host.pendingBeeps = {{800, 50}};
  driver.OnIdle();
  std::string first = host.out;
  EXPECT_EQ(first.rfind("unanswered 0\n--- dump\ntitle: T\nstatus: \nmode: 2\n", 0), 0u) << first;
  EXPECT_NE(first.find("\nbeeps: 800/50\nboxes: 0 \"upper 41\" \"lower\";\n"), std::string::npos) << first;
  // The first dump emptied both lists, so the second prints their headings with nothing behind
  // them.
  host.out.clear();
  driver.OnIdle();
  EXPECT_NE(host.out.find("\nbeeps:\nboxes:\n"), std::string::npos) << host.out;
}

TEST(ScriptDriver, NestedIdleTurnsDoNotRunStatements) {
  // A statement whose effect runs a nested loop (a modal dialog) must not let
  // that loop run the next statement.
  struct NestingHost : RecordingHost {
    ScriptDriver* driver = nullptr;
    void PostCommand(ULONG id) override {
      // The command is logged first, and then the idle turn comes from inside the statement, as it
      // would from a modal dialog's loop.
      RecordingHost::PostCommand(id);
      driver->OnIdle();
    }
  } host;
  ScriptDriver driver(Parse("cmd 1\ncmd 2\n"), host);
  // Can be set only now, because the driver needs the host to be built. It must be in place before
  // the first idle turn.
  host.driver = &driver;
  driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cmd 1"}));
}

TEST(ScriptDriver, StepsAfterAPressRunWhenTheDialogIsStillOpen) {
  RecordingHost host;
  ScriptDriver driver(Parse("answer 300 press ~Sectors show press ~Next show press OK\ncmd 1\ncmd 2\n"), host);
  driver.OnIdle();  // arms, posts cmd 1
  host.log.clear();
  // A press may close the dialog, so the steps behind it are not run at once but kept for a later
  // idle turn.
  driver.OnDialog(51, 300);
  EXPECT_EQ(host.log, (std::vector<std::string>{"step 51 3 ~Sectors"}));
  driver.OnIdle();  // the dialog is still open: the next steps run, no statement
  // Each turn goes as far as the next press: the first shows and presses ~Next, the second shows
  // and presses OK. "cmd 2" waits as long as the dialog is open.
  driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"),
            (std::vector<std::string>{"step 51 3 ~Sectors", "step 51 3 ~Next", "step 51 3 OK"}));
  EXPECT_EQ(host.out, "--- dialog 300 \"\"\n7 static \"row 51\"\n--- dialog 300 \"\"\n7 static \"row 51\"\n");
  host.closed.insert(51);  // OK closed it
  host.log.clear();
  driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cmd 2"}));
}

TEST(ScriptDriver, AWaitStepLetsTheDialogRunBeforeTheNextStep) {
  RecordingHost host;
  ScriptDriver driver(Parse("answer 300 wait 900 press OK\ncmd 1\n"), host);
  // The wait starts here, at 1000, and ends at 1900.
  driver.OnDialog(51, 300);  // armed before the start: a start-up dialog
  EXPECT_EQ(host.log, (std::vector<std::string>{}));
  host.now += 100;
  driver.OnIdle();
  // Too early: the driver asks to be woken when the wait is over, and neither
  // presses nor runs the next statement meanwhile.
  EXPECT_EQ(host.log, (std::vector<std::string>{"wake 800"}));
  host.now += 800;
  // At 1900 the wait is over, and this turn does the press alone; "cmd 1" needs the dialog closed
  // first.
  driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"step 51 3 OK"}));
  host.closed.insert(51);
  host.log.clear();
  driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cmd 1"}));
}

TEST(ScriptDriver, ADialogStillOpenWhenTheStepsRunOutGetsEscape) {
  RecordingHost host;
  ScriptDriver driver(Parse("answer 300 show\nanswer 301 press Refill\ncmd 1\ncmd 2\n"), host);
  driver.OnIdle();
  host.log.clear();
  driver.OnDialog(61, 300);
  EXPECT_EQ(host.out, "--- dialog 300 \"\"\n7 static \"row 61\"\n");
  // The steps ran out with the dialog still open. It is left alone for the rest of OnDialog and
  // cancelled on the next idle turn, which gives it time to close by itself.
  driver.OnIdle();
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cancel 61"}));
  EXPECT_EQ(host.out, "--- dialog 300 \"\"\n7 static \"row 61\"\nunanswered 300\n");
  host.closed.insert(61);
  driver.OnDialog(62, 301);  // the press leaves it open
  driver.OnIdle();
  // "cmd 2" is missing although two idle turns went by: a turn that has to cancel a dialog runs no
  // statement.
  EXPECT_EQ(Without(host.log, "wake"), (std::vector<std::string>{"cancel 61", "step 62 3 Refill", "cancel 62"}));
  EXPECT_EQ(host.out, "--- dialog 300 \"\"\n7 static \"row 61\"\nunanswered 300\nunanswered 301\n");
}

TEST(ScriptDriver, ATitlePatternAnswersDialogsOfAnyTemplate) {
  RecordingHost host;
  host.titles[71] = "Cluster listing for C:";
  host.titles[72] = "Cluster listing";
  host.titles[73] = "Cluster listing for D:";
  ScriptDriver driver(Parse("answer \"Cluster listing for*\" press Close\ncmd 1\n"), host);
  driver.OnIdle();
  host.log.clear();
  // The title lacks the " for" in front of the star, so the responder does not match and stays
  // armed for the next dialog.
  driver.OnDialog(72, 9000);  // not matched: dismissed
  driver.OnDialog(71, 9001);
  // The title fits the pattern, but a responder found by title serves once, just like one found by
  // template.
  driver.OnDialog(73, 9002);  // the responder was used
  EXPECT_EQ(host.log, (std::vector<std::string>{"cancel 72", "step 71 3 Close", "cancel 73"}));
  EXPECT_EQ(host.out, "unanswered 9000\nunanswered 9002\n");
}

TEST(TitlePattern, StarsStandForAnyRun) {
  struct Case {
    const char* pattern;
    const char* title;
    // The pattern has to cover the whole title and respects case, so a trailing space already
    // fails. A star may stand for nothing, which is how "*" fits the empty title. In "a*b*c" the
    // parts must come in order: "abbbc" fits, "acb" has no c after its b.
    bool matches;
  } cases[] = {
      {"Set Colors", "Set Colors", true},  {"Set Colors", "Set Colors ", false},
      {"set colors", "Set Colors", false}, {"*", "", true},
      {"*", "anything", true},             {"Cluster*", "Cluster listing for C:", true},
      {"*for C:", "Cluster listing for C:", true}, {"*list*C*", "Cluster listing for C:", true},
      {"*listing*D*", "Cluster listing for C:", false}, {"a*b*c", "abbbc", true},
      {"a*b*c", "acb", false},             {"", "", true},
      {"", "x", false},                     {"**x**", "x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os2::automation::TitleMatches(c.pattern, c.title), c.matches) << c.pattern << " / " << c.title;
  }
}

TEST(ScriptDriver, ModelessWindowsAreAnsweredButNeverDismissed) {
  RecordingHost host;
  ScriptDriver driver(Parse("answer 500 field 0 x press Go\ncmd 1\nin 500 press Stop show\n"
                            "dialog 500\ndialog 501\ndialog \"Pro*\"\nin 502 press Go\ndump\n"),
                      host);
  driver.OnIdle();  // arms, cmd 1
  // Window 600 has no responder. A modal dialog would be cancelled for that, but a modeless window
  // does not hold up the program and is left open.
  host.modeless = {{81, 600}, {82, 500}};  // one without a responder, one with
  host.titles[82] = "Progress";
  host.log.clear();
  driver.OnIdle();  // the responder runs on 82 up to its press; then the `in` statement: Stop
  driver.OnIdle();  // its show
  driver.OnIdle();  // the task ends with the window left open; dialog 500
  driver.OnIdle();  // dialog 501
  driver.OnIdle();  // dialog "Pro*"
  driver.OnIdle();  // in 502: none open
  driver.OnIdle();  // dump
  // Keeps what was done to windows and drops the commands and wakes. A cancel would show up here,
  // so its absence proves that neither window was dismissed.
  std::vector<std::string> actions;
  for (const std::string& entry : host.log) {
    if (entry.rfind("step", 0) == 0 || entry.rfind("cancel", 0) == 0 || entry.rfind("yes", 0) == 0)
      actions.push_back(entry);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"step 82 0 x", "step 82 3 Go", "step 82 3 Stop"}));
  // Expected three times: from the show step, from "dialog 500" and from the title pattern. The
  // line for 501 stands between the last two, as a missing window is reported and the script goes
  // on.
  const std::string block = "--- dialog 500 \"Progress\"\n7 static \"row 82\"\n";
  EXPECT_EQ(host.out.substr(0, host.out.find("--- dump")),
            block + block + "no dialog 501\n" + block);
  // An "in" statement for a window that is not open counts as an error and goes to the complaints,
  // unlike "dialog", which prints its miss to the normal output.
  EXPECT_EQ(host.err, "script line 7: in 502: no such window is open\n");
  // Both windows are listed in the order in which they were found, with or without a responder.
  EXPECT_NE(host.out.find("\nboxes: 600 \"upper 81\" \"lower\"; 500 \"upper 82\" \"lower\";\n"), std::string::npos)
      << host.out;
}

}  // namespace
