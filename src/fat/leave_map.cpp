#include "fat/leave_map.h"

#include "fat/logical_drive.h"
#include "core/text_window.h"
#include "fat/volume_map.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "core/editor_state.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {


}  // namespace

void LeaveMap() {
  if (!editor.mapShown) return;
  WinEnableWindow(editor.returnBar, FALSE);
  WinShowWindow(editor.returnBar, FALSE);
  editor.mode = EditorMode::Idle;
  ClearTextWindow();
  if (!WinSetWindowText(editor.frameWindow, "KELVOR")) ReportWindowError(kLocationLeaveMapTitle, editor.frameWindow);
  const bool bufferReplaced = TakeMapBufferReplaced();
  if (editor.driveSpec[0] == editor.mapReturnDrive) {
    editor.mode = editor.mapReturnMode;
    SetMapDisplay(true);
    SetCursorShape();
    editor.volumeSector = editor.savedSector;
    if (bufferReplaced && editor.mode == EditorMode::Volume) {
      // The map read another sector of this volume into the buffer: the
      // sector being edited is read again, so the view and a later
      // write-back name the same sector.
      OpenVolume();
    } else {
      RenderSector('V');
    }
  } else {
    editor.savedButtonStates = 0;
    SetMapDisplay(true);
    SetCursorShape();
  }
  editor.mapShown = 0;
}

}  // namespace kelvor
