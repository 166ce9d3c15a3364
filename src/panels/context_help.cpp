/*
 * Shows the context help and repaints the client window when ShowContextHelp returns non-zero.
 */
#include "panels/context_help.h"

#include "panels/help_panels.h"
#include "core/editor_state.h"

namespace kelvor {

void GiveContextHelp() {
  if (ShowContextHelp() != 0) WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
}

}  // namespace kelvor
