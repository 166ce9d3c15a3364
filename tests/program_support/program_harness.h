// A small window-system setting for the program's tests: an anchor block and
// queue, the program's dialog templates with a test menu of the real command
// ids, a frame window holding that menu, a text presentation space, and
// answers for the dialogs the code under test opens.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/pm/pm_seams.h"
#include "resources/dialog_templates.h"
#include "resources/main_resources.h"
#include "resources/resource_ids.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "shell/unscramble_messages.h"

namespace harness {

using namespace kelvor;

// ---- the test menu: the items the code under test reads and changes ----
inline const KVRMENUITEM printBufferItems[] = {
    {IDM_PRINT_TO_PRINTER, "Print to ~Printer", MIS_TEXT, 0, nullptr, 0},
    {IDM_PRINT_TO_FILE, "Print to ~File", MIS_TEXT, 0, nullptr, 0},
};
// Submenus are held by pointer and count, so each item array stands before the one that refers to
// it. "Print Buffer" starts disabled, unlike its two subitems.
inline const KVRMENUITEM fileItems[] = {
    {IDM_PRINT_BUFFER_MENU, "~Print Buffer", MIS_TEXT, MIA_DISABLED, printBufferItems, KVR_COUNT(printBufferItems)},
    {IDM_WRITE_BACK_SECTOR, "~Write back sector", MIS_TEXT, 0, nullptr, 0},
    {IDM_WRITE_FILE_ELEMENT, "Write ~File element", MIS_TEXT, 0, nullptr, 0},
};
inline const KVRMENUITEM selectItems[] = {
    {IDM_BOOT_SECTOR, "partition ~Boot sector...", MIS_TEXT, 0, nullptr, 0},
    {IDM_FIRST_FAT, "~1st Fat...(FAT)", MIS_TEXT, 0, nullptr, 0},
    {IDM_SECOND_FAT, "~2nd Fat...(FAT)", MIS_TEXT, 0, nullptr, 0},
    {IDM_ROOT_DIRECTORY, "~Root directory...(FAT)", MIS_TEXT, 0, nullptr, 0},
    {IDM_CLUSTER, "~DOS/CP Cluster(FAT)", MIS_TEXT, 0, nullptr, 0},
    {IDM_RELATIVE_SECTOR, "D~OS/CP Relative sector", MIS_TEXT, 0, nullptr, 0},
};
// A drive's command id is the id of drive A plus its letter's distance from A, so C is + 2.
inline const KVRMENUITEM mapItems[] = {
    {IDM_MAP_DRIVE_A, "Drive ~A", MIS_TEXT, 0, nullptr, 0},
    {IDM_MAP_DRIVE_A + 2, "Drive ~C", MIS_TEXT, 0, nullptr, 0},
};
// "Disk ~0" to "Disk ~3", with the command ids firstId to firstId + 3.
template <USHORT firstId>
inline const KVRMENUITEM diskNumberItems[] = {
    {firstId + 0, "Disk ~0", MIS_TEXT, 0, nullptr, 0},
    {firstId + 1, "Disk ~1", MIS_TEXT, 0, nullptr, 0},
    {firstId + 2, "Disk ~2", MIS_TEXT, 0, nullptr, 0},
    {firstId + 3, "Disk ~3", MIS_TEXT, 0, nullptr, 0},
};
// A reference keeps the array type, length included, which a plain pointer would lose; KVR_COUNT
// is applied to this name in viewItems.
inline constexpr auto& diskFormatItems = diskNumberItems<IDM_DISK_FORMAT_0>;
inline constexpr auto& editDiskItems = diskNumberItems<IDM_EDIT_DISK_0>;
inline const KVRMENUITEM surfaceItems[] = {
    {IDM_SURFACE_DISK_0, "Disk ~0", MIS_TEXT, 0, nullptr, 0},
    {IDM_SURFACE_DISK_0 + 1, "Disk ~1", MIS_TEXT, 0, nullptr, 0},
    {IDM_SURFACE_DISK_0 + 2, "Disk ~2", MIS_TEXT, 0, nullptr, 0},
    {IDM_SURFACE_DISK_0 + 3, "Disk ~3", MIS_TEXT, 0, nullptr, 0},
};
inline const KVRMENUITEM viewItems[] = {
    {IDM_DISK_FORMAT_MENU, "~Disk Format", MIS_TEXT, 0, diskFormatItems, KVR_COUNT(diskFormatItems)},
    {IDM_SURFACE_MENU, "~Surface analysis", MIS_TEXT, 0, surfaceItems, KVR_COUNT(surfaceItems)},
};
inline const KVRMENUITEM editItems[] = {
    {IDM_EDIT_DISK_MENU, "~Disk", MIS_TEXT, 0, editDiskItems, KVR_COUNT(editDiskItems)},
};
// The check marks here and in optionItems are the menu's start state: 512-byte sectors, full
// sector view.
inline const KVRMENUITEM sectorSizeItems[] = {
    {IDM_SECTOR_SIZE_1024, "~1024", MIS_TEXT, 0, nullptr, 0},
    {IDM_SECTOR_SIZE_512, "~512", MIS_TEXT, MIA_CHECKED, nullptr, 0},
    {IDM_SECTOR_SIZE_256, "~256", MIS_TEXT, 0, nullptr, 0},
    {IDM_SECTOR_SIZE_128, "~128", MIS_TEXT, 0, nullptr, 0},
};
inline const KVRMENUITEM optionItems[] = {
    {IDM_FULL_SECTOR, "~FullSector", MIS_TEXT, MIA_CHECKED, nullptr, 0},
    {IDM_HALF_SECTOR, "~HalfSector", MIS_TEXT, 0, nullptr, 0},
    {IDM_SECTOR_SIZE_MENU, "~Sector size", MIS_TEXT, 0, sectorSizeItems, KVR_COUNT(sectorSizeItems)},
    {IDM_NOT_DOS_FORMAT, "Not ~Dos Format", MIS_TEXT, 0, nullptr, 0},
};
inline const KVRMENUITEM menuBar[] = {
    {IDM_FILE_MENU, "~File", MIS_TEXT, 0, fileItems, KVR_COUNT(fileItems)},
    {IDM_SELECT_MENU, "~Select", MIS_TEXT, 0, selectItems, KVR_COUNT(selectItems)},
    {IDM_MAP_MENU, "~Map", MIS_TEXT, 0, mapItems, KVR_COUNT(mapItems)},
    {IDM_VIEW_MENU, "~View", MIS_TEXT, 0, viewItems, KVR_COUNT(viewItems)},
    {IDM_EDIT_MENU, "~Edit", MIS_TEXT, 0, editItems, KVR_COUNT(editItems)},
    {IDM_OPTIONS_MENU, "~Options", MIS_TEXT, 0, optionItems, KVR_COUNT(optionItems)},
};
// The menu is listed under kMainResources because ProgramWindow::SetUp passes that id with
// FCF_MENU when it creates the frame.
inline const KVRMENU testMenus[] = {{kMainResources, menuBar, KVR_COUNT(menuBar)}};
inline const KVRDLGTEMPLATE* const testDialogs[] = {
    &warningBoxTemplate, &noticeBoxTemplate, &questionBoxTemplate, &errorModeTemplate, &nonDosFormatTemplate,
    &panelTemplate, &aboutTemplate, &setColorsTemplate, &availableFontsTemplate,
    &valueEntryTemplate, &driveCheckTemplate,
    &clusterListingTemplate,
};
inline const KVRRESOURCES testResources = {
    "KELVOR test", testDialogs, KVR_COUNT(testDialogs), testMenus, KVR_COUNT(testMenus), nullptr, 0,
    stringResources, stringResourceCount, &programPointer, 1,
};

// ---- dialogs: what was shown, and how to answer ----
struct ShownDialog {
  ULONG templateId;
  // Both fields are empty for a dialog that has no control with these ids.
  std::string upper;  // message boxes: the two text fields
  std::string lower;
};

// Returns an empty string when the dialog has no such control, so OnDialog can ask any template
// for the message box fields. Longer texts are cut to fit the 512 bytes, terminator included.
inline std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  if (WinWindowFromID(dialog, id) == NULLHANDLE) return text;
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

// An answer acts on the dialog while it runs (set fields, send commands). A
// dialog without an answer is left with Escape.
using Answer = std::function<void(HWND dialog)>;

// WinSendMsg returns only after the dialog has handled the command, so an answer can look at the
// result on its next line.
inline void PressButton(HWND dialog, USHORT id) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}
inline void PressEscape(HWND dialog) { PressButton(dialog, DID_CANCEL); }

// What OnDialog saw and what it is to reply with. shown and messageShownWhileOpen grow together,
// so index i in both means the same dialog.
struct Dialogs {
  std::vector<ShownDialog> shown;
  // Each entry serves one dialog. Entries for the same template are used in the order they were
  // added; entries for different templates do not wait for each other.
  std::deque<std::pair<ULONG, Answer>> answers;
  std::vector<bool> messageShownWhileOpen;

  void Expect(ULONG templateId, Answer answer) { answers.emplace_back(templateId, std::move(answer)); }
  void Clear() {
    shown.clear();
    answers.clear();
    messageShownWhileOpen.clear();
  }
  std::vector<ULONG> Templates() const {
    std::vector<ULONG> ids;
    for (const auto& dialog : shown) ids.push_back(dialog.templateId);
    return ids;
  }
};

// The static local of an inline function is one object for the whole test program, so tests and
// OnDialog share the same record even across source files.
inline Dialogs& dialogs() {
  static Dialogs instance;
  return instance;
}

// Records the dialog before answering it, so the texts are those it opened with and nested dialogs
// appear after the one that caused them.
inline void OnDialog(HWND dialog, ULONG templateId) {
  auto& all = dialogs();
  all.shown.push_back({templateId, ItemText(dialog, ID_BOX_UPPER_TEXT), ItemText(dialog, ID_BOX_LOWER_TEXT)});
  all.messageShownWhileOpen.push_back(editor.messageShown != 0);
  // Takes the first entry for this template, wherever it stands. With answers queued for A, B, A,
  // an opening B uses the second entry and leaves A, A.
  for (auto it = all.answers.begin(); it != all.answers.end(); ++it) {
    if (it->first == templateId) {
      // The answer is moved out and its entry erased before the call, because a command it sends
      // may open another dialog and enter OnDialog again, which changes the queue and would
      // invalidate the iterator.
      Answer answer = std::move(it->second);
      all.answers.erase(it);
      // No Escape follows an answer, so the answer itself must send whatever closes the dialog.
      answer(dialog);
      return;
    }
  }
  PressEscape(dialog);
}

// ---- the window-system setting ----
class ProgramWindow : public ::testing::Environment {
 public:
  // The order matters: the queue must exist before a window is created, and the resources must be
  // bound before the frame loads its menu from them.
  void SetUp() override {
    UnscrambleMessages();
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    KvrBindResources(&testResources);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "", 0, NULLHANDLE, kMainResources, nullptr);
    // The space has 32 rows of 76 cells, four bytes a cell: a character and three attribute bytes.
    // ResetEditor and ScreenRow repeat these measures and must change with them.
    VioCreatePS(&space, 32, 76, FORMAT_4BYTE, 0, 0);
    os2::pm::SetDialogHandler(OnDialog);
  }
  void TearDown() override {
    os2::pm::SetDialogHandler(nullptr);
    VioDestroyPS(space);
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  // Static, so that ResetEditor and ScreenRow reach the handles without the environment object.
  // They are null until SetUp has run.
  static inline HAB hab = NULLHANDLE;
  static inline HMQ hmq = NULLHANDLE;
  static inline HWND frame = NULLHANDLE;
  static inline HVPS space = NULLHANDLE;
};

// Puts the editor into its start state (the program's whole reset) bound to
// the test windows, with both buffers, the 1st active, and the menu as defined.
inline void ResetEditor() {
  // The whole reset comes first, so that the handles and buffers set below are not lost to it.
  ResetEditorState();
  editor.anchorBlock = ProgramWindow::hab;
  editor.messageQueue = ProgramWindow::hmq;
  editor.frameWindow = ProgramWindow::frame;
  editor.presentationSpace = ProgramWindow::space;
  AllocateWorkMemory();
  // Set after AllocateWorkMemory, so that the pointer copied is the one for the new work memory.
  editor.activeBuffer = editor.firstBuffer;
  ULONG buffer = 0;
  USHORT length = 0;
  VioGetBuf(&buffer, &length, ProgramWindow::space);
  // VioGetBuf delivers the address as an integer; uintptr_t brings it to pointer width before the
  // cast.
  editor.screenBuffer = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(buffer));
  editor.screenBufferLength = length;
  BYTE blank[4] = {' ', 0x07, 0, 0};
  // A line count of 0xFFFF clears the whole rectangle instead of scrolling it. The corners are
  // inclusive, so 31 and 75 cover all 32 rows and 76 columns.
  VioScrollUp(0, 0, 31, 75, 0xFFFF, blank, ProgramWindow::space);
  // Drops answers an earlier test left unused; a test must therefore call Expect after
  // ResetEditor, not before.
  dialogs().Clear();
  os2::dos::TakeRecordedBeeps();
  // Reading the last error also resets it, so a test sees only errors raised after this point.
  WinGetLastError(ProgramWindow::hab);
}

// The text of row `row` of the presentation space, trailing blanks removed.
inline std::string ScreenRow(USHORT row) {
  char cells[76] = {};
  // Goes in as the number of cells wanted, one full row, and comes back as the number read. The
  // characters carry no terminator, so the string is built from this length.
  USHORT length = sizeof cells;
  VioReadCharStr(cells, &length, row, 0, ProgramWindow::space);
  std::string text(cells, length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace harness
