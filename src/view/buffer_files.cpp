/*
 * Transfers the active buffer to and from files. The two commands ask for a path, hand it to
 * LoadBufferFile or SaveBufferFile, and bring the title bar and the remembered name into line.
 * Those two functions return 1 as soon as the file was opened; a failed or short transfer is
 * reported to the user but does not change the result.
 */
#include "view/buffer_files.h"

#include <cstring>

#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/buffer_file_dialog.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

constexpr ULONG kBufferFileBytes = 512;
constexpr char kAdvancedFunctions[] = "Advanced Functions";
// While the file is open no other process can open it, and errors come back as return codes
// instead of a system error box.
constexpr ULONG kLoadOpenMode =
    OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READONLY;
constexpr ULONG kSaveOpenMode =
    OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_WRITEONLY;

// A warning of message 4: the title, and the text followed directly by the
// file's name.
void WarnAboutFile(const char* title, const char* text, const char* name) {
  ComposedMessage hold;
  SetMessageTitle(title);
  FormatMessageBody("%s%s", text, name);
  ShowWarning(editor.frameWindow, kComposedMessage);
}

void WarnCannotOpen(const char* name) { WarnAboutFile(editor.programTitle, "Error Opening file -", name); }

}  // namespace

ULONG LoadBufferFile(const char* name) {
  HFILE file = NULLHANDLE;
  ULONG action = 0;
  if (DosOpen(name, &file, &action, 0, FILE_NORMAL, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
              kLoadOpenMode, nullptr) != NO_ERROR) {
    WarnCannotOpen(name);
    return 0;
  }
  ULONG got = 0;
  // The loaded bytes are no typed change: the changes before cannot be taken back over them.
  EndTypingHistory(editor.typingHistory);
  // Without an active buffer nothing is read: rc stays NO_ERROR and got stays 0, which leads to
  // the short-read warning below.
  const APIRET rc =
      editor.activeBuffer != nullptr ? DosRead(file, editor.activeBuffer->bytes, kBufferFileBytes, &got) : NO_ERROR;
  // A short file is no system error: one of 100 bytes replaces the first 100 bytes of the buffer,
  // the rest keep their old contents, and the warning appears.
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationBufferTransfer, editor.frameWindow);
  } else if (got < kBufferFileBytes) {
    WarnAboutFile(kAdvancedFunctions, "Unable to read 512 bytes from file -", name);
  }
  DosClose(file);
  WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
  return 1;
}

ULONG SaveBufferFile(const char* name, char kind) {
  HFILE file = NULLHANDLE;
  ULONG action = 0;
  // An existing file loses its old contents here. The initial size of 1 byte is only a start, as
  // the writes extend the file.
  if (DosOpen(name, &file, &action, 1, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
              kSaveOpenMode, nullptr) != NO_ERROR) {
    WarnCannotOpen(name);
    return 0;
  }
  if (kind == 'F') {
    ULONG written = 0;
    const APIRET rc =
        editor.activeBuffer != nullptr ? DosWrite(file, editor.activeBuffer->bytes, kBufferFileBytes, &written)
                                       : NO_ERROR;
    if (rc != NO_ERROR) {
      ReportSystemError(rc, kLocationBufferTransfer, editor.frameWindow);
    } else if (written < kBufferFileBytes) {
      WarnAboutFile(kAdvancedFunctions, "Unable to write 512 bytes to file -", name);
    }
  } else {
    // The dump finds its target through this shared handle. It is reset before the file is closed,
    // so that later drawing does not meet a closed handle.
    editor.dumpFile = file;
    RenderSector(kind);
    editor.dumpFile = NULLHANDLE;
  }
  DosClose(file);
  return 1;
}

void LoadBufferCommand() {
  if (!WinSetWindowText(editor.frameWindow, "KELVOR loaded buffer")) {
    ReportWindowError(kLocationLoadTitle, editor.frameWindow);
  }
  // AskFileName returns false for a null pathBuffer, so the first character is looked at only when
  // the buffer exists.
  if (!AskFileName(FileQuestion::Open) || editor.pathBuffer[0] == 0) return;
  KeepFileName();
  ShowFileTitle(kLocationLoadTitle);
  LoadBufferFile(editor.pathBuffer);
  EnableItem(IDM_WRITE_BACK_SECTOR, true);
  RenderSector('V');
  ShowPresentationSpace();
}

void SaveAsDialog(char kind) {
  if (!AskFileName(FileQuestion::SaveAs)) return;
  // The full name is opened, so that the file lands in the directory chosen
  // in the dialog whatever the current directory is.
  if (SaveBufferFile(editor.pathBuffer, kind) == 0) return;
  // Reached only once the file was opened; after a failed open the remembered name and the title
  // stay as they were.
  KeepFileName();
  ShowFileTitle(kLocationSaveTitle);
}

}  // namespace kelvor
