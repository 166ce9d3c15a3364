/*
 * Builds one hidden frame window with the program's menu and lends its handles to the shared
 * editor state. The first ProgramMenuReady call creates it; later calls only point the editor at
 * it again.
 */
#include "program_window.h"

#include <cstdlib>

#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"

namespace bench {
namespace {

struct ProgramMenu {
  HAB anchor = NULLHANDLE;
  HMQ queue = NULLHANDLE;
  HWND frame = NULLHANDLE;

  ProgramMenu() {
    // The final 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    anchor = WinInitialize(0);
    if (anchor == NULLHANDLE) return;
    queue = WinCreateMsgQueue(anchor, 0);
    KvrBindResources(&kelvor::programResources);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "", 0, NULLHANDLE, kelvor::kMainResources,
                               nullptr);
  }
  // Tears down in reverse order of creation, clearing the editor's frame handle first if it still
  // names this window.
  ~ProgramMenu() {
    if (kelvor::editor.frameWindow == frame) kelvor::editor.frameWindow = NULLHANDLE;
    if (frame != NULLHANDLE) WinDestroyWindow(frame);
    if (queue != NULLHANDLE) WinDestroyMsgQueue(queue);
    if (anchor != NULLHANDLE) WinTerminate(anchor);
  }
};

}  // namespace

bool ProgramMenuReady() {
  // Constructed once, so a failed start is not retried.
  static ProgramMenu menu;
  if (menu.frame == NULLHANDLE) return false;
  kelvor::editor.anchorBlock = menu.anchor;
  kelvor::editor.messageQueue = menu.queue;
  kelvor::editor.frameWindow = menu.frame;
  return true;
}

}  // namespace bench
