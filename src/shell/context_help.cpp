#include "shell/context_help.h"

#include "messages/message_reporter.h"
#include "shell/editor_state.h"

namespace kelvor {
namespace {

constexpr USHORT kNoHelpHereNotice = 24;

bool HasContextHelp(EditorMode mode) {
  return mode == EditorMode::Idle || IsDiskMode(mode) || mode == EditorMode::Volume;
}

}  // namespace

void GiveContextHelp() {
  // The context help panel itself comes with the help panels.
  if (!HasContextHelp(editor.mode)) ShowNotice(editor.frameWindow, kNoHelpHereNotice);
}

}  // namespace kelvor
