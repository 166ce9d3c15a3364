#include "messages/non_dos_format_dialog.h"

#include <cstdio>
#include <initializer_list>

#include "core/sector_size_option.h"
#include "messages/check_range.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

struct GeometryField {
  ULONG id;
  ULONG low;  // the range of the field: low ... high
  ULONG high;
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

// "~Ok": checks and stores the three fields in order; true when the dialog
// may close.
bool AcceptGeometry(HWND dialog) {
  editor.secondHalfShown = 0;
  // Heads and sectors per track divide every sector number: 0 is refused.
  const GeometryField fields[] = {
      {ID_NON_DOS_HEADS, 1, 64},
      {ID_NON_DOS_SECTORS_PER_TRACK, 1, 64},
      {ID_NON_DOS_SECTOR_SIZE, 0, 8192},
  };
  for (const GeometryField& field : fields) {
    char text[kEntryTextRoom];
    ReadEntryText(dialog, field.id, text);
    if (field.low == 0) {
      if (!CheckRange(dialog, field.id, field.low, field.high)) return false;
    } else {
      // The number as it is stored (a hexadecimal entry too) must be in the
      // range, so that one range is told whatever was typed.
      ULONG number = 0;
      if (!ReadZeroXEntry(text, number) || number < field.low || number > field.high) {
        ShowRangeMessage(dialog, field.id, field.low, field.high);
        return false;
      }
    }
    StoreGeometryField(field.id, ReadWordEntry(text));
  }
  const USHORT size = editor.fatVolume.bpb.usBytesPerSector;
  if (IsCarriedSectorSize(size)) {
    CheckSectorSizeItem(size);
    return true;
  }
  ShowNotice(dialog, kSectorSizeNotice);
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
