#include "partition/partition_viewer.h"

#include <cstdio>
#include <cstring>

#include "disk/disk_views.h"
#include "core/text_window.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "partition/gpt_header.h"
#include "partition/gpt_viewer.h"
#include "partition/partition_entry.h"
#include "resources/gpt_ids.h"
#include "resources/partition_ids.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "fat/leave_map.h"
#include "core/option_items.h"
#include "core/trim_system_menu.h"

namespace kelvor {

namespace {

constexpr int kHelpLineCount = kTextPartitionHelpLast - kTextPartitionHelpFirst + 1;
constexpr char kViewingTitle[] = "KELVOR viewing partition(s)";
constexpr char kEmptySlotTitle[] = "    N/A        ";
constexpr char kEndOfChainTitle[] = "    N/A     ";
constexpr char kMissingDisk[] = "--NONE--";

// The title location of the dialog that runs (1140 or 1141).
USHORT titleLocation = kLocationPartitionTitle;
// The disk whose master boot record the dialog shows, for "~GPT".
unsigned shownDisk = 0;

void SetViewingTitle() {
  if (!WinSetWindowText(editor.frameWindow, kViewingTitle)) ReportWindowError(titleLocation, editor.frameWindow);
}

void RefusalBeep() { DosBeep(200, 300); }

// View > Disk Format > Disk n is enabled for the disks the system reports.
bool DiskExists(unsigned disk) { return disk < 4 && !IsDisabled(static_cast<USHORT>(IDM_DISK_FORMAT_0 + disk)); }

void ShowDiskNumber(HWND dialog, unsigned disk) {
  char text[] = "Disk  0";
  text[6] = static_cast<char>('0' + (disk & 3));
  WinSetDlgItemText(dialog, ID_PARTITION_DISK_LABEL, text);
}

// Reads diskSector of the disk into the active buffer (PartitionView: not
// shown, failures not reported). The buffer's first sector is blanked first,
// so that a failed read leaves no signature behind instead of the bytes of an
// earlier sector, which would be taken for this one.
const unsigned char* ReadBootRecord(unsigned disk) {
  if (editor.activeBuffer == nullptr) return nullptr;
  std::memset(editor.activeBuffer->bytes, 0, kBootRecordSize);
  editor.diskSpec[0] = static_cast<char>('1' + (disk & 3));
  ShowDiskFormat(disk);
  // The disk access titles the window for its own views; the partition view
  // keeps its title.
  SetViewingTitle();
  return editor.activeBuffer->bytes;
}

void FillColumn(HWND dialog, unsigned column, const PartitionEntry& entry) {
  char fields[kEntryFieldCount][kEntryFieldRoom];
  FormatEntryFields(entry, fields);
  for (unsigned row = 0; row < kEntryFieldCount; ++row) {
    WinSetDlgItemText(dialog, PartitionValueId(column, row + 1), fields[row]);
  }
}

void SetColumnTitle(HWND dialog, unsigned column, const char* title) {
  WinSetDlgItemText(dialog, static_cast<ULONG>(ID_PARTITION_COLUMN_TITLE + column), title);
}

// Opening either dialog: the commands that need a shown sector go off, disk
// 0 is selected, and the buttons of missing disks say so.
void StartDialog(HWND dialog) {
  EnableItem(IDM_PRINT_BUFFER_MENU, false);
  EnableItem(IDM_ABSOLUTE_SECTOR, false);
  EnableItem(IDM_ABSOLUTE_CYLINDER, false);
  EnableItem(IDM_HEAD, false);
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  EnableItem(IDM_WRITE_FILE_ELEMENT, false);
  editor.partitionDisk = 0;
  for (unsigned disk = 0; disk < 4; ++disk) {
    if (!DiskExists(disk)) WinSetDlgItemText(dialog, static_cast<ULONG>(ID_PARTITION_DISK_BUTTON + disk), kMissingDisk);
  }
  TrimSystemMenu(dialog, false);
}

void CloseDialog(HWND dialog) {
  editor.mode = EditorMode::Idle;
  ClearTextWindow();
  WinDismissDlg(dialog, TRUE);
}

MRESULT EXPENTRY PartitionHelpProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_INITDLG) {
    const HWND list = WinWindowFromID(dialog, ID_PARTITION_HELP_LIST);
    for (int line = 0; line < kHelpLineCount; ++line) {
      const char* text = textTable[kTextPartitionHelpFirst + line];
      WinInsertLboxItem(list, LIT_END, text != nullptr ? text : "");
    }
    return MRFROMSHORT(FALSE);
  }
  return WinDefDlgProc(dialog, message, mp1, mp2);
}

void ShowPartitionHelp(HWND owner) {
  WinDlgBox(HWND_DESKTOP, owner, PartitionHelpProcedure, NULLHANDLE, IDD_PARTITION_HELP, nullptr);
}

// What the two dialogs have in common: Cancel, Help and F1. True when the
// message was handled.
bool HandleCommonMessage(HWND dialog, ULONG message, MPARAM mp1) {
  if (message == WM_HELP) {
    ShowPartitionHelp(dialog);
    return true;
  }
  if (message != WM_COMMAND) return false;
  switch (SHORT1FROMMP(mp1)) {
    case DID_CANCEL:
      CloseDialog(dialog);
      return true;
    case ID_PARTITION_HELP:
      ShowPartitionHelp(dialog);
      return true;
    default:
      return false;
  }
}

// The disk of a "DISK ~n" command, or -1.
int DiskOfButton(MPARAM mp1) {
  const USHORT id = SHORT1FROMMP(mp1);
  if (id < ID_PARTITION_DISK_BUTTON || id > ID_PARTITION_DISK_BUTTON + 3) return -1;
  return id - ID_PARTITION_DISK_BUTTON;
}

MRESULT EXPENTRY PartitionTableProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_INITDLG) {
    StartDialog(dialog);
    if (DiskExists(0)) ShowMasterBootRecord(dialog, 0);
    return MRFROMSHORT(FALSE);
  }
  if (HandleCommonMessage(dialog, message, mp1)) return MRFROMSHORT(TRUE);
  if (message == WM_COMMAND) {
    if (SHORT1FROMMP(mp1) == ID_PARTITION_GPT) {
      ShowGptView(dialog, shownDisk);
      return MRFROMSHORT(TRUE);
    }
    const int disk = DiskOfButton(mp1);
    if (disk >= 0) {
      if (!DiskExists(static_cast<unsigned>(disk))) {
        RefusalBeep();
        editor.partitionDisk = 0;
      } else {
        editor.partitionDisk = static_cast<unsigned>(disk);
        ShowMasterBootRecord(dialog, editor.partitionDisk);
      }
    }
    return MRFROMSHORT(TRUE);
  }
  return WinDefDlgProc(dialog, message, mp1, mp2);
}

MRESULT EXPENTRY ExtendedProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_INITDLG) {
    StartDialog(dialog);
    editor.diskSector = 0;
    if (DiskExists(0)) ShowNextExtendedRecord(dialog, 0);
    return MRFROMSHORT(FALSE);
  }
  if (HandleCommonMessage(dialog, message, mp1)) return MRFROMSHORT(TRUE);
  if (message == WM_COMMAND) {
    if (SHORT1FROMMP(mp1) == ID_PARTITION_NEXT) {
      ShowNextExtendedRecord(dialog, editor.partitionDisk);
      return MRFROMSHORT(TRUE);
    }
    const int disk = DiskOfButton(mp1);
    if (disk >= 0) {
      // A later "~Next Partition" starts again at the master boot record.
      editor.diskSector = 0;
      if (!DiskExists(static_cast<unsigned>(disk))) {
        RefusalBeep();
      } else {
        editor.partitionDisk = static_cast<unsigned>(disk);
        ShowNextExtendedRecord(dialog, editor.partitionDisk);
      }
    }
    return MRFROMSHORT(TRUE);
  }
  return WinDefDlgProc(dialog, message, mp1, mp2);
}

// The frame of both commands around their dialog.
bool RunTableDialog(USHORT command, USHORT location, PFNWP procedure, ULONG templateId) {
  // The reads fill the active buffer: unsaved changes in it are asked about
  // first, as before any step that replaces them.
  if (!ConfirmDiscard()) return false;
  LeaveMap();
  const HWND frame = editor.frameWindow;
  titleLocation = location;
  SetViewingTitle();
  editor.mode = EditorMode::PartitionView;
  bool ran = false;
  if (!IsDisabled(command)) {
    ran = WinDlgBox(HWND_DESKTOP, frame, procedure, NULLHANDLE, templateId, nullptr) != DID_ERROR;
  }
  WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
  editor.mode = EditorMode::Idle;
  ClearTextWindow();
  return ran;
}

}  // namespace

bool ShowPartitionDialog() {
  return RunTableDialog(IDM_PARTITIONS, kLocationPartitionTitle, PartitionTableProcedure, IDD_PARTITION_TABLE);
}

bool ShowExtendedDialog() {
  return RunTableDialog(IDM_EXTENDED_PARTITIONS, kLocationExtendedTitle, ExtendedProcedure,
                        IDD_EXTENDED_PARTITIONS);
}

void ShowMasterBootRecord(HWND dialog, unsigned disk) {
  ShowDiskNumber(dialog, disk);
  editor.diskSector = 0;
  const unsigned char* record = ReadBootRecord(disk);
  // "~GPT" is for a master boot record with a protective entry, and only
  // while that record is shown.
  WinEnableControl(dialog, ID_PARTITION_GPT, FALSE);
  if (!HasBootSignature(record, kBootRecordSize)) {
    ShowWarning(dialog, kNoSignatureWarning);
    return;
  }
  shownDisk = disk;
  bool protective = false;
  for (unsigned i = 0; i < kPartitionRecordCount; ++i) {
    const PartitionEntry entry = BootRecordEntry(record, kBootRecordSize, i);
    protective = protective || entry.systemIndicator == kGptProtectiveIndicator;
    FillColumn(dialog, i, entry);
    WinSetDlgItemText(dialog, PartitionValueId(i, 0), SystemIndicatorName(entry.systemIndicator));
    char title[] = "Partition 1";
    title[10] = static_cast<char>('1' + i);
    SetColumnTitle(dialog, i, entry.sizeInSectors != 0 ? title : kEmptySlotTitle);
  }
  WinEnableControl(dialog, ID_PARTITION_GPT, protective);
}

const unsigned char* ReadPartitionSector(unsigned disk, ULONG sector) {
  editor.diskSector = sector;
  const unsigned char* bytes = ReadBootRecord(disk);
  // The read clamps the sector to the disk's last one: another sector read
  // is no sector read.
  if (bytes == nullptr || editor.transferPacket.bytes == nullptr || editor.diskSector != sector) return nullptr;
  return bytes;
}

void ShowNextExtendedRecord(HWND dialog, unsigned disk) {
  ShowDiskNumber(dialog, disk);
  const unsigned char* record = ReadBootRecord(disk);
  const int link = HasBootSignature(record, kBootRecordSize) ? FindExtendedLink(record, kBootRecordSize) : -1;
  if (link < 0) {
    ShowWarning(dialog, kNoExtendedWarning);
    for (unsigned column = 0; column < 2; ++column) {
      for (unsigned line = 1; line < kPartitionValueLines; ++line) {
        WinSetDlgItemText(dialog, PartitionValueId(column, line), "");
      }
      SetColumnTitle(dialog, column, kEndOfChainTitle);
    }
    RefusalBeep();
    return;
  }
  const PartitionEntry linkEntry = BootRecordEntry(record, kBootRecordSize, static_cast<unsigned>(link));
  std::uint32_t base = editor.extendedBase;
  std::uint32_t next = 0;
  const bool reachable = NextExtendedSector(editor.diskSector == 0, linkEntry.firstSector, base, next);
  const unsigned char* extended = nullptr;
  if (reachable) {
    editor.extendedBase = base;
    editor.diskSector = next;
    extended = ReadBootRecord(disk);
  }
  if (HasBootSignature(extended, kBootRecordSize)) {
    FillColumn(dialog, 0, BootRecordEntry(extended, kBootRecordSize, 0));
    FillColumn(dialog, 1, BootRecordEntry(extended, kBootRecordSize, 1));
  } else {
    ShowWarning(dialog, kNoSignatureWarning);
  }
  SetColumnTitle(dialog, 0, "Current ");
  SetColumnTitle(dialog, 1, "Next    ");
}

}  // namespace kelvor
