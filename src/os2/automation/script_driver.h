// Runs a script's statements in the program's message loop.
//
// The pm layer calls OnIdle whenever its loop finds no message: each call runs
// the next statement (an `answer` and the statement after it run together),
// and a `wait` lets the loop run on until its time is up. OnDialog is called
// for every dialog and message box that is about to run modally: the oldest
// responder armed for it (by template or title) answers it; without one it is
// dismissed with Escape and reported as "unanswered TEMPLATE" on standard
// output. Every dialog and box is listed in the next dump.
//
// A responder's steps run at once up to and including a `press`; the steps
// after it run on a later idle turn if the dialog is still open then (the
// button refilled it). When the steps have run out and a modal dialog is still
// open, it gets Escape and "unanswered TEMPLATE". No statement runs while a
// responder's dialog is open.
//
// Modeless dialog windows (owned by the desktop, such as an assistant or a
// progress window) are seen on the idle turn after they appear; they are
// listed in the next dump, an armed responder runs its steps on them, and
// the driver never dismisses them. `in` runs steps on one that is open, and
// `dialog` prints its block.
//
// `wait for` lets the loop run, looking at its condition on every idle turn
// (and at least every 50 ms), until it holds; when its time limit
// passes first, the reason goes to standard error, the script fails (failed())
// and ends as by `quit`.
//
// `quit` asks the main window to close, as the program's Exit command does,
// drops the responders still armed, and from then on answers every question that has no responder with its "Yes"
// button (else "OK"). A script that ends without `quit` quits the same way, so
// that a script always ends the program through its own shutdown path.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os2/automation/dump_block.h"
#include "os2/automation/script.h"

namespace os2::automation {

// What the program's threads and print jobs are doing, for `wait for`.
struct ActivityState {
  bool threadsWaiting = true;  // every thread the program started has ended or waits for a message
  unsigned long printJobsStarted = 0;
  unsigned long printJobsEnded = 0;
};

// What the driver does to the program; the real one works through the layer's
// window calls, the tests use their own.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  virtual void PostCommand(ULONG id) = 0;
  virtual void PressKey(const KeyStroke& key) = 0;
  virtual void TypeCharacter(unsigned char cp850) = 0;
  virtual bool Click(LONG row, LONG column, bool doubleClick, std::string& problem) = 0;
  // Title, status, mode, cursor and rows of the program's main window now.
  virtual void CaptureScreen(DumpState& state) = 0;
  virtual std::vector<std::pair<ULONG, ULONG>> TakeBeeps() = 0;
  // Ends the program as its Exit command does.
  virtual void RequestClose() = 0;

  // Makes the message loop come back to OnIdle after this many milliseconds.
  virtual void WakeAfter(ULONG milliseconds) = 0;
  virtual std::uint64_t NowMilliseconds() = 0;
  virtual void Print(const std::string& text) = 0;     // standard output
  virtual void Complain(const std::string& text) = 0;  // standard error

  virtual BoxRecord DescribeDialog(HWND dialog, ULONG templateId) = 0;
  virtual bool ApplyStep(HWND dialog, ULONG templateId, const ResponderStep& step,
                         std::string& problem) = 0;
  // Dismisses the dialog as the Escape key does (DID_CANCEL).
  virtual void Cancel(HWND dialog) = 0;
  // Presses the dialog's "Yes" button, else its "OK" button; false when it has neither.
  virtual bool PressYes(HWND dialog, ULONG templateId) = 0;

  // The dialog still exists and is shown (a dismissed dialog is hidden).
  virtual bool IsOpen(HWND dialog) = 0;
  virtual std::string TitleOf(HWND dialog) = 0;  // CP850
  virtual DialogBlock DescribeControls(HWND dialog, ULONG templateId) = 0;
  // One control of a dialog, by its id; a host may look it up alone rather
  // than describe every control (a list of thousands of lines, say).
  virtual std::optional<ControlRecord> DescribeControlOf(HWND dialog, ULONG templateId, ULONG id) {
    for (ControlRecord& control : DescribeControls(dialog, templateId).controls) {
      if (control.id == id) return control;
    }
    return std::nullopt;
  }
  // The modeless dialog windows shown now, oldest first: window and template.
  // A dialog owned by the desktop counts as modeless even when it runs a
  // modal loop: it leaves the main window usable, and is never dismissed.
  virtual std::vector<std::pair<HWND, ULONG>> ModelessWindows() = 0;
  virtual bool OwnedByDesktop(HWND /*dialog*/) { return false; }
  // Messages are still queued for the program's windows (a pressed button's
  // command not yet delivered): the next step waits for them.
  virtual bool MessagesPending() { return false; }
  virtual ActivityState Activity() { return {}; }
};

class ScriptDriver {
 public:
  ScriptDriver(Script script, ScriptHost& host);

  void OnIdle();
  void OnDialog(HWND dialog, ULONG templateId);

  // The script has ended (by `quit` or its last line) and the program has been asked to end.
  bool quitting() const { return quitting_; }
  // A `wait for` ran out of time.
  bool failed() const { return failed_; }

 private:
  struct Responder {
    int line;
    DialogPattern pattern;
    std::vector<ResponderStep> steps;
  };
  // Steps under way on an open dialog.
  struct Task {
    int line;
    std::string what;  // "answer 100", "in \"Title*\"" for messages
    HWND dialog;
    ULONG templateId;
    bool modeless;
    std::vector<ResponderStep> steps;
    std::size_t next = 0;
    std::uint64_t resumeAt = 0;  // after a `wait` step: when the next step runs
  };

  void Run(const Statement& statement);
  void Quit();
  // Takes the oldest responder for the dialog and starts its steps.
  bool Answer(HWND dialog, ULONG templateId, bool modeless);
  // Runs the task's steps up to and including the next `press`; false when
  // the task has ended (its steps ran out, or one failed).
  bool Advance(std::size_t index);
  // Carries the newest open task one turn on; false when no task is left.
  bool AdvanceTasks();
  void NoticeModelessWindows();
  void NoteShown(HWND dialog, ULONG templateId);
  void CollectBeeps();
  bool ConditionHolds(const Statement& statement);
  // The `wait for` under way, if any: false while it has to go on waiting.
  bool WaitForDone();
  bool FindOpen(const DialogPattern& pattern, HWND& window, ULONG& templateId);

  Script script_;
  ScriptHost& host_;
  std::size_t next_ = 0;
  bool running_ = false;  // inside OnIdle: a nested loop must not run statements
  bool waiting_ = false;
  std::uint64_t waitEnd_ = 0;
  const Statement* waitFor_ = nullptr;  // a `wait for` under way
  std::uint64_t waitForEnd_ = 0;
  bool failed_ = false;
  // The dialogs shown since the last statement that acts on the program.
  struct ShownDialog {
    ULONG templateId;
    std::string title;
  };
  std::vector<ShownDialog> shown_;
  // The beeps taken from the host for `wait for beep`, for the next dump;
  // those from beepMark_ on came after the last statement that acts.
  std::vector<std::pair<ULONG, ULONG>> beeps_;
  std::size_t beepMark_ = 0;
  ULONG taskWake_ = 0;  // how soon the open task wants its next turn
  bool quitting_ = false;
  bool armedBeforeStart_ = false;  // answers armed before the first turn
  std::deque<Responder> responders_;
  std::vector<Task> tasks_;
  std::vector<HWND> modelessSeen_;
  std::vector<BoxRecord> boxes_;
};

}  // namespace os2::automation
