/*
 * Runs a modal dialog of three choices and stores the chosen mode in the shared editor state. The
 * procedure sets editor.errorMode before it dismisses the dialog, so the new mode is in force when
 * WinDlgBox returns, and ErrorModeDialog passes on the control id given at the dismissal.
 */
#include "messages/error_mode_dialog.h"

#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {

MRESULT EXPENTRY ErrorModeProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      TrimSystemMenu(dialog, false);
      return MRFROMSHORT(FALSE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_ERROR_MODE_IGNORE:
          editor.errorMode = kErrorModeIgnore;
          WinDismissDlg(dialog, ID_ERROR_MODE_IGNORE);
          return MRFROMSHORT(TRUE);
        case ID_ERROR_MODE_CANCEL:
          editor.errorMode = kErrorModeCancel;
          WinDismissDlg(dialog, ID_ERROR_MODE_CANCEL);
          return MRFROMSHORT(TRUE);
        case ID_ERROR_MODE_DISPLAY:
          editor.errorMode = kErrorModeDisplay;
          WinDismissDlg(dialog, ID_ERROR_MODE_DISPLAY);
          return MRFROMSHORT(TRUE);
        default:
          return WinDefDlgProc(dialog, message, mp1, mp2);
      }
    // Closing counts as the display choice down to the result, so the caller cannot tell the two
    // apart.
    case WM_CLOSE:
      editor.errorMode = kErrorModeDisplay;
      WinDismissDlg(dialog, ID_ERROR_MODE_DISPLAY);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

ULONG ErrorModeDialog(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, ErrorModeProcedure, NULLHANDLE, IDD_ERROR_MODE, nullptr);
}

}  // namespace kelvor
