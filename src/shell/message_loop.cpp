/*
 * Runs the program's message loop until WM_QUIT arrives and either nothing is unsaved or the user
 * agrees to lose the changes.
 */
#include "messages/message_reporter.h"
#include "messages/message_numbers.h"
#include "resources/string_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "shell/program_run.h"

namespace kelvor {
namespace {

// Message 5's first text titles the question.
bool ConfirmQuitWithChanges() {
  ComposedMessage hold;
  char question[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_UNSAVED_EXIT, sizeof question, question);
  SetMessageTitle(textTable[kTextUnsavedChangesTitle]);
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
    // WinGetMsg returns FALSE on WM_QUIT, which ends only the inner loop; any answer but yes
    // starts it again.
    if (editor.clean || ConfirmQuitWithChanges()) return;
  }
}

}  // namespace kelvor
