/*
 * Closes the volume map and brings back the mode, buttons and sector saved for it, provided the
 * drive is still the same.
 */
#include "shell/leave_map.h"

#include "disk/text_window.h"
#include "messages/message_reporter.h"
#include "shell/editor_state.h"
#include "shell/navigation_buttons.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

constexpr USHORT kLocationTitle = 1156;

}  // namespace

void LeaveMap() {
  if (!editor.mapShown) return;
  WinEnableWindow(editor.returnBar, FALSE);
  WinShowWindow(editor.returnBar, FALSE);
  editor.mode = EditorMode::Idle;
  ClearTextWindow();
  if (!WinSetWindowText(editor.frameWindow, "KELVOR")) ReportWindowError(kLocationTitle, editor.frameWindow);
  // The saved view belongs to mapReturnDrive. With another drive in driveSpec the mode stays Idle
  // and the button states are restored from 0.
  if (editor.driveSpec[0] == editor.mapReturnDrive) {
    editor.mode = editor.mapReturnMode;
    RestoreButtonStates(editor.savedButtonStates);
    SetCursorShape();
    editor.volumeSector = editor.savedSector;
    RenderSector('V');
  } else {
    editor.savedButtonStates = 0;
    RestoreButtonStates(editor.savedButtonStates);
    SetCursorShape();
  }
  editor.mapShown = 0;
}

}  // namespace kelvor
