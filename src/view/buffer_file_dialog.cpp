/*
 * Obtains a file name from the user and passes it on through the shared editor state. AskFileName
 * leaves the path in pathBuffer; ShowFileTitle and KeepFileName then read it from there, so they
 * belong after a successful question. In the build with the system dialog, lastFileName also
 * supplies the name that the next dialog starts with.
 */
#include "view/buffer_file_dialog.h"

#include <cstring>
#include <new>
#include <string>

#include "messages/message_reporter.h"
#ifdef KELVOR16
#include "filedlg16/file_dialogs16.h"
#endif
#include "resources/file_dialog16_ids.h"
#include "resources/string_ids.h"
#include "core/editor_state.h"

namespace kelvor {
namespace {

// Copies at most room - 1 characters and always ends them with a NUL: with room 5, "sector"
// becomes "sect". A null target or a room of 0 leaves everything untouched.
void CopyName(char* target, ULONG room, const char* name) {
  if (target == nullptr || room == 0) return;
  const std::size_t length = strnlen(name, room - 1);
  std::memcpy(target, name, length);
  target[length] = 0;
}

#ifndef KELVOR16
constexpr ULONG kFileDialogSize = 328;
constexpr ULONG kOpenFlags = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG | FDS_MULTIPLESEL;
constexpr ULONG kSaveAsFlags = FDS_CENTER | FDS_HELPBUTTON | FDS_SAVEAS_DIALOG;

constexpr ULONG kFileNameField = 258;  // DID_FILENAME_ED

// The help request has no panel: it is answered and goes no further. The
// name field takes a whole path (an entry field keeps 32 characters unless
// told otherwise).
MRESULT EXPENTRY FileDialogProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_HELP) return 0;
  // The default procedure handles WM_INITDLG first, so that its own set-up of the name field
  // cannot undo the longer limit set below.
  const MRESULT result = WinDefFileDlgProc(dialog, message, mp1, mp2);
  if (message == WM_INITDLG) {
    WinSendDlgItemMsg(dialog, kFileNameField, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), MPVOID);
  }
  return result;
}

// pathBuffer holds the system's maximum path length and its NUL, as start-up
// allocated it.
ULONG PathBufferRoom() {
  // The preset value serves as the fallback if the query stores nothing.
  ULONG maximum = CCHMAXPATH;
  DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, &maximum, sizeof maximum);
  return maximum + 1;
}

void SetPathBuffer(const char* name) { CopyName(editor.pathBuffer, PathBufferRoom(), name); }

// The dialog's title, as the 16-bit build titles its own: the program title
// and " - Open" or " - Save As".
std::string FileDialogTitle(FileQuestion question) {
  char suffix[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, question == FileQuestion::Open ? IDS_OPEN_TITLE : IDS_SAVE_TITLE,
                sizeof suffix, suffix);
  // The bounded length keeps the read inside programTitle even when the title fills its whole
  // length without a NUL.
  return std::string(editor.programTitle, strnlen(editor.programTitle, kProgramTitleLength)) + suffix;
}
#endif

}  // namespace

bool AskFileName(FileQuestion question) {
  if (editor.pathBuffer == nullptr) return false;
#ifdef KELVOR16
  // The build's own dialogs: no selection list, the full name in pathBuffer;
  // an empty name ends the command.
  const ULONG chosen = question == FileQuestion::Open ? OpenBox16() : SaveAsBox16(editor.pathBuffer);
  if (chosen != 1 || editor.pathBuffer[0] == 0) return false;
  CopyName(editor.lastFileName, sizeof editor.lastFileName, editor.pathBuffer);
  return true;
#else
  FILEDLG dialog;
  std::memset(&dialog, 0, sizeof dialog);
  dialog.cbSize = kFileDialogSize;
  dialog.fl = question == FileQuestion::Open ? kOpenFlags : kSaveAsFlags;
  // The dialog structure holds only a pointer to this text, so the string has to live until
  // WinFileDlg returns.
  std::string title = FileDialogTitle(question);
  dialog.pszTitle = title.data();
  dialog.pfnDlgProc = FileDialogProcedure;
  CopyName(dialog.szFullFile, sizeof dialog.szFullFile, editor.lastFileName);
  // Two separate outcomes end here: the dialog could not be run, or it ran and was left without
  // OK. A selection list is freed on this path too.
  if (WinFileDlg(HWND_DESKTOP, editor.frameWindow, &dialog) == NULLHANDLE || dialog.lReturn != DID_OK) {
    if (dialog.papszFQFilename != nullptr) WinFreeFileDlgList(dialog.papszFQFilename);
    return false;
  }
  const bool list = dialog.papszFQFilename != nullptr;
  if (question == FileQuestion::Open) {
    // A count of 0 or 1 means a single name, taken from the list if there is one and from
    // szFullFile if not. With 3 files chosen neither name buffer changes, yet the result is still
    // true.
    if (dialog.ulFQFCount <= 1) {
      SetPathBuffer(list ? (*dialog.papszFQFilename)[0] : dialog.szFullFile);
      if (list) CopyName(editor.lastFileName, sizeof editor.lastFileName, editor.pathBuffer);
    }
  } else if (!list) {
    SetPathBuffer(dialog.szFullFile);
    CopyName(editor.lastFileName, sizeof editor.lastFileName, editor.pathBuffer);
  }
  if (list) WinFreeFileDlgList(dialog.papszFQFilename);
  return true;
#endif
}

const char* NamePart(const char* path) {
  if (path == nullptr) return "";
  const char* name = path;
  // Each separator moves the start just past itself, so the last one decides: "C:\DATA\BOOT.BIN"
  // gives "BOOT.BIN", and a path ending in a separator gives an empty name. The result points into
  // the path and lives only as long as it does.
  for (const char* at = path; *at != 0; ++at) {
    if (*at == '\\' || *at == '/') name = at + 1;
  }
  return name;
}

void ShowFileTitle(USHORT location) {
  char separator[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_TITLE_SEPARATOR, sizeof separator, separator);
  const char* name = NamePart(editor.pathBuffer);
  std::string title(editor.programTitle, strnlen(editor.programTitle, kProgramTitleLength));
  title.append(separator, strnlen(separator, kStringResourceMax));
  title.append(name, strnlen(name, CCHMAXPATH));
  if (!WinSetWindowText(editor.frameWindow, title.c_str())) ReportWindowError(location, editor.frameWindow);
}

bool KeepFileName() {
  // The old copy is freed first, so pointers to the earlier fileName are invalid after this call,
  // whether or not it succeeds. A null pathBuffer is kept as an empty string.
  delete[] editor.fileName;
  editor.fileName = nullptr;
  const char* path = editor.pathBuffer != nullptr ? editor.pathBuffer : "";
  const std::size_t length = std::strlen(path);
  editor.fileName = new (std::nothrow) char[length + 1];
  if (editor.fileName == nullptr) return false;
  std::memcpy(editor.fileName, path, length + 1);
  return true;
}

}  // namespace kelvor
