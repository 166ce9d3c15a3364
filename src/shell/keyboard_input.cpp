#include "shell/keyboard_input.h"

#include "disk/text_window.h"
#include "shell/editor_state.h"
#include "shell/leave_map.h"
#include "shell/navigation_buttons.h"
#include "shell/shell_semaphores.h"

namespace kelvor {
namespace {

bool IsEditMode(EditorMode mode) {
  return IsDiskMode(mode) || mode == EditorMode::Volume || mode == EditorMode::FileOpened ||
         mode == EditorMode::FileForward || mode == EditorMode::FileBackward;
}

// The byte editor that changes the byte under the cursor is not part of the
// program yet; typed characters are dropped until it is.
void SendToByteEditor(unsigned char) {}

void HandleVirtualKey(USHORT key) {
  switch (key) {
    case VK_INSERT:
      if (IsEditMode(editor.mode)) SetCursorShape();
      break;
    case VK_PAGEDOWN:
    case VK_PAGEUP:
      // Paging by sector follows with the disk views.
      EnableStepButtons(false);
      break;
    default:
      // Delete and End do nothing; the cursor keys belong to the byte editor.
      break;
  }
}

}  // namespace

MRESULT HandleClientKey(HWND client, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT character = SHORT1FROMMP(mp2);
  const USHORT virtualKey = SHORT2FROMMP(mp2);
  if (!(flags & KC_KEYUP) && (flags & KC_VIRTUALKEY) && (virtualKey & 0xFF) == VK_ESC) {
    LeaveMap();
    return 0;
  }
  if ((flags & KC_KEYUP) || !editor.blockShown) return WinDefWindowProc(client, WM_CHAR, mp1, mp2);

  WaitForBusyGate();
  if (flags & KC_VIRTUALKEY) {
    if ((virtualKey & 0xFF) == VK_SPACE) {
      SendToByteEditor(' ');
    } else {
      HandleVirtualKey(virtualKey & 0xFF);
    }
  } else {
    // Code page 850 has no double-byte characters: one byte a key.
    SendToByteEditor(static_cast<unsigned char>(character & 0xFF));
  }
  WinInvalidateRect(client, nullptr, FALSE);
  return (MRESULT)TRUE;
}

}  // namespace kelvor
