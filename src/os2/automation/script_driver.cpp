#include "os2/automation/script_driver.h"

#include <algorithm>

namespace os2::automation {

ScriptDriver::ScriptDriver(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {}

void ScriptDriver::OnIdle() {
  if (running_ || quitting_) return;
  running_ = true;
  if (waiting_) {
    std::uint64_t now = host_.NowMilliseconds();
    if (now < waitEnd_) {
      host_.WakeAfter(static_cast<ULONG>(std::min<std::uint64_t>(waitEnd_ - now, 0xFFFFFFFFu)));
      running_ = false;
      return;
    }
    waiting_ = false;
  }
  if (next_ >= script_.statements.size()) {
    Quit();  // the script ended without `quit`
  } else {
    // Arming a responder acts on nothing: run the statement after it in the same turn.
    while (next_ < script_.statements.size() &&
           script_.statements[next_].kind == Statement::Kind::Answer) {
      Run(script_.statements[next_++]);
    }
    if (next_ < script_.statements.size()) Run(script_.statements[next_++]);
    if (!quitting_ && !waiting_) host_.WakeAfter(0);
  }
  running_ = false;
}

void ScriptDriver::Run(const Statement& statement) {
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
      responders_.push_back(Responder{statement.line, statement.number, statement.steps});
      break;
    case Statement::Kind::Wait:
      waiting_ = true;
      waitEnd_ = host_.NowMilliseconds() + statement.number;
      host_.WakeAfter(statement.number);
      break;
    case Statement::Kind::Dump: {
      DumpState state;
      host_.CaptureScreen(state);
      state.beeps = host_.TakeBeeps();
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
  host_.RequestClose();
}

void ScriptDriver::OnDialog(HWND dialog, ULONG templateId) {
  boxes_.push_back(host_.DescribeDialog(dialog, templateId));

  auto found = std::find_if(responders_.begin(), responders_.end(),
                            [&](const Responder& r) { return r.templateId == templateId; });
  if (found != responders_.end()) {
    Responder responder = std::move(*found);
    responders_.erase(found);
    for (const ResponderStep& step : responder.steps) {
      std::string problem;
      if (!host_.ApplyStep(dialog, templateId, step, problem)) {
        host_.Complain("script line " + std::to_string(responder.line) + ": answer " +
                       std::to_string(templateId) + ": " + problem + "\n");
        host_.Cancel(dialog);
        return;
      }
    }
    return;
  }
  if (quitting_ && host_.PressYes(dialog, templateId)) return;
  host_.Cancel(dialog);
  host_.Print("unanswered " + std::to_string(templateId) + "\n");
}

}  // namespace os2::automation
