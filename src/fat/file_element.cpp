/*
 * Shows an ordinary file in 512-byte elements and writes a changed element back. The editor's mode
 * selects the step: EditFile sets FileOpened and calls ShowFileElement, which goes on to the first
 * look, a forward read or a backward read. Each step opens the file, seeks, reads into the active
 * buffer and closes the file, so no handle is kept between commands. fileOffset is the position
 * wanted and shownOffset the one last shown; a failed step sets the first back to the second.
 * WriteFileElement relies on fileOffset and blockLength describing what the buffer holds.
 */
#include "fat/file_element.h"

#include <cstring>
#include <string>

#include "disk/disk_views.h"
#include "core/text_window.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "messages/value_entry.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/status_bar.h"
#include "view/buffer_file_dialog.h"
#include "view/sector_display.h"
#include "view/sector_editor.h"

namespace kelvor {
namespace {

constexpr ULONG kElementSize = 512;
constexpr ULONG kElementAttributes = FILE_ARCHIVED | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;
// A name that does not exist makes the open fail; neither viewing nor writing creates a file.
constexpr ULONG kOpenIfExists = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
// Media errors come back as return codes instead of going to the system's error handler, and child
// processes do not inherit the handle.
constexpr ULONG kOpenFlags = OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT;

// The call sites of one kind of step: open, seek, read.
struct StepLocations {
  USHORT open;
  USHORT seek;
  USHORT read;
};
constexpr StepLocations kFirstLook = {kLocationFileFirstLookOpen, kLocationFileFirstLookSeek,
                                      kLocationFileFirstLookRead};
constexpr StepLocations kForward = {kLocationFileForwardOpen, kLocationFileForwardSeek, kLocationFileForwardRead};
constexpr StepLocations kBackward = {kLocationFileBackwardOpen, kLocationFileBackwardSeek, kLocationFileBackwardRead};
constexpr StepLocations kForwardAfterDiscard = {kLocationFileForwardAfterDiscardOpen,
                                                kLocationFileForwardAfterDiscardSeek,
                                                kLocationFileForwardAfterDiscardRead};
constexpr StepLocations kRereadAfterDiscard = {kLocationFileRereadAfterDiscardOpen,
                                               kLocationFileRereadAfterDiscardSeek,
                                               kLocationFileRereadAfterDiscardRead};
constexpr StepLocations kBackwardAfterDiscard = {kLocationFileBackwardAfterDiscardOpen,
                                                 kLocationFileBackwardAfterDiscardSeek,
                                                 kLocationFileBackwardAfterDiscardRead};

void Beep(ULONG frequency, ULONG duration) { DosBeep(frequency, duration); }

// Passes on the negated current origin, column first: from row 5, column 10 it asks for a scroll
// by -10 and -5.
void ScrollHome() {
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  ScrollView(static_cast<SHORT>(-originColumn), static_cast<SHORT>(-originRow));
}

// After NO_ERROR the read-only handle belongs to the caller, who has to close it on every path.
APIRET OpenElementFile(HFILE& file, ULONG share) {
  ULONG action = 0;
  return DosOpen(editor.elementFile.c_str(), &file, &action, 0, kElementAttributes, kOpenIfExists,
                 kOpenFlags | share | OPEN_ACCESS_READONLY, nullptr);
}

APIRET SeekTo(HFILE file, ULONG offset) {
  ULONG actual = 0;
  return DosSetFilePtr(file, static_cast<LONG>(offset), FILE_BEGIN, &actual);
}

// One element read into the buffer (nothing without one). The typed changes
// of the element before can no longer be taken back.
APIRET ReadElement(HFILE file, unsigned char* bytes, ULONG& got) {
  EndTypingHistory(editor.typingHistory);
  // Without a buffer the result is NO_ERROR with got at 0, which ReadForward takes for the end of
  // the file.
  got = 0;
  return bytes != nullptr ? DosRead(file, bytes, kElementSize, &got) : NO_ERROR;
}

// A failed open, seek or read: reported; the element shown stays, and so
// does its offset.
void FailStep(APIRET rc, USHORT location) {
  ReportSystemError(rc, location, editor.frameWindow);
  // Left at Idle, a later ShowFileElement reads nothing while the buffer is clean; with unsaved
  // changes it starts over at the first element once the discard is confirmed.
  editor.mode = EditorMode::Idle;
  editor.fileOffset = editor.shownOffset;
}

void ShowElement(ULONG offset, ULONG length) {
  // Both offsets are set together, which makes this element the one FailStep falls back to.
  editor.fileOffset = offset;
  editor.shownOffset = offset;
  editor.blockLength = length;
  editor.blockShown = 1;
  RenderSector('V');
}

// Runs before the step and its discard question, so these menu changes are made even when the step
// then fails or is refused.
void StartElementCall() {
  EnableItem(IDM_PRINT_BUFFER_MENU, true);
  EnableItem(IDM_FILE_POINTER, true);
  // The loop depends on the items from boot sector to cluster having consecutive identifiers.
  for (USHORT item = IDM_BOOT_SECTOR; item <= IDM_CLUSTER; ++item) EnableItem(item, false);
  EnableItem(IDM_ABSOLUTE_SECTOR, false);
  EnableItem(IDM_ABSOLUTE_CYLINDER, false);
  EnableItem(IDM_HEAD, false);
  EnableAllButtons(false);
  if (editor.assistantOpen) {
    // The flag is cleared at once because the posted WM_CLOSE is handled only later; a second call
    // before then posts nothing.
    editor.assistantOpen = 0;
    WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
  }
}

void EndElementCall() {
  ShowPresentationSpace();
  UpdateCursorOffset();
  WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
  InvalidateStatus();
}

// The first look at a file: its size, then its first element.
void FirstLook() {
  HFILE file = NULLHANDLE;
  // The first try denies others all access, so a file in use elsewhere is noticed: the user is
  // warned and the look goes on with sharing allowed.
  ULONG share = OPEN_SHARE_DENYREADWRITE;
  APIRET rc = OpenElementFile(file, share);
  if (rc == ERROR_SHARING_VIOLATION) {
    ShowWarning(editor.frameWindow, kFileInUseWarning);
    share = OPEN_SHARE_DENYNONE;
    rc = OpenElementFile(file, share);
  }
  if (rc != NO_ERROR) return FailStep(rc, kLocationFileFirstOpen);
  ULONG size = 0;
  // Moving to 0 bytes from the end returns the new position, which is the file's size.
  rc = DosSetFilePtr(file, 0, FILE_END, &size);
  DosClose(file);
  if (rc != NO_ERROR) return FailStep(rc, kFirstLook.seek);
  // This is where the last full 512 bytes begin, not a multiple of 512: 1300 bytes give 788. A
  // file of 512 bytes or fewer gives 0.
  editor.lastBlockOffset = size > kElementSize ? size - kElementSize : 0;

  // The share mode that worked above is used again; denying access here would meet the same
  // sharing violation.
  rc = OpenElementFile(file, share);
  if (rc != NO_ERROR) return FailStep(rc, kFirstLook.open);
  ULONG got = 0;
  rc = ReadElement(file, editor.activeBuffer != nullptr ? editor.activeBuffer->bytes : nullptr, got);
  if (rc != NO_ERROR) {
    DosClose(file);
    return FailStep(rc, kFirstLook.read);
  }
  editor.mode = EditorMode::FileForward;
  // An empty file is no error: it is shown with length 0, and the next forward step from a clean
  // buffer only beeps.
  ShowElement(0, got);
  DosClose(file);
}

// Reads the element at `offset` forwards: past the end of the file (no byte
// read) it steps back one element, beeps and reads that one again.
void ReadForward(ULONG offset, const StepLocations& at) {
  HFILE file = NULLHANDLE;
  APIRET rc = OpenElementFile(file, OPEN_SHARE_DENYNONE);
  if (rc != NO_ERROR) return FailStep(rc, at.open);
  // Turns a jump (FilePointerSet) into ordinary forward stepping, so the next call moves on from
  // the element reached. FailStep replaces it with Idle.
  editor.mode = EditorMode::FileForward;
  rc = SeekTo(file, offset);
  if (rc != NO_ERROR) {
    DosClose(file);
    return FailStep(rc, at.seek);
  }
  ULONG got = 0;
  unsigned char* bytes = editor.activeBuffer != nullptr ? editor.activeBuffer->bytes : nullptr;
  rc = ReadElement(file, bytes, got);
  if (rc == NO_ERROR && got == 0) {
    // With a file of 1024 bytes shown at 512, the next offset is 1024, where nothing is read; the
    // step returns to 512 and shows that element again.
    offset = offset <= kElementSize ? 0 : offset - kElementSize;
    Beep(100, 300);
    // Unlike FailStep, this path tells the failure by sound only and leaves the mode at
    // FileForward.
    if (SeekTo(file, offset) != NO_ERROR) {
      Beep(300, 300);
      editor.fileOffset = editor.shownOffset;
      DosClose(file);
      return;
    }
    // There is no second step back: if this read gives no byte either, an element of length 0 is
    // shown.
    rc = ReadElement(file, bytes, got);
  }
  if (rc != NO_ERROR) {
    DosClose(file);
    return FailStep(rc, at.read);
  }
  ShowElement(offset, got);
  DosClose(file);
}

void ReadBackward(const StepLocations& at) {
  HFILE file = NULLHANDLE;
  APIRET rc = OpenElementFile(file, OPEN_SHARE_DENYNONE);
  if (rc != NO_ERROR) return FailStep(rc, at.open);
  // Going back stops at the start: 1300 leads to 788, while 512 or 300 leads to 0. At offset 0 the
  // first element is simply read again.
  const ULONG offset = editor.fileOffset <= kElementSize ? 0 : editor.fileOffset - kElementSize;
  rc = SeekTo(file, offset);
  if (rc != NO_ERROR) {
    DosClose(file);
    return FailStep(rc, at.seek);
  }
  ULONG got = 0;
  rc = ReadElement(file, editor.activeBuffer != nullptr ? editor.activeBuffer->bytes : nullptr, got);
  if (rc != NO_ERROR) {
    DosClose(file);
    return FailStep(rc, at.read);
  }
  ShowElement(offset, got);
  DosClose(file);
}

// The next element's offset; one that would pass 4 GiB is no element.
bool NextOffset(ULONG& offset) {
  // Tested before the addition, because the 32-bit sum would wrap round to a small offset.
  // 0xFFFFFDFF is the last offset with a successor; on false the caller's variable is untouched.
  if (editor.fileOffset > 0xFFFFFFFFu - kElementSize) return false;
  offset = editor.fileOffset + kElementSize;
  return true;
}

void StepWithoutChanges() {
  switch (editor.mode) {
    case EditorMode::FileOpened:
      FirstLook();
      return;
    case EditorMode::FilePointerSet:
      ReadForward(editor.fileOffset, kForward);
      return;
    case EditorMode::FileForward: {
      ULONG offset = 0;
      // A short element is the last one, so the beep comes without opening the file. When the
      // file's size is a multiple of 512, the last element is full and the end is noticed only in
      // ReadForward.
      if (editor.blockLength != kElementSize || !NextOffset(offset)) {
        Beep(100, 300);
        return;
      }
      ReadForward(offset, kForward);
      return;
    }
    case EditorMode::FileBackward:
      ReadBackward(kBackward);
      return;
    default:
      return;
  }
}

void StepDiscardingChanges() {
  if (!ConfirmDiscard()) {
    // No: nothing moves. A jump typed in the offset dialog is dropped with
    // the step, so that the offset still names the element shown.
    if (editor.mode == EditorMode::FilePointerSet) {
      editor.fileOffset = editor.shownOffset;
      editor.mode = EditorMode::FileForward;
    }
    return;
  }
  switch (editor.mode) {
    case EditorMode::FilePointerSet:
      // The read is the same either way; only the location codes reported on a failure differ.
      ReadForward(editor.fileOffset, editor.blockLength == kElementSize ? kForwardAfterDiscard : kRereadAfterDiscard);
      break;
    case EditorMode::FileForward: {
      ULONG offset = 0;
      if (editor.blockLength == kElementSize && NextOffset(offset)) {
        ReadForward(offset, kForwardAfterDiscard);
      } else {
        // With no next element the current one is read again, so the file's bytes replace the
        // typed changes.
        ReadForward(editor.fileOffset, kRereadAfterDiscard);
      }
      break;
    }
    case EditorMode::FileBackward:
      ReadBackward(kBackwardAfterDiscard);
      break;
    default:
      // Reached, for example, from Idle after a failed step: the file is looked at anew from its
      // first element.
      FirstLook();
      break;
  }
  ScrollHome();
  ShowPresentationSpace();
}

// When EditFile gives up, it redraws the block only if the earlier mode is one of these and a
// block was shown.
bool ShowsBlock(EditorMode mode) {
  return IsDiskMode(mode) || IsFileMode(mode) || mode == EditorMode::Volume;
}

// Puts pathBuffer back to a name of the program's own.
void SetPathBuffer(const std::string& name) {
  // One place is kept for the terminator, which std::string::copy does not write. pathBuffer must
  // not be null and needs room for CCHMAXPATH characters.
  const std::string::size_type length = name.size() < CCHMAXPATH - 1 ? name.size() : CCHMAXPATH - 1;
  name.copy(editor.pathBuffer, length);
  editor.pathBuffer[length] = 0;
}

}  // namespace

// The pointer refers to editor.elementFile's own storage and may become invalid when EditFile
// assigns another name.
const char* ElementFileName() { return editor.elementFile.c_str(); }

// After a failed open, size is 0. Nothing in the editor changes, so lastBlockOffset keeps its
// value from the first look.
APIRET QueryElementFileSize(ULONG& size) {
  size = 0;
  HFILE file = NULLHANDLE;
  APIRET rc = OpenElementFile(file, OPEN_SHARE_DENYNONE);
  if (rc != NO_ERROR) return rc;
  rc = DosSetFilePtr(file, 0, FILE_END, &size);
  DosClose(file);
  return rc;
}

void ShowFileElement() {
  StartElementCall();
  // FileOpened needs no question here, because EditFile has dealt with unsaved changes before it
  // makes this call.
  if (editor.clean || editor.mode == EditorMode::FileOpened) {
    StepWithoutChanges();
  } else {
    StepDiscardingChanges();
  }
  // The mode is tested after the step because the step may have changed it: FailStep sets Idle.
  if (IsFileMode(editor.mode)) EndElementCall();
}

void GoFileOffset(HWND client) {
  // The command can come by another way than the menu: without a file shown
  // there is no offset to go to.
  if (IsDisabled(IDM_FILE_POINTER)) return;
  editor.mode = EditorMode::FilePointerSet;
  // ShowFileElement follows whatever the entry returned; if fileOffset is unchanged, the element
  // at that offset is read again.
  if (EnterFilePointer(editor.frameWindow) == kValueAccepted) WinInvalidateRect(client, nullptr, FALSE);
  ShowFileElement();
}

bool EditFile() {
  const HWND frame = editor.frameWindow;
  // Mode and title are kept because both are overwritten below, before the user has had a chance
  // to cancel.
  const EditorMode previousMode = editor.mode;
  char previousTitle[kProgramTitleLength + CCHMAXPATH + kStringResourceMax + 1] = {};
  WinQueryWindowText(frame, sizeof previousTitle, previousTitle);
  // A command that ends without a file leaves everything as it was.
  auto giveUp = [&]() -> bool {
    editor.mode = previousMode;
    WinSetWindowText(frame, previousTitle);
    if (ShowsBlock(previousMode) && editor.blockShown) {
      RenderSector('V');
      ShowPresentationSpace();
    }
    return true;
  };

  editor.mode = EditorMode::FileOpened;
  ClearTextWindow();
  if (!WinSetWindowText(frame, "KELVOR editing file")) ReportWindowError(kLocationFileEditTitle, frame);
  // Only asked here: the changes are dropped once a file is really opened.
  if (!editor.clean && !AskDropUnsaved()) return giveUp();
  if (editor.pathBuffer == nullptr) return giveUp();
  if (editor.firstArgument == nullptr) {
    if (!AskFileName(FileQuestion::Open)) return giveUp();
  } else {
    // The same file every time, whatever the buffer file commands put into
    // pathBuffer meanwhile.
    if (editor.argumentFile.empty()) {
      editor.argumentFile = editor.pathBuffer;
    } else {
      SetPathBuffer(editor.argumentFile);
    }
    std::strncpy(editor.lastFileName, editor.pathBuffer, sizeof editor.lastFileName - 1);
    editor.lastFileName[sizeof editor.lastFileName - 1] = 0;
  }
  if (editor.pathBuffer[0] == 0) return giveUp();
  // The changes are dropped only now that another file is really shown.
  if (!editor.clean) {
    editor.clean = 1;
    EnableItem(IDM_WRITE_BACK_SECTOR, false);
    EnableItem(IDM_WRITE_FILE_ELEMENT, false);
  }
  // The one path that returns false. Unsaved changes have already been dropped by now, so giveUp
  // could not restore the earlier state.
  if (!KeepFileName()) {
    if (!WinSetWindowText(frame, editor.programTitle)) ReportWindowError(kLocationFileResetTitle, frame);
    return false;
  }
  // The name is copied, so later changes to pathBuffer do not alter which file the elements come
  // from.
  editor.elementFile = editor.pathBuffer;
  ShowFileTitle(kLocationFileEditTitle);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  // The attribute byte is split into its two halves: 0x1F gives 1 and 15.
  FillPresentationSpace(static_cast<unsigned char>(editor.textAttribute >> 4),
                        static_cast<unsigned char>(editor.textAttribute & 0x0F));
  EnableItem(IDM_SAVE_BUFFER, true);
  EnableItem(IDM_LOAD_BUFFER, true);
  // ShowFileElement needs this mode to take the path to FirstLook.
  editor.mode = EditorMode::FileOpened;
  ShowFileElement();
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  return true;
}

void WriteFileElement() {
  // Only the element of a file goes back into it: after another target was
  // chosen the buffer holds something else.
  if (!IsFileMode(editor.mode) || editor.elementFile.empty() || editor.activeBuffer == nullptr) return;
  const HWND frame = editor.frameWindow;
  // Both answers must be 1; the second question is not asked when the first is refused.
  if (AskYesNo(frame, kFirstWriteQuestion) != 1 || AskYesNo(frame, kSecondWriteQuestion) != 1) return;
  HFILE file = NULLHANDLE;
  ULONG action = 0;
  // All sharing is denied for the write, so the open fails while another process has the file
  // open.
  APIRET rc = DosOpen(editor.elementFile.c_str(), &file, &action, 0, FILE_NORMAL, kOpenIfExists,
                      kOpenFlags | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationFileWriteOpen, frame);
    return;
  }
  rc = SeekTo(file, editor.fileOffset);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationFileWriteSeek, frame);
    DosClose(file);
    return;
  }
  ULONG written = 0;
  // Only as many bytes as the element holds go back: the last element of a 1300-byte file, at
  // 1024, is written as 276 bytes and not padded to 512.
  const ULONG length = editor.blockLength <= kElementSize ? editor.blockLength : kElementSize;
  rc = DosWrite(file, editor.activeBuffer->bytes, length, &written);
  DosClose(file);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationFileWrite, frame);
    return;
  }
  if (written < length) {
    // The element is not in the file as shown: it stays unsaved, with the
    // write command on, so that it can be written again or is asked about.
    ComposedMessage hold;
    SetMessageTitle(textTable[kTextCommonTitle]);
    FormatMessageBody("Atempting to write %u bytes, %u bytes writen", static_cast<unsigned>(length),
                      static_cast<unsigned>(written));
    ShowWarning(frame, kComposedMessage);
    return;
  }
  // Only a complete write gets here; the failures above return with the clean flag and the typing
  // history as they were.
  editor.clean = 1;
  EndTypingHistory(editor.typingHistory);
  ClearTextWindow();
  ScrollHome();
  RenderSector('V');
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  EnableItem(IDM_WRITE_FILE_ELEMENT, false);
}

}  // namespace kelvor
