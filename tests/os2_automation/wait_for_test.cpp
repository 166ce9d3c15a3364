// `wait for CONDITION within MS`: how it is read, and how the driver waits,
// goes on and fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os2/automation/script.h"
#include "os2/automation/script_driver.h"

namespace {

using namespace os2::automation;

Script Parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, script, error)) << error;
  return script;
}

TEST(WaitForParser, EachConditionAndItsLimit) {
  const Script script = Parse(
      "wait for dialog 4330 within 30000\n"
      "wait for dialog \"KELVOR*\" within 5\n"
      "wait for jobs 2 within 60000\n"
      "wait for beeps 3 within 0x10\n"
      "wait for status \"*Printing-On*\" within 100\n"
      "wait for idle within 1000\n"
      "wait 20\n"
      "wait for text 4330 4331 \"Disk 0, Track = *\" within 50\n");
  ASSERT_EQ(script.statements.size(), 8u);
  const auto& s = script.statements;
  // The first six are waits for a condition; index 6 is the plain wait, checked apart below.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(s[i].kind, Statement::Kind::WaitFor) << i;
  EXPECT_EQ(s[0].condition, WaitCondition::Dialog);
  EXPECT_EQ(s[0].pattern.templateId, 4330u);
  EXPECT_EQ(s[0].number, 30000u);
  EXPECT_TRUE(s[1].pattern.byTitle);
  EXPECT_EQ(s[1].pattern.title, "KELVOR*");
  EXPECT_EQ(s[2].condition, WaitCondition::Jobs);
  EXPECT_EQ(s[2].count, 2u);
  EXPECT_EQ(s[3].condition, WaitCondition::Beeps);
  EXPECT_EQ(s[3].count, 3u);
  EXPECT_EQ(s[3].number, 16u);
  EXPECT_EQ(s[4].condition, WaitCondition::Status);
  // A status pattern is stored in pattern.title, the same field that holds a dialog's title.
  EXPECT_EQ(s[4].pattern.title, "*Printing-On*");
  EXPECT_EQ(s[5].condition, WaitCondition::Idle);
  EXPECT_EQ(s[5].number, 1000u);
  // The plain wait keeps its meaning.
  EXPECT_EQ(s[6].kind, Statement::Kind::Wait);
  EXPECT_EQ(s[6].number, 20u);
  EXPECT_EQ(s[7].condition, WaitCondition::Text);
  EXPECT_EQ(s[7].pattern.templateId, 4330u);
  // For a text condition count holds the control id, not a number of things, and the pattern for
  // the control's text goes to text.
  EXPECT_EQ(s[7].count, 4331u);
  EXPECT_EQ(s[7].text, "Disk 0, Track = *");
}

TEST(WaitForParser, ErrorsNameTheLineAndWhatIsMissing) {
  struct Case {
    const char* text;
    // The whole message is compared. Where an operand is missing, the word within is read in its
    // place, so wait for dialog within 5 complains about the dialog name 'within'.
    const char* error;
  } cases[] = {
      {"wait for\n", "line 1: usage: wait for dialog TEMPLATE | jobs N | beeps N | text TEMPLATE ID \"PATTERN\" | status \"PATTERN\" | idle, then within MS"},
      {"wait for lunch within 5\n", "line 1: unknown condition 'lunch' (usage: wait for dialog TEMPLATE | jobs N | "
                                    "beeps N | text TEMPLATE ID \"PATTERN\" | status \"PATTERN\" | idle, then within MS)"},
      {"wait for idle\n", "line 1: 'wait for idle' needs its time limit: within MS"},
      {"wait for idle 500\n", "line 1: 'wait for idle' needs its time limit: within MS"},
      {"wait for idle within\n", "line 1: 'wait for idle' needs its time limit: within MS"},
      {"wait for idle within soon\n", "line 1: 'within' needs a number of milliseconds, not 'soon'"},
      {"wait for idle within 5 more\n", "line 1: 'wait for idle' needs its time limit: within MS"},
      {"wait for jobs within 5\n", "line 1: 'wait for jobs' needs a number of print jobs"},
      {"wait for beeps x within 5\n", "line 1: 'wait for beeps' needs a number of beeps"},
      {"wait for dialog within 5\n",
       "line 1: a dialog is named by a template id (0 to 65535) or a quoted title, not 'within'"},
      {"wait for text 4330 \"Disk*\" within 5\n", "line 1: usage: wait for text TEMPLATE ID \"PATTERN\" within MS"},
      {"wait for text 4330 4331 Disk within 5\n", "line 1: usage: wait for text TEMPLATE ID \"PATTERN\" within MS"},
      {"wait for status Printing within 5\n", "line 1: 'wait for status' needs a quoted pattern of the status line"},
      {"wait for 500\n", "line 1: unknown condition '500' (usage: wait for dialog TEMPLATE | jobs N | beeps N | "
                         "text TEMPLATE ID \"PATTERN\" | status \"PATTERN\" | idle, then within MS)"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, script, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A host whose activity, dialogs, beeps and status the test sets.
class ConditionHost : public ScriptHost {
 public:
  // What the driver asked for, in order: cmd, wake, cancel and close entries. Commands counts the
  // cmd ones, and the tests read the last entry to see the latest wake or close.
  std::vector<std::string> log;
  std::string out, err;
  // The driver's clock. It stands still during idle turns and moves only when a test adds to it,
  // so limits are reached exactly.
  std::uint64_t now = 1000;
  ActivityState activity;
  bool pending = false;
  std::string status;
  std::vector<std::pair<ULONG, ULONG>> beeps;
  // Open windows as pairs of handle and template id; {7, 4330} is window 7 made from template
  // 4330.
  std::vector<std::pair<HWND, ULONG>> modeless;

  void PostCommand(ULONG id) override { log.push_back("cmd " + std::to_string(id)); }
  void PressKey(const KeyStroke&) override {}
  void TypeCharacter(unsigned char) override {}
  bool Click(LONG, LONG, bool, std::string&) override { return true; }
  // The status text reaches the driver through a screen capture in this host; the other fields of
  // state stay as they were passed in.
  void CaptureScreen(DumpState& state) override { state.status = status; }
  // Moving the vector out leaves it empty, so a beep is handed over once and the driver must
  // remember it for both a wait and a later dump.
  std::vector<std::pair<ULONG, ULONG>> TakeBeeps() override { return std::move(beeps); }
  void RequestClose() override { log.push_back("close"); }
  void WakeAfter(ULONG ms) override { log.push_back("wake " + std::to_string(ms)); }
  std::uint64_t NowMilliseconds() override { return now; }
  void Print(const std::string& text) override { out += text; }
  void Complain(const std::string& text) override { err += text; }
  BoxRecord DescribeDialog(HWND, ULONG templateId) override { return BoxRecord{templateId, "u", "l"}; }
  bool ApplyStep(HWND, ULONG, const ResponderStep&, std::string&) override { return true; }
  void Cancel(HWND dialog) override { log.push_back("cancel " + std::to_string(dialog)); }
  bool PressYes(HWND, ULONG) override { return true; }
  bool IsOpen(HWND) override { return true; }
  // One title for every window, which is why a window of template 12 meets the condition dialog
  // "KELVOR*".
  std::string TitleOf(HWND) override { return "KELVOR notice"; }
  std::string line;  // the text of control 4331
  // The list comes first and has an empty text, so a text condition has to find control 4331 by
  // its id rather than take the first control.
  DialogBlock DescribeControls(HWND, ULONG templateId) override {
    DialogBlock block{templateId, "", {}};
    block.controls.push_back(ControlRecord{4333, "list", "", {}, -1, false, false});
    block.controls.push_back(ControlRecord{4331, "static", line, {}, -1, false, false});
    return block;
  }
  std::vector<std::pair<HWND, ULONG>> ModelessWindows() override { return modeless; }
  bool MessagesPending() override { return pending; }
  ActivityState Activity() override { return activity; }

  std::size_t Commands() const {
    std::size_t count = 0;
    for (const std::string& entry : log) count += entry.rfind("cmd ", 0) == 0;
    return count;
  }
};

// Runs idle turns until the command after the wait was posted (or turns run out).
void TurnUntilCommand(ScriptDriver& driver, ConditionHost& host, std::size_t commands, int turns = 5) {
  // The turn limit lets this return while a wait still holds; the caller then sees from Commands
  // how far the script came.
  for (int turn = 0; turn < turns && host.Commands() < commands; ++turn) driver.OnIdle();
}

TEST(WaitFor, EachConditionHoldsTheScriptUntilItIsMet) {
  struct Case {
    const char* what;
    const char* condition;
    // Changes the host so that the condition holds. The lambdas capture nothing, which lets them
    // convert to a plain function pointer.
    void (*meet)(ConditionHost&);
  };
  const Case cases[] = {
      {"a modeless dialog opens", "dialog 4330", [](ConditionHost& h) { h.modeless = {{7, 4330}}; }},
      {"a dialog by its title", "dialog \"KELVOR*\"", [](ConditionHost& h) { h.modeless = {{7, 12}}; }},
      {"the jobs end", "jobs 2",
       [](ConditionHost& h) {
         // Two jobs have to end, not just start: the host begins with two started and one ended.
         h.activity.printJobsStarted = 2;
         h.activity.printJobsEnded = 2;
       }},
      {"two beeps", "beeps 2", [](ConditionHost& h) { h.beeps = {{100, 100}, {100, 30}}; }},
      {"a control's text", "text 4330 4331 \"Disk 0, Track = *\"",
       [](ConditionHost& h) {
         // The closing * of the pattern takes the rest of the text, "0, Head = 3 " with its
         // trailing blank.
         h.modeless = {{7, 4330}};
         h.line = "Disk 0, Track = 0, Head = 3 ";
       }},
      {"the status line", "status \"*Printing-On*\"", [](ConditionHost& h) { h.status = "Disk:0 Printing-On"; }},
      {"the program idle", "idle",
       [](ConditionHost& h) {
         // Threads waiting, no print job open and no message queued: all three parts are needed,
         // as the next test shows.
         h.activity.threadsWaiting = true;
         h.activity.printJobsEnded = h.activity.printJobsStarted;
         h.pending = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConditionHost host;
    // Not met at first: one job of two ended, a beep before the command, a
    // worker busy and a message queued.
    host.activity = ActivityState{false, 2, 1};
    host.pending = true;
    host.status = "Disk:0";
    host.beeps = {{440, 10}};
    // cmd 2 marks the end of the wait: it is posted once the condition has been met, so a count of
    // 2 means the script went on.
    ScriptDriver driver(Parse(std::string("cmd 1\nwait for ") + c.condition + " within 1000\ncmd 2\n"), host);
    TurnUntilCommand(driver, host, 1);
    ASSERT_EQ(host.Commands(), 1u);
    // 400 of the 1000 ms pass, so the wait is still within its limit and must neither go on nor
    // fail.
    host.now += 400;
    TurnUntilCommand(driver, host, 2);
    EXPECT_EQ(host.Commands(), 1u) << "went on before the condition held";
    // While it waits, the loop is woken soon to look again.
    EXPECT_EQ(host.log.back(), "wake 50");
    c.meet(host);
    TurnUntilCommand(driver, host, 2);
    EXPECT_EQ(host.Commands(), 2u);
    EXPECT_EQ(host.err, "");
    EXPECT_FALSE(driver.failed());
  }
}

// Each case breaks one of the three parts of idle and leaves the other two fulfilled. The clock
// does not move, so the limit of 100 ms cannot end the wait instead.
TEST(WaitFor, IdleNeedsEveryPartOfIt) {
  struct Case {
    const char* what;
    ActivityState activity;
    bool pending;
  };
  const Case cases[] = {
      {"a thread at work", ActivityState{false, 0, 0}, false},
      {"a print job under way", ActivityState{true, 1, 0}, false},
      {"a message queued for the main thread", ActivityState{true, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConditionHost host;
    host.activity = c.activity;
    host.pending = c.pending;
    ScriptDriver driver(Parse("wait for idle within 100\ncmd 2\n"), host);
    for (int turn = 0; turn < 5; ++turn) driver.OnIdle();
    EXPECT_EQ(host.Commands(), 0u);
  }
}

TEST(WaitFor, ADialogShownBeforeTheCommandDoesNotCount) {
  ConditionHost host;
  ScriptDriver driver(Parse("cmd 1\nwait for dialog 4756 within 1000\ncmd 2\ncmd 3\nwait for dialog 4756 within 1000\n"
                            "cmd 4\n"),
                      host);
  driver.OnIdle();  // cmd 1
  // modeless stays empty in this test, so the driver has to remember this call for the wait to be
  // met afterwards.
  driver.OnDialog(21, 4756);  // the box comes and is dismissed at once
  TurnUntilCommand(driver, host, 3);
  EXPECT_EQ(host.Commands(), 3u) << "the box shown after cmd 1 counts";
  // Shown after cmd 1, before cmd 2 and 3: not since the last command.
  TurnUntilCommand(driver, host, 4);
  EXPECT_EQ(host.Commands(), 3u);
  // A new showing after cmd 3 is needed, though 4756 was already shown once; the handle differs,
  // but the template is what the wait names.
  driver.OnDialog(22, 4756);
  TurnUntilCommand(driver, host, 4);
  EXPECT_EQ(host.Commands(), 4u);
}

TEST(WaitFor, BeepsAreCountedSinceTheLastCommandAndStillDumped) {
  ConditionHost host;
  host.beeps = {{100, 100}};
  ScriptDriver driver(Parse("cmd 1\nwait for beeps 1 within 1000\ndump\n"), host);
  driver.OnIdle();  // cmd 1: the beep before it is not one of those waited for
  for (int turn = 0; turn < 3; ++turn) driver.OnIdle();
  EXPECT_EQ(host.out, "");
  // The driver has taken the first beep from the host by now, so this assignment does not lose it.
  host.beeps = {{100, 30}};
  for (int turn = 0; turn < 3; ++turn) driver.OnIdle();
  // The dump lists every beep since the last dump, those the wait took too.
  EXPECT_NE(host.out.find("beeps: 100/100 100/30\n"), std::string::npos) << host.out;
}

TEST(WaitFor, ALimitThatPassesFailsTheScriptAndEndsIt) {
  ConditionHost host;
  host.activity.threadsWaiting = false;
  ScriptDriver driver(Parse("cmd 1\n\nwait for idle within 500\ncmd 2\ndump\n"), host);
  driver.OnIdle();
  driver.OnIdle();
  // The wait began at 1000, so 1499 leaves 1 ms of the limit of 500 and the wake is cut from the
  // usual 50 to 1. At 1500 the limit is reached and the script fails.
  host.now += 499;
  driver.OnIdle();
  EXPECT_FALSE(driver.failed());
  EXPECT_EQ(host.log.back(), "wake 1");  // never later than the limit
  host.now += 1;
  driver.OnIdle();
  EXPECT_TRUE(driver.failed());
  EXPECT_TRUE(driver.quitting());
  EXPECT_EQ(host.err, "script line 3: wait for idle: not reached within 500 ms; the script ends\n");
  EXPECT_EQ(host.Commands(), 1u);
  EXPECT_EQ(host.out, "");  // the statements after it do not run
  EXPECT_EQ(host.log.back(), "close");
}

TEST(WaitFor, AConditionMetAtOnceGoesOnInTheSameTurn) {
  ConditionHost host;
  // A limit of 0 still lets a condition pass that holds when the wait begins. The first turn ends
  // the wait and asks for the next at once with wake 0; the second posts cmd 2.
  ScriptDriver driver(Parse("wait for idle within 0\ncmd 2\n"), host);
  driver.OnIdle();
  EXPECT_FALSE(driver.failed());
  EXPECT_EQ(host.log.back(), "wake 0");
  driver.OnIdle();
  EXPECT_EQ(host.Commands(), 1u);
}

}  // namespace
