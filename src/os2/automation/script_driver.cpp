#include "os2/automation/script_driver.h"

#include <algorithm>
#include <utility>

namespace os2::automation {
namespace {

// How often a `wait for` looks at its condition while nothing else wakes the
// loop. Not much more often than the program's own short timers tick: waking the
// loop faster than a 16 ms timer starves it on a slow machine (a ThreadSanitizer build).
constexpr std::uint64_t kConditionLookMilliseconds = 50;

std::string ConditionText(const Statement& statement) {
  switch (statement.condition) {
    case WaitCondition::Dialog: return "dialog " + statement.pattern.written;
    case WaitCondition::Jobs: return "jobs " + std::to_string(statement.count);
    case WaitCondition::Beeps: return "beeps " + std::to_string(statement.count);
    case WaitCondition::Text:
      return "text " + statement.pattern.written + " " + std::to_string(statement.count);
    case WaitCondition::Status: return "status " + statement.pattern.written;
    case WaitCondition::Idle: return "idle";
  }
  return "";
}

}  // namespace

ScriptDriver::ScriptDriver(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {
  // The answers the script begins with are armed at once, before the program
  // runs: they can answer what it shows while it starts (the drive check,
  // the first-start notice), before its message loop has turned.
  while (next_ < script_.statements.size() && script_.statements[next_].kind == Statement::Kind::Answer) {
    Run(script_.statements[next_++]);
    armedBeforeStart_ = true;
  }
}

void ScriptDriver::OnIdle() {
  if (running_ || quitting_) return;
  running_ = true;
  NoticeModelessWindows();
  // The steps under way on an open dialog come before the next statement.
  taskWake_ = 0;
  if (AdvanceTasks()) {
    host_.WakeAfter(taskWake_);
    running_ = false;
    return;
  }
  if (!WaitForDone()) {
    running_ = false;
    return;
  }
  if (waiting_) {
    std::uint64_t now = host_.NowMilliseconds();
    if (now < waitEnd_) {
      host_.WakeAfter(static_cast<ULONG>(std::min<std::uint64_t>(waitEnd_ - now, 0xFFFFFFFFu)));
      running_ = false;
      return;
    }
    waiting_ = false;
  }
  // A script of answers alone still gets the turn in which they would have
  // been armed before it ends.
  const bool armingTurn = std::exchange(armedBeforeStart_, false);
  if (next_ >= script_.statements.size() && armingTurn) {
    host_.WakeAfter(0);
  } else if (next_ >= script_.statements.size()) {
    Quit();  // the script ended without `quit`
  } else {
    // Arming a responder acts on nothing: run the statement after it in the same turn.
    while (next_ < script_.statements.size() &&
           script_.statements[next_].kind == Statement::Kind::Answer) {
      Run(script_.statements[next_++]);
    }
    if (next_ < script_.statements.size()) Run(script_.statements[next_++]);
    if (!quitting_ && !waiting_ && waitFor_ == nullptr) host_.WakeAfter(0);
  }
  running_ = false;
}

bool ScriptDriver::WaitForDone() {
  if (waitFor_ == nullptr) return true;
  if (ConditionHolds(*waitFor_)) {
    waitFor_ = nullptr;
    return true;
  }
  const std::uint64_t now = host_.NowMilliseconds();
  if (now < waitForEnd_) {
    host_.WakeAfter(static_cast<ULONG>(std::min(waitForEnd_ - now, kConditionLookMilliseconds)));
    return false;
  }
  host_.Complain("script line " + std::to_string(waitFor_->line) + ": wait for " + ConditionText(*waitFor_) +
                 ": not reached within " + std::to_string(waitFor_->number) + " ms; the script ends\n");
  waitFor_ = nullptr;
  failed_ = true;
  Quit();
  return false;
}

bool ScriptDriver::ConditionHolds(const Statement& statement) {
  switch (statement.condition) {
    case WaitCondition::Dialog: {
      for (const ShownDialog& dialog : shown_) {
        if (statement.pattern.Matches(dialog.templateId, dialog.title)) return true;
      }
      HWND window = NULLHANDLE;
      ULONG templateId = 0;
      return FindOpen(statement.pattern, window, templateId);
    }
    case WaitCondition::Jobs:
      return host_.Activity().printJobsEnded >= statement.count;
    case WaitCondition::Beeps:
      CollectBeeps();
      return beeps_.size() - beepMark_ >= statement.count;
    case WaitCondition::Text: {
      HWND window = NULLHANDLE;
      ULONG templateId = 0;
      if (!FindOpen(statement.pattern, window, templateId)) return false;
      const std::optional<ControlRecord> control = host_.DescribeControlOf(window, templateId, statement.count);
      return control && TitleMatches(statement.text, control->text);
    }
    case WaitCondition::Status: {
      DumpState state;
      host_.CaptureScreen(state);
      return TitleMatches(statement.pattern.title, state.status);
    }
    case WaitCondition::Idle: {
      const ActivityState activity = host_.Activity();
      return activity.threadsWaiting && activity.printJobsStarted == activity.printJobsEnded &&
             !host_.MessagesPending();
    }
  }
  return false;
}

void ScriptDriver::CollectBeeps() {
  for (const auto& beep : host_.TakeBeeps()) beeps_.push_back(beep);
}

void ScriptDriver::NoteShown(HWND dialog, ULONG templateId) {
  shown_.push_back(ShownDialog{templateId, host_.TitleOf(dialog)});
}

void ScriptDriver::Run(const Statement& statement) {
  switch (statement.kind) {
    case Statement::Kind::Command:
    case Statement::Kind::Key:
    case Statement::Kind::Type:
    case Statement::Kind::Click:
    case Statement::Kind::In:
      // A `wait for dialog` or `wait for beeps` after it looks from here on.
      shown_.clear();
      CollectBeeps();
      beepMark_ = beeps_.size();
      break;
    default:
      break;
  }
  switch (statement.kind) {
    case Statement::Kind::Command:
      host_.PostCommand(statement.number);
      break;
    case Statement::Kind::Key:
      host_.PressKey(statement.key);
      break;
    case Statement::Kind::Type:
      for (char c : statement.text) host_.TypeCharacter(static_cast<unsigned char>(c));
      break;
    case Statement::Kind::Click: {
      std::string problem;
      if (!host_.Click(statement.row, statement.column, statement.doubleClick, problem)) {
        host_.Complain("script line " + std::to_string(statement.line) + ": click: " + problem + "\n");
      }
      break;
    }
    case Statement::Kind::Answer:
      responders_.push_back(Responder{statement.line, statement.pattern, statement.steps});
      break;
    case Statement::Kind::In: {
      HWND window = NULLHANDLE;
      ULONG templateId = 0;
      const std::string what = "in " + statement.pattern.written;
      if (!FindOpen(statement.pattern, window, templateId)) {
        host_.Complain("script line " + std::to_string(statement.line) + ": " + what +
                       ": no such window is open\n");
        break;
      }
      tasks_.push_back(Task{statement.line, what, window, templateId, true, statement.steps});
      std::size_t index = tasks_.size() - 1;
      if (!Advance(index)) tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
      break;
    }
    case Statement::Kind::Dialog: {
      HWND window = NULLHANDLE;
      ULONG templateId = 0;
      if (FindOpen(statement.pattern, window, templateId)) {
        host_.Print(FormatDialog(host_.DescribeControls(window, templateId)));
      } else {
        host_.Print("no dialog " + statement.pattern.written + "\n");
      }
      break;
    }
    case Statement::Kind::Wait:
      waiting_ = true;
      waitEnd_ = host_.NowMilliseconds() + statement.number;
      host_.WakeAfter(statement.number);
      break;
    case Statement::Kind::WaitFor:
      waitFor_ = &statement;
      waitForEnd_ = host_.NowMilliseconds() + statement.number;
      WaitForDone();  // when it holds at once, the next statement follows
      break;
    case Statement::Kind::Dump: {
      DumpState state;
      host_.CaptureScreen(state);
      CollectBeeps();
      state.beeps = std::move(beeps_);
      beeps_.clear();
      beepMark_ = 0;
      state.boxes = std::move(boxes_);
      boxes_.clear();
      host_.Print(FormatDump(state));
      break;
    }
    case Statement::Kind::Quit:
      Quit();
      break;
  }
}

void ScriptDriver::Quit() {
  if (quitting_) return;
  quitting_ = true;
  next_ = script_.statements.size();
  // The program ends now, whatever is still armed: a responder left over
  // (a "No" to the Exit question) would keep it running for ever.
  responders_.clear();
  host_.RequestClose();
}

bool ScriptDriver::Answer(HWND dialog, ULONG templateId, bool modeless) {
  std::string title;
  bool haveTitle = false;
  auto found = std::find_if(responders_.begin(), responders_.end(), [&](const Responder& r) {
    if (r.pattern.byTitle && !haveTitle) {
      title = host_.TitleOf(dialog);
      haveTitle = true;
    }
    return r.pattern.Matches(templateId, title);
  });
  if (found == responders_.end()) return false;
  Responder responder = std::move(*found);
  responders_.erase(found);
  tasks_.push_back(Task{responder.line, "answer " + responder.pattern.written, dialog, templateId, modeless,
                        std::move(responder.steps)});
  std::size_t index = tasks_.size() - 1;
  if (!Advance(index)) tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool ScriptDriver::Advance(std::size_t index) {
  // A step may open a dialog of its own at once (a nested OnDialog adds its
  // task): the task is taken by index after every step.
  while (tasks_[index].next < tasks_[index].steps.size()) {
    const ResponderStep step = tasks_[index].steps[tasks_[index].next++];
    const HWND dialog = tasks_[index].dialog;
    const ULONG templateId = tasks_[index].templateId;
    if (step.kind == ResponderStep::Kind::Show) {
      host_.Print(FormatDialog(host_.DescribeControls(dialog, templateId)));
      continue;
    }
    if (step.kind == ResponderStep::Kind::Wait) {
      // The dialog's loop runs on meanwhile; AdvanceTasks resumes the steps.
      tasks_[index].resumeAt = host_.NowMilliseconds() + step.index;
      return true;
    }
    std::string problem;
    if (!host_.ApplyStep(dialog, templateId, step, problem)) {
      host_.Complain("script line " + std::to_string(tasks_[index].line) + ": " + tasks_[index].what + ": " +
                     problem + "\n");
      if (!tasks_[index].modeless) host_.Cancel(dialog);
      return false;
    }
    // The button's work runs in the loop; the steps after it wait for that.
    if (step.kind == ResponderStep::Kind::Press) return true;
  }
  return true;
}

bool ScriptDriver::AdvanceTasks() {
  while (!tasks_.empty()) {
    const std::size_t index = tasks_.size() - 1;
    if (!host_.IsOpen(tasks_[index].dialog)) {
      tasks_.pop_back();
      continue;
    }
    if (tasks_[index].next < tasks_[index].steps.size()) {
      const std::uint64_t now = host_.NowMilliseconds();
      if (now < tasks_[index].resumeAt) {
        taskWake_ = static_cast<ULONG>(std::min<std::uint64_t>(tasks_[index].resumeAt - now, 0xFFFFFFFFu));
        return true;
      }
      // The steps after a press see what the press did.
      if (host_.MessagesPending()) return true;
      if (!Advance(index)) tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
      return true;
    }
    // The steps have run out and the window is still open.
    const Task task = std::move(tasks_[index]);
    tasks_.pop_back();
    if (task.modeless) continue;  // it stays open, as its user left it
    host_.Cancel(task.dialog);
    host_.Print("unanswered " + std::to_string(task.templateId) + "\n");
    return true;
  }
  return false;
}

void ScriptDriver::NoticeModelessWindows() {
  const std::vector<std::pair<HWND, ULONG>> windows = host_.ModelessWindows();
  std::erase_if(modelessSeen_, [&](HWND seen) {
    return std::none_of(windows.begin(), windows.end(), [&](const auto& w) { return w.first == seen; });
  });
  for (const auto& [window, templateId] : windows) {
    if (std::find(modelessSeen_.begin(), modelessSeen_.end(), window) != modelessSeen_.end()) continue;
    modelessSeen_.push_back(window);
    NoteShown(window, templateId);
    boxes_.push_back(host_.DescribeDialog(window, templateId));
    Answer(window, templateId, true);
  }
}

bool ScriptDriver::FindOpen(const DialogPattern& pattern, HWND& window, ULONG& templateId) {
  for (const auto& [candidate, id] : host_.ModelessWindows()) {
    if (pattern.Matches(id, pattern.byTitle ? host_.TitleOf(candidate) : std::string())) {
      window = candidate;
      templateId = id;
      return true;
    }
  }
  return false;
}

void ScriptDriver::OnDialog(HWND dialog, ULONG templateId) {
  // Answered like any modeless window once it is shown.
  if (host_.OwnedByDesktop(dialog)) return;
  NoteShown(dialog, templateId);
  boxes_.push_back(host_.DescribeDialog(dialog, templateId));
  if (Answer(dialog, templateId, false)) return;
  if (quitting_ && host_.PressYes(dialog, templateId)) return;
  host_.Cancel(dialog);
  host_.Print("unanswered " + std::to_string(templateId) + "\n");
}

}  // namespace os2::automation
