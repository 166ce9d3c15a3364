#include "shell/program_run.h"

#include "disk/physical_disk.h"
#include "disk/surface_analysis.h"
#include "core/text_window.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "print/print_thread.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "shell/main_window.h"
#include "view/main_window_size.h"
#include "core/option_items.h"
#include "view/profile_options.h"
#include "print/shell_semaphores.h"
#include "shell/unscramble_messages.h"
#include "view/sector_display.h"
#ifdef KELVOR16
#include "filedlg16/file_dialogs16.h"
#endif

namespace kelvor {
namespace {


USHORT QueryOsVersion() {
#ifdef KELVOR16
  USHORT version = 0;
  DosGetVersion(&version);
  return version;
#else
  ULONG version[2] = {0, 0};
  DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof version);
  return static_cast<USHORT>(version[0] * 256 + version[1]);
#endif
}

// After a good read or write: the text window is cleared first, so that
// nothing of an earlier view stays below a shorter dump (the diagnostic of a
// failed read reaches row 20, a half-sector dump only row 15).
void RedrawSectorView() {
  ClearTextWindow();
  RenderSector('V');
}

// The windows go with the frame: client, presentation space, status bar and
// buttons.
void DestroyWindows() {
  WinDestroyPointer(editor.programIcon);
  editor.programIcon = NULLHANDLE;
  WinDestroyWindow(editor.frameWindow);
  editor.frameWindow = NULLHANDLE;
  editor.clientWindow = NULLHANDLE;
}

// The shutdown from the message queue on.
int ShutDown() {
#ifdef KELVOR16
  // The file dialogs' memory goes before the message queue; pathBuffer with it.
  TermOpenDialog();
  editor.pathBuffer = nullptr;
#endif
  WinDestroyMsgQueue(editor.messageQueue);
  editor.messageQueue = NULLHANDLE;
  WinTerminate(editor.anchorBlock);
  editor.anchorBlock = NULLHANDLE;
  FreeWorkMemory();
  delete[] editor.pathBuffer;
  editor.pathBuffer = nullptr;
  CloseShellSemaphores();
  DosError(FERR_ENABLEHARDERR | FERR_ENABLEEXCEPTION);
  return kExitNormal;
}

}  // namespace

StartResult StartProgram(int argumentCount, char* arguments[]) {
  editor.argumentCount = argumentCount;
  editor.firstArgument = argumentCount >= 2 ? arguments[1] : nullptr;
  DosError(FERR_DISABLEHARDERR | FERR_DISABLEEXCEPTION);
  editor.osVersion = QueryOsVersion();
  CreateShellSemaphores();
  editor.redrawSectorView = RedrawSectorView;

  editor.anchorBlock = WinInitialize(0);
  if (editor.anchorBlock == NULLHANDLE) return StartResult::Failed;
  UnscrambleMessages();
  editor.messageQueue = WinCreateMsgQueue(editor.anchorBlock, 0);
  if (editor.messageQueue == NULLHANDLE) return StartResult::Failed;
  editor.programIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, kMainResources);

  if (!CreateMainWindow()) return StartResult::NoWindow;
  LoadOptions();
  SizeMainWindow();
  if (!AllocateWorkMemory()) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationWorkMemory, editor.frameWindow);
    return StartResult::Failed;
  }
  editor.activeBuffer = IsChecked(IDM_SECOND_BUFFER) ? editor.secondBuffer : editor.firstBuffer;
  StartPrintThread();
  // The file named on the command line is opened as Edit > File opens one,
  // once the buffers are there and the options applied: posted only now, so
  // that a box of the start-up (the first-start notice) does not run it
  // earlier, and a later reset does not open it again.
  if (editor.firstArgument != nullptr) {
    WinPostMsg(editor.frameWindow, WM_COMMAND, MPFROMSHORT(IDM_EDIT_FILE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }
  return StartResult::Running;
}

int EndProgram() {
  delete[] editor.fileName;
  editor.fileName = nullptr;
  StopSurfaceAnalyses();
  const bool printThreadEnded = StopPrintThread();
  DestroyWindows();
  const int exitCode = ShutDown();
  // An abandoned print job's thread may still wait for the spooler: the
  // process ends here, before any exit handler frees what that thread uses.
  if (!printThreadEnded) DosExit(EXIT_PROCESS, static_cast<ULONG>(exitCode));
  return exitCode;
}

int EndWithoutWindow() { return ShutDown(); }

int RunProgram(int argumentCount, char* arguments[]) {
  switch (StartProgram(argumentCount, arguments)) {
    case StartResult::Failed:
      return kExitFailed;
    case StartResult::NoWindow:
      return EndWithoutWindow();
    case StartResult::Running:
      break;
  }
  RunMessageLoop();
  return EndProgram();
}

}  // namespace kelvor
