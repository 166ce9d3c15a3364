#include "print/print_thread.h"

#include "os2.h"
#include "shell/editor_state.h"
#include "shell/shell_semaphores.h"

namespace kelvor {

void StartPrintThread() {}

void StopPrintThread() {
  ResetPrintThreadDone();
  if (WinPostQueueMsg(editor.printQueue, WM_USER + 2, MPVOID, MPVOID)) WaitForPrintThreadDone();
}

}  // namespace kelvor
