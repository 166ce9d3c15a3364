#include "disk/non_dos_format_dialog.h"

#include <cstdio>
#include <initializer_list>

#include "messages/check_range.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "shell/editor_state.h"
#include "shell/option_items.h"
#include "shell/trim_system_menu.h"

namespace kelvor {
namespace {

struct GeometryField {
  ULONG id;
  ULONG high;    // the range the field is checked against: 0 ... high
  bool divides;  // the value divides sector numbers, so 0 is refused
};

// The parameter block is packed: its fields are written by name.
void StoreGeometryField(ULONG id, USHORT value) {
  BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  switch (id) {
    case ID_NON_DOS_HEADS:
      bpb.cHeads = value;
      break;
    case ID_NON_DOS_SECTORS_PER_TRACK:
      bpb.usSectorsPerTrack = value;
      break;
    default:
      bpb.usBytesPerSector = value;
      break;
  }
}

void SetFieldNumber(HWND dialog, ULONG field, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  WinSetDlgItemText(dialog, field, text);
}

void ShowSectorSteppingOnly() {
  for (USHORT id : {IDM_BOOT_SECTOR, IDM_FIRST_FAT, IDM_SECOND_FAT, IDM_ROOT_DIRECTORY, IDM_RELATIVE_SECTOR,
                    IDM_CLUSTER}) {
    EnableItem(id, false);
  }
  // NxtSec and PrvSec step sectors; the cluster, entry, root, map, assist and
  // select buttons need a FAT.
  for (int button = 0; button < kNavigationButtonCount; ++button) {
    const USHORT id = static_cast<USHORT>(ID_BUTTON_NEXT_SECTOR + button);
    if (id == ID_BUTTON_CTRL_T) continue;
    const bool stepping = id == ID_BUTTON_NEXT_SECTOR || id == ID_BUTTON_PREVIOUS_SECTOR;
    if (editor.buttons[button] != NULLHANDLE) WinEnableWindow(editor.buttons[button], stepping);
  }
  if (editor.assistantOpen) {
    editor.assistantOpen = 0;
    if (editor.assistantWindow != NULLHANDLE) WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
  }
}

void SelectSectorSize(USHORT size) {
  SetChecked(IDM_SECTOR_SIZE_1024, size == 1024);
  SetChecked(IDM_SECTOR_SIZE_512, size == 512);
  SetChecked(IDM_SECTOR_SIZE_256, size == 256);
  SetChecked(IDM_SECTOR_SIZE_128, size == 128);
}

// "~Ok": checks and stores the three fields in order; true when the dialog
// may close.
bool AcceptGeometry(HWND dialog) {
  editor.secondHalfShown = 0;
  const GeometryField fields[] = {
      {ID_NON_DOS_HEADS, 64, true},
      {ID_NON_DOS_SECTORS_PER_TRACK, 64, true},
      {ID_NON_DOS_SECTOR_SIZE, 8192, false},
  };
  for (const GeometryField& field : fields) {
    if (!CheckRange(dialog, field.id, 0, field.high)) return false;
    char text[kEntryTextRoom];
    ReadEntryText(dialog, field.id, text);
    RemoveLeadingZeros(text);
    short value = 0;
    std::sscanf(text, "%hi", &value);
    // Heads and sectors per track divide every sector number: a 0 (or a
    // hexadecimal entry beyond the range) is refused with the range message.
    if (field.divides && (value < 1 || value > static_cast<short>(field.high))) {
      ShowRangeMessage(dialog, field.id, 1, field.high);
      return false;
    }
    StoreGeometryField(field.id, static_cast<USHORT>(value));
  }
  const USHORT size = editor.fatVolume.bpb.usBytesPerSector;
  if (size == 128 || size == 256 || size == 512 || size == 1024) {
    SelectSectorSize(size);
    return true;
  }
  ShowNotice(dialog, 6);
  return false;
}

MRESULT EXPENTRY NonDosFormatProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      TrimSystemMenu(dialog, false);
      ShowSectorSteppingOnly();
      SetFieldNumber(dialog, ID_NON_DOS_HEADS, editor.fatVolume.bpb.cHeads);
      SetFieldNumber(dialog, ID_NON_DOS_SECTORS_PER_TRACK, editor.fatVolume.bpb.usSectorsPerTrack);
      SetFieldNumber(dialog, ID_NON_DOS_SECTOR_SIZE, editor.fatVolume.bpb.usBytesPerSector);
      return MRFROMSHORT(FALSE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_NON_DOS_OK:
          if (AcceptGeometry(dialog)) WinDismissDlg(dialog, 1);
          return MRFROMSHORT(TRUE);
        case DID_CANCEL:
          WinDismissDlg(dialog, 0);
          return MRFROMSHORT(TRUE);
        default:
          return WinDefDlgProc(dialog, message, mp1, mp2);
      }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

ULONG NonDosFormatDialog(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, NonDosFormatProcedure, NULLHANDLE, IDD_NON_DOS_FORMAT, nullptr);
}

}  // namespace kelvor
