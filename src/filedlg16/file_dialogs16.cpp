/*
 * Runs two modal file dialogs, one to save and one to open, through a single message handler that
 * a DialogKind table adapts to each. Run provides the buffers and publishes them in running while
 * the dialog is up. A line chosen in a list only changes the name field; OK or a double click then
 * has Interpret read that field, which changes directory, sets a new pattern or delivers a full
 * name. The process's current drive and directory are the shared position: the lists are searched
 * relative to them. The open dialog also needs InitOpenDialog before it and TermOpenDialog after
 * it.
 */
#include "filedlg16/file_dialogs16.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "filedlg16/file_name_rules.h"
#include "resources/file_dialog16_ids.h"
#include "resources/string_ids.h"
#include "core/editor_state.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

// What differs between the two dialogs.
struct DialogKind {
  // Also guards the use of openState, which may be null while the Save as dialog runs.
  bool open;
  USHORT nameField;
  USHORT directoryList;
  USHORT directoryLine;
  USHORT okButton;
  USHORT cancelButton;
  USHORT helpButton;
  USHORT notReady;       // 801 / 1002
  USHORT notReadyOther;  // 802 / 1003
  USHORT badPath;        // 803 / 1004
  USHORT dosError;       // 805 / 1006
  USHORT noMemory;       // 806 / 1007
  USHORT noHelp;         // 807 / 1008
  USHORT titleSuffix;    // 808 / 1009
};

// The values are matched to the fields by position, and nearly all are plain USHORT ids, so two
// swapped lines would still compile. A new field of DialogKind needs its value at the same place
// in both tables.
constexpr DialogKind kSaveAs = {false,
                                ID_SAVE_AS_NAME,
                                ID_SAVE_AS_DIRECTORIES,
                                ID_SAVE_AS_DIRECTORY_LINE,
                                ID_SAVE_AS_OK,
                                ID_SAVE_AS_CANCEL,
                                ID_SAVE_AS_HELP,
                                IDS_SAVE_NOT_READY,
                                IDS_SAVE_NOT_READY_OTHER,
                                IDS_SAVE_BAD_PATH,
                                IDS_SAVE_DOS_ERROR,
                                IDS_SAVE_NO_MEMORY,
                                IDS_SAVE_NO_HELP,
                                IDS_SAVE_TITLE};
constexpr DialogKind kOpen = {true,
                              ID_OPEN_NAME,
                              ID_OPEN_DIRECTORIES,
                              ID_OPEN_DIRECTORY_LINE,
                              ID_OPEN_OK,
                              ID_OPEN_CANCEL,
                              ID_OPEN_HELP,
                              IDS_OPEN_NOT_READY,
                              IDS_OPEN_NOT_READY_OTHER,
                              IDS_OPEN_BAD_PATH,
                              IDS_OPEN_DOS_ERROR,
                              IDS_OPEN_NO_MEMORY,
                              IDS_OPEN_NO_HELP,
                              IDS_OPEN_TITLE};

// The Open dialog's state for the whole run, from InitOpenDialog to
// TermOpenDialog.
struct OpenState {
  // Size in bytes of each of the three buffers, with the closing zero.
  ULONG room = 0;
  char* result = nullptr;     // the program's pathBuffer
  char* pattern = nullptr;    // the current file pattern
  char* directory = nullptr;  // the full current directory
  // Kept across runs so that SelectOnFocus can return to the line; it is compared with the list's
  // count there, since a refill may have made the list shorter.
  LONG lastDirectoryLine = -1;
  std::string caption;
};
OpenState* openState = nullptr;

// The buffers of the dialog that runs (one at a time: both are modal).
struct Work {
  ULONG room = 0;
  char* field = nullptr;      // the name field's text
  char* directory = nullptr;  // the full current directory
  char* output = nullptr;     // where the full name is delivered
  const DialogKind* kind = nullptr;
  PFNWP listProcedure = nullptr;  // of the list boxes, which the dialog subclasses
};
// Points to a local of Run, so it is set only while WinDlgBox runs.
Work* running = nullptr;

// How many of the next NewBuffer calls report no memory. Each attempt uses one up, a repeat after
// OK included, so a count of 2 makes the user answer twice before a buffer is really allocated.
int failingAllocations = 0;

// The longest path plus its closing zero. The preset length stands if the query writes nothing,
// which makes the room CCHMAXPATH.
ULONG PathRoom() {
  USHORT length = CCHMAXPATH - 1;
  DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&length), sizeof length);
  return static_cast<ULONG>(length) + 1;
}

// The array starts zeroed, so a load that writes nothing gives an empty text; InitOpenDialog
// relies on that to notice a pattern it has to replace.
std::string LoadText(USHORT id) {
  char text[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, id, sizeof text, text);
  return text;
}

ULONG Box(HWND dialog, const std::string& text, ULONG buttons) {
  return WinMessageBox(HWND_DESKTOP, dialog, text.c_str(), editor.programTitle, 0, buttons | MB_MOVEABLE);
}

// A file-system failure told with the dialog's texts.
void ReportFileError(HWND dialog, const DialogKind& kind, APIRET rc) {
  if (rc == ERROR_NOT_READY) {
    Box(dialog, LoadText(kind.notReady), MB_OK);
  } else if (kind.open && rc == ERROR_FILE_NOT_FOUND) {
    // Only the Open dialog has a text for this error; in Save as it falls through to the general
    // text with the error number.
    Box(dialog, LoadText(IDS_OPEN_NOT_FOUND), MB_CANCEL);
  } else if (rc == ERROR_PATH_NOT_FOUND || rc == ERROR_INVALID_DRIVE) {
    Box(dialog, LoadText(kind.badPath), MB_CANCEL);
  } else {
    Box(dialog, LoadText(kind.dosError) + std::to_string(rc), MB_CANCEL);
  }
}

// A zeroed buffer, or nullptr when there is no memory.
char* NewBuffer(ULONG size) {
  if (failingAllocations > 0) {
    --failingAllocations;
    return nullptr;
  }
  char* buffer = new (std::nothrow) char[size];
  if (buffer != nullptr) std::memset(buffer, 0, size);
  return buffer;
}

// A work buffer; without memory the user is asked: OK tries again, Cancel
// gives up (nullptr).
char* AllocateWorkBuffer(HWND owner, USHORT noMemoryText, ULONG size) {
  while (true) {
    if (char* buffer = NewBuffer(size)) return buffer;
    if (Box(owner, LoadText(noMemoryText), MB_OKCANCEL) != MBID_OK) return nullptr;
  }
}

// Cuts the text to fit and always closes it: with room 4, "ABCDE" becomes "ABC". Interpret refuses
// a full name that would be cut before it gets as far as Deliver.
void CopyInto(char* buffer, ULONG room, const std::string& text) {
  if (buffer == nullptr || room == 0) return;
  const std::size_t length = text.size() < room ? text.size() : room - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

// The system counts drives from 1 for A, so 3 gives 'C'. A 0, left when the query wrote nothing,
// is taken as C as well.
char CurrentDrive() {
  USHORT drive = 0;
  ULONG map = 0;
  DosQCurDisk(&drive, &map);
  return static_cast<char>('A' + (drive == 0 ? 2 : drive - 1));
}

// The system returns the directory without drive and leading backslash, for example "TOOLS\BIN",
// and an empty text for the root. A failure also leaves the text empty, so callers that must tell
// the two apart need the return code.
APIRET QueryDirectory(char drive, std::string& directory) {
  BYTE text[CCHMAXPATH] = {};
  USHORT length = sizeof text;
  const APIRET rc = DosQCurDir(static_cast<USHORT>(drive - 'A' + 1), text, &length);
  directory = rc == NO_ERROR ? reinterpret_cast<const char*>(text) : "";
  return rc;
}

// The full current path (drive, ":\" and directory), kept in the dialog's
// directory buffer.
std::string CurrentPath() {
  const char drive = CurrentDrive();
  std::string directory;
  // The return code is not looked at: for a drive that does not answer, the path becomes its root,
  // such as "A:\".
  QueryDirectory(drive, directory);
  const std::string path = std::string(1, drive) + ":\\" + directory;
  if (running != nullptr) CopyInto(running->directory, running->room, path);
  return path;
}

// Whether the path is a directory: a search for "*" in it finds an entry.
// NO_ERROR when it is; ERROR_NOT_READY and ERROR_INVALID_DRIVE pass on;
// any other failure means "no directory" (ERROR_PATH_NOT_FOUND).
APIRET ProbeDirectory(const std::string& path) {
  // A root already ends in a backslash and gets no second one: "C:\" is searched as "C:\*",
  // "C:\TOOLS" as "C:\TOOLS\*".
  std::string search = path;
  if (search.empty() || search.back() != '\\') search += '\\';
  search += '*';
  HDIR handle = HDIR_CREATE;
  FILEFINDBUF3 found = {};
  ULONG count = 1;
  // With FILE_DIRECTORY in the mask the "." entry matches, so a subdirectory without files still
  // counts as a directory.
  const APIRET rc = DosFindFirst(search.c_str(), &handle, FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM | FILE_READONLY,
                                 &found, sizeof found, &count, FIL_STANDARD);
  if (rc == NO_ERROR) DosFindClose(handle);
  if (rc == NO_ERROR && count > 0) return NO_ERROR;
  // Interpret reports these two and stops. For the remaining failures it goes on and treats the
  // last part of the path as a file name, so the distinction must be kept.
  if (rc == ERROR_NOT_READY || rc == ERROR_INVALID_DRIVE) return rc;
  return ERROR_PATH_NOT_FOUND;
}

// True when the file exists (a file, not a directory).
bool FileExists(const std::string& path) {
  HDIR handle = HDIR_CREATE;
  FILEFINDBUF3 found = {};
  ULONG count = 1;
  // FILE_DIRECTORY is left out of the mask, which keeps a directory of the same name from
  // matching.
  const APIRET rc = DosFindFirst(path.c_str(), &handle, FILE_HIDDEN | FILE_SYSTEM | FILE_READONLY | FILE_ARCHIVED,
                                 &found, sizeof found, &count, FIL_STANDARD);
  if (rc == NO_ERROR) DosFindClose(handle);
  return rc == NO_ERROR && count > 0;
}

// Makes the directory (with its drive) current.
APIRET MakeCurrent(const std::string& directory) {
  if (directory.size() < 2 || directory[1] != ':') return ERROR_PATH_NOT_FOUND;
  // The drive is selected before the directory. If DosChDir then fails, the new drive stays
  // selected.
  const APIRET rc = DosSelectDisk(static_cast<USHORT>(directory[0] - 'A' + 1));
  if (rc != NO_ERROR) return rc;
  std::string target = directory;
  // "C:" alone would mean whatever directory is current on C; the backslash makes it the root.
  if (target.size() == 2) target += '\\';
  return DosChDir(target.c_str(), 0);
}

// The drives to list: A and B when present, the others when they answer or
// are only not ready.
std::vector<char> ListedDrives() {
  USHORT drive = 0;
  ULONG map = 0;
  DosQCurDisk(&drive, &map);
  std::vector<char> drives;
  // Without this, querying a drive with no medium would bring up the system's error pop-up instead
  // of returning ERROR_NOT_READY.
  DosError(FERR_DISABLEHARDERR);
  for (int i = 0; i < 26; ++i) {
    if ((map & (1UL << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    std::string directory;
    // A and B are accepted from the drive map alone, so building the list does not access the
    // diskette drives.
    const APIRET rc = letter <= 'B' ? NO_ERROR : QueryDirectory(letter, directory);
    if (rc == NO_ERROR || rc == ERROR_NOT_READY) drives.push_back(letter);
  }
  return drives;
}

// The entries of a search, with their attributes.
struct Entry {
  std::string name;
  ULONG attributes;
};
// A search that fails gives an empty list, just like one without a match, and nothing is reported.
// A pattern without a path is looked up in the current directory.
std::vector<Entry> Search(const std::string& pattern, ULONG attributes) {
  std::vector<Entry> entries;
  HDIR handle = HDIR_CREATE;
  FILEFINDBUF3 found = {};
  ULONG count = 1;
  APIRET rc = DosFindFirst(pattern.c_str(), &handle, attributes, &found, sizeof found, &count, FIL_STANDARD);
  while (rc == NO_ERROR && count > 0) {
    entries.push_back({std::string(found.achName, found.cchName), found.attrFile});
    // The count is both input and output: the call overwrites it with the number found, so it has
    // to be set again before each request.
    count = 1;
    rc = DosFindNext(handle, &found, sizeof found, &count);
  }
  // The handle differs from HDIR_CREATE only once a search was opened, so a search that never
  // started is not closed.
  if (handle != HDIR_CREATE) DosFindClose(handle);
  return entries;
}

// The directory line, shortened to the width of its static as the text is
// measured in the static's presentation space.
void ShowDirectoryLine(HWND dialog, const DialogKind& kind) {
  const std::string path = CurrentPath();
  const HWND line = WinWindowFromID(dialog, kind.directoryLine);
  RECTL rectangle = {};
  WinQueryWindowRect(line, &rectangle);
  const HPS space = WinGetPS(line);
  // Without a presentation space nothing can be measured, and the path is shown unshortened.
  if (space == NULLHANDLE) {
    WinSetWindowText(line, path.c_str());
    return;
  }
  const auto width = [space](const std::string& text) -> long {
    POINTL box[TXTBOX_COUNT] = {};
    if (!GpiQueryTextBox(space, static_cast<LONG>(text.size()), text.c_str(), TXTBOX_COUNT, box)) return 0;
    // The concatenation point is where following text would start, so its x is the full advance
    // width of the string. A failed measurement counts as width 0.
    return box[TXTBOX_CONCAT].x;
  };
  const std::string shown = ShortenDirectoryLine(path, rectangle.xRight - rectangle.xLeft, width);
  WinReleasePS(space);
  WinSetWindowText(line, shown.c_str());
}

void FillDirectoryList(HWND dialog, const DialogKind& kind) {
  const HWND list = WinWindowFromID(dialog, kind.directoryList);
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  // The Open dialog asks for more than directories here; ListedAsDirectory then decides from the
  // name and attributes which entries go into the list.
  const ULONG attributes = kind.open ? FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY : FILE_DIRECTORY;
  for (const Entry& entry : Search("*", attributes)) {
    if (ListedAsDirectory(kind.open, entry.name, entry.attributes)) WinInsertLboxItem(list, LIT_SORTASCENDING, entry.name.c_str());
  }
  LONG at = 0;
  for (char drive : ListedDrives()) {
    const std::string line = std::string("[") + drive + ":]";
    WinInsertLboxItem(list, at++, line.c_str());
  }
  if (!kind.open) WinEnableWindow(list, WinQueryLboxCount(list) > 0);
}

void FillFileList(HWND dialog) {
  const HWND list = WinWindowFromID(dialog, ID_OPEN_FILES);
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  for (const Entry& entry : Search(openState->pattern, FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED)) {
    if ((entry.attributes & FILE_DIRECTORY) == 0) WinInsertLboxItem(list, LIT_SORTASCENDING, entry.name.c_str());
  }
}

// Works from the current directory and, in the Open dialog, from the stored pattern. A caller that
// changes either must do so before calling, or the lists show the old state.
void Refill(HWND dialog, const DialogKind& kind) {
  ShowDirectoryLine(dialog, kind);
  FillDirectoryList(dialog, kind);
  if (kind.open) FillFileList(dialog);
}

std::string FieldText(HWND dialog, USHORT field) {
  // Cleared first so that a query that writes nothing reads as an empty field and not as the text
  // of the call before.
  running->field[0] = 0;
  WinQueryDlgItemText(dialog, field, static_cast<LONG>(running->room), running->field);
  return running->field;
}

std::string ListLine(HWND list, LONG index) {
  char text[CCHMAXPATH] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
  return text;
}

void Deliver(HWND dialog, const std::string& name) {
  CopyInto(running->output, running->room, name);
  // The 1 is the only dialog result that Run passes on as success.
  WinDismissDlg(dialog, 1);
}

// The current drive must answer: a drive that is not ready is asked about,
// OK tries again and Cancel goes on to the next listed drive. False when no
// drive answers, or on any other error (reported).
bool FindReadyDrive(HWND dialog, const DialogKind& kind) {
  // The list is built once, in ascending letter order, which the search for the next drive depends
  // on.
  const std::vector<char> drives = ListedDrives();
  std::size_t tried = 0;
  while (true) {
    std::string directory;
    const APIRET rc = QueryDirectory(CurrentDrive(), directory);
    if (rc == NO_ERROR) return true;
    if (rc != ERROR_NOT_READY) {
      ReportFileError(dialog, kind, rc);
      return false;
    }
    if (Box(dialog, LoadText(kind.notReadyOther), MB_OKCANCEL) == MBID_OK) continue;
    // Only Cancel counts as a drive tried, so OK may be repeated without limit. With three listed
    // drives the third Cancel ends the search.
    if (drives.empty() || ++tried >= drives.size()) return false;
    const char current = CurrentDrive();
    // Finds the first listed letter above the current one. With A, C and D listed, C leads to D,
    // and D runs off the end and wraps to A.
    std::size_t next = 0;
    while (next < drives.size() && drives[next] <= current) ++next;
    if (next == drives.size()) next = 0;  // wrapping after Z
    DosSelectDisk(static_cast<USHORT>(drives[next] - 'A' + 1));
  }
}

void StartDialog(HWND dialog, const DialogKind& kind) {
  TrimSystemMenu(dialog, false);
  const std::string caption = kind.open ? openState->caption : std::string(editor.programTitle);
  const std::string title = caption + LoadText(kind.titleSuffix);
  WinSetWindowText(dialog, title.c_str());
  // One less than the room leaves space for the closing zero when FieldText copies the field into
  // a buffer of PathRoom() bytes. An entry field's default limit is far shorter than a path.
  WinSendDlgItemMsg(dialog, kind.nameField, EM_SETTEXTLIMIT, MPFROMSHORT(PathRoom() - 1), MPVOID);
  if (!FindReadyDrive(dialog, kind)) {
    // Dismissed while still initialising, the dialog ends with 0, and Run returns as after a
    // Cancel.
    WinDismissDlg(dialog, 0);
    return;
  }
  Refill(dialog, kind);
  if (kind.open) WinSetDlgItemText(dialog, kind.nameField, openState->pattern);
}

// The name field read as the dialog's rules say. Delivers, refills or
// complains; the dialog stays open unless a name was delivered.
void Interpret(HWND dialog, const DialogKind& kind) {
  const std::string field = FieldText(dialog, kind.nameField);
  const HWND nameWindow = WinWindowFromID(dialog, kind.nameField);
  // A copy, empty for Save as. It is also what the field is set to after a change of directory:
  // Open shows its pattern again, Save as an empty field.
  const std::string pattern = kind.open ? openState->pattern : "";
  if (field.empty()) {
    if (kind.open) {
      Box(dialog, LoadText(IDS_OPEN_NO_NAME), MB_CANCEL);
      WinSetFocus(HWND_DESKTOP, nameWindow);
    } else {
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kind.directoryList));
    }
    return;
  }
  // A field that still holds just the pattern names no file, so OK only moves the focus to the
  // directories. This is the case right after the dialog opens.
  if (kind.open && field == pattern) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kind.directoryList));
    return;
  }
  // Save as must end in one file, so a pattern is refused here; the Open dialog takes one as its
  // new filter further down.
  if (!kind.open && HasWildcards(field)) {
    Box(dialog, LoadText(kind.badPath), MB_CANCEL);
    return;
  }
  std::string path;
  const auto directoryOf = [](char drive) {
    std::string directory;
    QueryDirectory(drive, directory);
    return directory;
  };
  DosError(FERR_DISABLEHARDERR);
  if (!ComposeFieldPath(field, CurrentDrive(), directoryOf, path)) {
    Box(dialog, LoadText(kind.badPath), MB_CANCEL);
    return;
  }
  // The fully qualified name: "." and ".." applied, as the file system
  // resolves it; a drive that is not ready or absent is told here.
  std::vector<char> qualified(running->room, 0);
  APIRET rc = DosQPathInfo(path.c_str(), FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(qualified.data()),
                           static_cast<USHORT>(qualified.size() > 0xFFFF ? 0xFFFF : qualified.size()), 0);
  if (rc == ERROR_NOT_READY || rc == ERROR_INVALID_DRIVE) return ReportFileError(dialog, kind, rc);
  // After any other failure the path stays as composed, and the tests below decide what it is.
  if (rc == NO_ERROR) path = qualified.data();
  // The directory test comes before the file tests: "C:\TOOLS" is entered if it is a directory,
  // and only otherwise split into "C:\" and the name "TOOLS".
  rc = ProbeDirectory(path);
  if (rc == ERROR_NOT_READY || rc == ERROR_INVALID_DRIVE) return ReportFileError(dialog, kind, rc);
  if (rc == NO_ERROR) {
    rc = MakeCurrent(path);
    if (rc != NO_ERROR) return ReportFileError(dialog, kind, rc);
    Refill(dialog, kind);
    WinSetDlgItemText(dialog, kind.nameField, pattern.c_str());
    return;
  }
  std::string directory;
  std::string name;
  SplitDirectoryAndName(path, directory, name);
  const std::string full = JoinDirectoryAndName(directory, name);
  // A name the result buffer cannot hold whole would be a different file.
  if (name.empty() || full.size() >= running->room) {
    Box(dialog, LoadText(kind.badPath), MB_CANCEL);
    return;
  }
  if (kind.open) {
    if (HasWildcards(name)) {
      if (ProbeDirectory(directory) == NO_ERROR) {
        rc = MakeCurrent(directory);
        if (rc != NO_ERROR) return ReportFileError(dialog, kind, rc);
      }
      // Only the name part is stored, and before Refill, because FillFileList searches with it in
      // the current directory.
      CopyInto(openState->pattern, openState->room, name);
      Refill(dialog, kind);
      WinSetDlgItemText(dialog, kind.nameField, openState->pattern);
      return;
    }
    if (!FileExists(path)) {
      Box(dialog, LoadText(IDS_OPEN_NOT_FOUND), MB_CANCEL);
      return;
    }
  } else if (FileExists(path) &&
             Box(dialog, LoadText(IDS_SAVE_OVERWRITE), MB_YESNO | MB_DEFBUTTON2) != MBID_YES) {
    // Reached only when the file exists and the answer was not Yes. No is the default button, and
    // the dialog stays open for another name.
    return;
  }
  // Leaves the file's directory current, so the next dialog starts there. For Save as this is also
  // the step that catches a directory that does not exist, before a name is delivered.
  rc = MakeCurrent(directory);
  if (rc != NO_ERROR) return ReportFileError(dialog, kind, rc);
  Deliver(dialog, full);
}

// A directory line chosen in the list: "name\" or "X:" into the field (with
// the pattern in the Open dialog).
void TakeDirectoryLine(HWND dialog, const DialogKind& kind) {
  const HWND list = WinWindowFromID(dialog, kind.directoryList);
  const LONG index = WinQueryLboxSelectedItem(list);
  if (index < 0) return;
  if (kind.open) openState->lastDirectoryLine = index;
  std::string line = ListLine(list, index);
  // A drive line such as "[C:]" has four characters, and the middle two, "C:", are kept. A
  // directory "TOOLS" becomes "TOOLS\"; with the pattern "*.IMG" the Open dialog's field then
  // reads "C:*.IMG" or "TOOLS\*.IMG".
  if (line.size() == 4 && line[0] == '[' && line[3] == ']') {
    line = line.substr(1, 2);
  } else {
    line += "\\";
  }
  if (kind.open) line += openState->pattern;
  WinSetDlgItemText(dialog, kind.nameField, line.c_str());
}

void TakeFileLine(HWND dialog) {
  const HWND list = WinWindowFromID(dialog, ID_OPEN_FILES);
  const LONG index = WinQueryLboxSelectedItem(list);
  if (index < 0) return;
  const std::string name = ListLine(list, index);
  WinSetDlgItemText(dialog, ID_OPEN_NAME, name.c_str());
  // The full name is noted on selection already, ahead of any delivery, since SelectOnFocus finds
  // the chosen line again through this buffer.
  CopyInto(openState->result, openState->room, JoinDirectoryAndName(CurrentPath(), name));
}

// A list that gets the focus with nothing selected gets a line selected.
void SelectOnFocus(HWND dialog, const DialogKind& kind, USHORT listId) {
  const HWND list = WinWindowFromID(dialog, listId);
  // An existing selection is left alone. That makes a second call harmless, as when both the
  // subclassed list and LN_SETFOCUS report the same change of focus.
  if (WinQueryLboxSelectedItem(list) >= 0 || WinQueryLboxCount(list) == 0) return;
  LONG line = 0;
  if (listId == ID_OPEN_FILES) {
    std::string directory;
    std::string chosen;
    SplitDirectoryAndName(openState->result, directory, chosen);
    for (LONG i = 0; i < WinQueryLboxCount(list); ++i) {
      if (ListLine(list, i) == chosen) line = i;
    }
  } else if (kind.open && openState->lastDirectoryLine >= 0 &&
             openState->lastDirectoryLine < WinQueryLboxCount(list)) {
    line = openState->lastDirectoryLine;
  } else {
    const std::string drive = std::string("[") + CurrentDrive() + ":]";
    for (LONG i = 0; i < WinQueryLboxCount(list); ++i) {
      if (ListLine(list, i) == drive) line = i;
    }
  }
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(line), MPFROMLONG(TRUE));
}

// The lists are subclassed so that a list getting the focus gets its line
// selected whether or not the list tells its owner (LN_SETFOCUS).
MRESULT EXPENTRY ListProcedure(HWND list, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (running == nullptr || running->listProcedure == nullptr) return WinDefWindowProc(list, message, mp1, mp2);
  // The list's own procedure runs first, so the list has finished taking the focus before a line
  // is selected in it.
  const MRESULT result = running->listProcedure(list, message, mp1, mp2);
  // The low word of mp2 is nonzero when the focus arrives and zero when it leaves; only the
  // arrival matters here.
  if (message == WM_SETFOCUS && SHORT1FROMMP(mp2) != 0) {
    SelectOnFocus(WinQueryWindow(list, QW_PARENT), *running->kind, WinQueryWindowUShort(list, QWS_ID));
  }
  return result;
}

void SubclassLists(HWND dialog, const DialogKind& kind) {
  const USHORT lists[] = {kind.directoryList, ID_OPEN_FILES};
  for (USHORT id : lists) {
    if (id == ID_OPEN_FILES && !kind.open) continue;
    const PFNWP previous = WinSubclassWindow(WinWindowFromID(dialog, id), ListProcedure);
    // One stored procedure serves both lists, as they are of the same window class. ListProcedure
    // itself must not be stored, or each message would call it again without end.
    if (previous != nullptr && previous != ListProcedure) running->listProcedure = previous;
  }
}

MRESULT DialogMessage(HWND dialog, const DialogKind& kind, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      SubclassLists(dialog, kind);
      StartDialog(dialog, kind);
      // FALSE leaves the choice of the first focus window to the dialog manager.
      return MRFROMSHORT(FALSE);
    case WM_HELP:
      Box(dialog, LoadText(kind.noHelp), MB_OK);
      return 0;
    case WM_CLOSE:
      WinDismissDlg(dialog, 0);
      return 0;
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1);
      const USHORT code = SHORT2FROMMP(mp1);
      if (id == kind.directoryList) {
        if (code == LN_SELECT) TakeDirectoryLine(dialog, kind);
        if (code == LN_ENTER) {
          // The line goes into the field first because Interpret reads nothing but the field.
          TakeDirectoryLine(dialog, kind);
          Interpret(dialog, kind);
        }
        if (code == LN_SETFOCUS) SelectOnFocus(dialog, kind, id);
        return 0;
      }
      if (kind.open && id == ID_OPEN_FILES) {
        if (code == LN_SELECT) TakeFileLine(dialog);
        if (code == LN_ENTER) {
          TakeFileLine(dialog);
          Interpret(dialog, kind);
        }
        if (code == LN_SETFOCUS) SelectOnFocus(dialog, kind, id);
        return 0;
      }
      return WinDefDlgProc(dialog, message, mp1, mp2);
    }
    case WM_COMMAND: {
      const USHORT id = SHORT1FROMMP(mp1);
      // The standard ids are taken besides the dialog's own buttons; Escape, for one, arrives as
      // DID_CANCEL.
      if (id == kind.okButton || id == DID_OK) {
        Interpret(dialog, kind);
      } else if (id == kind.cancelButton || id == DID_CANCEL) {
        // The caller holds a pointer to this buffer from InitOpenDialog, so after Cancel it finds
        // an empty name instead of the file last selected.
        if (kind.open) openState->result[0] = 0;
        WinDismissDlg(dialog, 0);
      } else if (id == kind.helpButton) {
        Box(dialog, LoadText(kind.noHelp), MB_OK);
      }
      // Not passed on, because WinDefDlgProc would dismiss the dialog on a command, even when
      // Interpret has just refused the name.
      return 0;
    }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// The system hands a dialog procedure no DialogKind, so each dialog has a small procedure that
// supplies its own table.
MRESULT EXPENTRY SaveAsProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  return DialogMessage(dialog, kSaveAs, message, mp1, mp2);
}

MRESULT EXPENTRY OpenProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  return DialogMessage(dialog, kOpen, message, mp1, mp2);
}

// Hard-error pop-ups stay off while the dialogs search: drive errors come
// back as return codes. The work buffers live while the dialog runs; without
// them the action is given up.
ULONG Run(PFNWP procedure, ULONG templateId, const DialogKind& kind, char* output, char* directory) {
  const ULONG room = PathRoom();
  Work work;
  work.room = room;
  work.output = output;
  work.field = AllocateWorkBuffer(editor.frameWindow, kind.noMemory, room);
  // Only a buffer allocated here is deleted at the end. Save as passes no directory buffer and
  // gets this one; Open lends the one owned by openState, which must survive the run.
  char* ownDirectory = nullptr;
  if (work.field != nullptr && directory == nullptr) {
    ownDirectory = AllocateWorkBuffer(editor.frameWindow, kind.noMemory, room);
    directory = ownDirectory;
  }
  ULONG result = 0;
  if (work.field != nullptr && directory != nullptr) {
    work.directory = directory;
    work.kind = &kind;
    running = &work;
    DosError(FERR_DISABLEHARDERR);
    // Any result other than 1 becomes 0, including the error value WinDlgBox returns when the
    // dialog cannot be created.
    result = WinDlgBox(HWND_DESKTOP, editor.frameWindow, procedure, NULLHANDLE, templateId, output) == 1 ? 1 : 0;
    running = nullptr;
  }
  delete[] work.field;
  delete[] ownDirectory;
  return result;
}

}  // namespace

// Returns the buffer in which OpenBox16 leaves the chosen name, or nullptr without memory. The
// buffer stays owned here: the caller must not free it, and it is gone after TermOpenDialog or
// another InitOpenDialog.
char* InitOpenDialog(const char* caption, USHORT patternId) {
  // State from an earlier call is released first, so the earlier pointer is invalid even if this
  // call then fails.
  TermOpenDialog();
  auto* state = new (std::nothrow) OpenState;
  if (state == nullptr) return nullptr;
  state->room = PathRoom();
  state->caption = caption != nullptr ? caption : "";
  char** buffers[] = {&state->result, &state->pattern, &state->directory};
  for (char** buffer : buffers) {
    *buffer = AllocateWorkBuffer(HWND_DESKTOP, IDS_OPEN_NO_MEMORY, state->room);
    // Buffers not reached yet are still null, which delete[] accepts, so one clean-up fits a
    // failure at any of the three. openState is set only after the loop, so it never points to a
    // half-built state.
    if (*buffer == nullptr) {
      delete[] state->result;
      delete[] state->pattern;
      delete[] state->directory;
      delete state;
      return nullptr;
    }
  }
  std::string pattern = LoadText(patternId);
  if (pattern.empty()) pattern = "*";
  CopyInto(state->pattern, state->room, pattern);
  openState = state;
  return state->result;
}

// May be called without a state or twice in a row, but not while OpenBox16 runs, since the dialog
// works in these buffers.
void TermOpenDialog() {
  if (openState == nullptr) return;
  delete[] openState->result;
  delete[] openState->pattern;
  delete[] openState->directory;
  delete openState;
  openState = nullptr;
}

// The output needs PathRoom() bytes, because Deliver assumes that size and no length is passed. It
// is written only when a name is delivered; after a Cancel it keeps its contents.
ULONG SaveAsBox16(char* output) {
  if (output == nullptr) return 0;
  return Run(SaveAsProcedure, IDD_SAVE_AS16, kSaveAs, output, nullptr);
}

// Returns 1 when a name was chosen, which is then in the buffer InitOpenDialog returned, and 0
// after a Cancel or without a prior InitOpenDialog.
ULONG OpenBox16() {
  if (openState == nullptr) return 0;
  return Run(OpenProcedure, IDD_OPEN16, kOpen, openState->result, openState->directory);
}

void FailWorkBuffersForTesting(int count) { failingAllocations = count; }

}  // namespace kelvor
