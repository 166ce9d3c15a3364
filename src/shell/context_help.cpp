/*
 * Shows context help and repaints the client window when the panel returns nonzero.
 */
#include "shell/context_help.h"

#include "panels/help_panels.h"
#include "shell/editor_state.h"

namespace kelvor {

void GiveContextHelp() {
  if (ShowContextHelp() != 0) WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
}

}  // namespace kelvor
