/*
 * Builds the main window and the state that hangs on it. CreateMainWindow registers the window
 * classes, creates and subclasses the frame, resets the shell, and then sets up the path buffer
 * with the first program argument. The order matters, since later steps use the frame handle and
 * title stored in the shared editor state by earlier ones.
 */
#include "shell/main_window.h"

#include <cstring>
#include <new>
#include <string>

#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "shell/start_state.h"
#include "view/status_bar.h"
#ifdef KELVOR16
#include "filedlg16/file_dialogs16.h"
#include "resources/string_ids.h"
#endif

namespace kelvor {
namespace {

constexpr USHORT kNewestKnownVersion = 0x5A63;
#ifdef KELVOR16
constexpr ULONG kArgumentLimit = 254;
#endif

ULONG QueryMaximumPath() {
  // This value stands if the system query fails, so the caller still gets a usable length.
  ULONG maximum = CCHMAXPATH;
#ifdef KELVOR16
  USHORT length = 0;
  const APIRET rc = DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&length), sizeof length);
  if (rc == 0) maximum = length;
#else
  const APIRET rc = DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, &maximum, sizeof maximum);
#endif
  ReportSystemError(rc, kLocationMaximumPath, editor.frameWindow);
  return maximum;
}

}  // namespace

void CopyFileArgument(char* pathBuffer, ULONG maximumPath, const char* argument) {
  ULONG limit = maximumPath;
#ifdef KELVOR16
  if (limit > kArgumentLimit) limit = kArgumentLimit;
#endif
  // The fully qualified name, so that a relative name keeps naming the file
  // in the directory the program was started in after a file dialog has
  // made another directory current.
  std::string full(limit + 2, '\0');
#ifdef KELVOR16
  const USHORT room = static_cast<USHORT>(full.size() < 0xFFFF ? full.size() : 0xFFFF);
  const bool qualified =
      DosQPathInfo(argument, FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(full.data()), room, 0) == NO_ERROR;
#else
  const bool qualified = DosQueryPathInfo(argument, FIL_QUERYFULLNAME, full.data(), full.size()) == NO_ERROR;
#endif
  // A full name longer than the limit is not cut, since a shortened path could name another file;
  // the argument is then used as given. The pointer may now refer to `full`, which must live until
  // the copy below is done.
  if (qualified && strnlen(full.c_str(), full.size()) <= limit) argument = full.c_str();
  ULONG length = 0;
  while (length < limit && argument[length] != 0) ++length;
  std::memcpy(pathBuffer, argument, length);
  // The terminator can land at index maximumPath, hence the extra byte the buffer needs. With a
  // limit of 260, a 300-character argument keeps its first 260 characters and ends at index 260.
  pathBuffer[length] = 0;
}

bool CreateMainWindow() {
  const HAB anchor = editor.anchorBlock;
  // The report after the creation tells what its calls left, and only that.
  ForgetWindowError();
  if (!WinRegisterClass(anchor, kClientClass, ClientWindowProcedure, CS_SIZEREDRAW | CS_SYNCPAINT, 0) ||
      !WinRegisterClass(anchor, kFrameSubclass, SubframeProcedure, 0, 0) ||
      !WinRegisterClass(anchor, kStatusClass, StatusWindowProcedure, CS_SIZEREDRAW | CS_SYNCPAINT, 0)) {
    return false;
  }
  ULONG frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                     FCF_VERTSCROLL | FCF_HORZSCROLL | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
  HWND client = NULLHANDLE;
  editor.frameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &frameFlags, kClientClass, nullptr,
                                          WS_VISIBLE | WS_CLIPCHILDREN, NULLHANDLE, kMainResources, &client);
  if (editor.frameWindow == NULLHANDLE) return false;
  // Messages sent to the client during creation arrive before frameWindow and clientWindow are
  // set.
  editor.clientWindow = client;

  if (editor.osVersion > kNewestKnownVersion) ShowNotice(editor.frameWindow, kNewerSystemNotice);
  // Read before the path buffer is made, because the 16-bit Open dialog takes this title.
  WinQueryWindowText(editor.frameWindow, sizeof editor.programTitle, editor.programTitle);
  // SubframeProcedure forwards to the procedure saved here; while it is null, messages go to
  // WinDefWindowProc instead.
  editor.oldFrameProcedure = WinSubclassWindow(editor.frameWindow, SubframeProcedure);
  ReportWindowError(kLocationFrameCreation, editor.frameWindow);
  ResetToStartState();

  const ULONG maximumPath = QueryMaximumPath();
#ifdef KELVOR16
  // The Open dialog's result buffer is pathBuffer.
  editor.pathBuffer = InitOpenDialog(editor.programTitle, IDS_ALL_FILES);
#else
  editor.pathBuffer = new (std::nothrow) char[maximumPath + 1];
#endif
  // Running out of memory is reported but does not stop the start: the result is still true and
  // pathBuffer stays null.
  if (editor.pathBuffer == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationPathBuffer, editor.frameWindow);
  } else {
    editor.pathBuffer[0] = 0;
    if (editor.firstArgument != nullptr) CopyFileArgument(editor.pathBuffer, maximumPath, editor.firstArgument);
  }
  return true;
}

}  // namespace kelvor
