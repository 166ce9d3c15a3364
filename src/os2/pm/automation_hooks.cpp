// The hooks through which the automation drives the message loop and answers
// dialogs.
#include "os2/pm/frames.h"
#include "os2/pm/pm_seams.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {
std::function<void()> idleHandler;
std::function<void(HWND, ULONG)> dialogHandler;
}  // namespace

void SetIdleHandler(std::function<void()> handler) { idleHandler = std::move(handler); }
void SetDialogHandler(std::function<void(HWND dialog, ULONG templateId)> handler) {
  dialogHandler = std::move(handler);
}

void CallIdleHandler() {
  // A copy: the handler may replace itself. It may also be entered again from
  // a nested loop (a modal dialog that its own action opened).
  if (!idleHandler) return;
  auto handler = idleHandler;
  handler();
}

bool QueryDialogFacts(HWND window, ULONG& templateId, bool& modal) {
  WindowPtr record = FindWindow(window);
  FrameState* state = record ? record->As<FrameState>() : nullptr;
  if (state == nullptr || !state->isDialog || record->destroyed) return false;
  templateId = state->templateId;
  modal = state->modalLoop;
  return true;
}

bool HaveDialogHandler() { return static_cast<bool>(dialogHandler); }

void CallDialogHandler(HWND dialog, ULONG templateId) {
  if (!dialogHandler) return;
  auto handler = dialogHandler;
  handler(dialog, templateId);
}

}  // namespace os2::pm
