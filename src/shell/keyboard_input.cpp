#include "shell/keyboard_input.h"

#include "fat/sector_steps.h"
#include "core/text_window.h"
#include "core/editor_state.h"
#include "fat/leave_map.h"
#include "core/navigation_buttons.h"
#include "print/shell_semaphores.h"
#include "view/sector_editor.h"

namespace kelvor {
namespace {

// The byte editor changes the byte under the cursor; it takes characters
// only in the edit modes and shows warning 5 in half-sector display.
void SendToByteEditor(unsigned char character) { TypeAtCursor(character); }

void HandleVirtualKey(USHORT key) {
  switch (key) {
    case VK_INSERT:
      if (IsEditableMode()) SetCursorShape();
      break;
    case VK_NEWLINE:
    case VK_ENTER:
    case VK_BACKSPACE:
    case VK_HOME:
    case VK_F2:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (IsEditableMode()) MoveCursor(key);
      break;
    case VK_PAGEDOWN:
      EnableStepButtons(false);
      NextSector();
      break;
    case VK_PAGEUP:
      EnableStepButtons(false);
      PreviousSector();
      break;
    default:
      // Delete, End and the other keys do nothing.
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
