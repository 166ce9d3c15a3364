/*
 * Asks for a byte offset in a modal dialog and hands it back only once it has passed the check.
 * EnterByteOffset keeps an OffsetDialogRun on its stack and passes its address to the dialog,
 * whose procedure stores it in the window words at WM_INITDLG and fetches it from there at later
 * messages. OK dismisses the dialog only after AcceptOffset has stored the value, so it is set
 * before EnterByteOffset reads it.
 */
#include "messages/byte_offset_entry.h"

#include <cstdio>

#include "core/editor_state.h"
#include "core/trim_system_menu.h"
#include "messages/check_range.h"
#include "messages/entry_numbers.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"

namespace kelvor {
namespace {

// One byte of the room is left to the terminator; the 13 characters hold even 2199023255551, the
// last byte of a 2^41-byte disk.
constexpr USHORT kEntryTextLimit = kEntryTextRoom - 1;

struct OffsetDialogRun {
  ByteOffsetOffer offer;
  unsigned long long value;
};

void SetStringText(HWND dialog, ULONG item, USHORT stringId) {
  char text[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, stringId, sizeof text, text);
  if (item == 0) {
    WinSetWindowText(dialog, text);
  } else {
    WinSetDlgItemText(dialog, item, text);
  }
}

bool AcceptOffset(HWND dialog, OffsetDialogRun& run) {
  char text[kEntryTextRoom];
  ReadEntryText(dialog, ID_VALUE_FIELD, text);
  unsigned long long value = 0;
  // Only the upper bound needs a test: the reader refuses negative numbers, and offer.first is
  // just the text shown at the start.
  if (!ReadZeroXEntry64(text, value) || value > run.offer.last) {
    ShowWideRangeMessage(dialog, ID_VALUE_FIELD, 0, run.offer.last);
    return false;
  }
  run.value = value;
  return true;
}

MRESULT EXPENTRY ByteOffsetProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  OffsetDialogRun* run = static_cast<OffsetDialogRun*>(WinQueryWindowPtr(dialog, QWL_USER));
  switch (message) {
    case WM_INITDLG: {
      run = static_cast<OffsetDialogRun*>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(dialog, QWL_USER, run);
      if (run != nullptr) {
        SetStringText(dialog, 0, IDS_GO_TO_OFFSET_TITLE);
        SetStringText(dialog, ID_VALUE_PROMPT, run->offer.prompt);
        WinSendDlgItemMsg(dialog, ID_VALUE_FIELD, EM_SETTEXTLIMIT, MPFROMSHORT(kEntryTextLimit), MPVOID);
        char text[24];
        std::snprintf(text, sizeof text, "%llu", run->offer.first);
        WinSetDlgItemText(dialog, ID_VALUE_FIELD, text);
      }
      TrimSystemMenu(dialog, false);
      return MRFROMSHORT(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_VALUE_OK:
          if (run != nullptr && AcceptOffset(dialog, *run)) WinDismissDlg(dialog, TRUE);
          return MRFROMSHORT(TRUE);
        case ID_VALUE_CANCEL:
          WinDismissDlg(dialog, FALSE);
          return MRFROMSHORT(TRUE);
        default:
          return WinDefDlgProc(dialog, message, mp1, mp2);
      }
    case WM_CLOSE:
      WinDismissDlg(dialog, FALSE);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

bool EnterByteOffset(HWND owner, const ByteOffsetOffer& offer, unsigned long long& offset) {
  OffsetDialogRun run = {offer, 0};
  // A dialog that could not be run gives DID_ERROR, which is not TRUE either, so `offset` stays
  // untouched as after Cancel.
  if (WinDlgBox(HWND_DESKTOP, owner, ByteOffsetProcedure, NULLHANDLE, IDD_VALUE_ENTRY, &run) != TRUE) return false;
  offset = run.value;
  return true;
}

}  // namespace kelvor
