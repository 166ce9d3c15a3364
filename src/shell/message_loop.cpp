#include "messages/message_reporter.h"
#include "resources/string_ids.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "shell/program_run.h"

namespace kelvor {
namespace {

// Message 5's first text titles the question.
constexpr int kUnsavedTitleEntry = 10;
constexpr USHORT kComposedMessage = 4;

bool ConfirmQuitWithChanges() {
  ComposedMessage hold;
  char question[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_UNSAVED_EXIT, sizeof question, question);
  SetMessageTitle(textTable[kUnsavedTitleEntry]);
  SetMessageBody(question);
  return AskYesNo(editor.frameWindow, kComposedMessage) == 1;
}

}  // namespace

void RunMessageLoop() {
  QMSG message = {};
  for (;;) {
    while (WinGetMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0)) {
      WinDispatchMsg(editor.anchorBlock, &message);
    }
    if (editor.clean || ConfirmQuitWithChanges()) return;
  }
}

}  // namespace kelvor
