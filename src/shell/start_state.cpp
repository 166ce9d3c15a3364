/*
 * Returns the editor to having nothing open. State flags, menu items, buttons and the assistant
 * are settled first and the presentation space is blanked, so that the frame appears only over a
 * cleared display; the drive survey comes last.
 */
#include "shell/start_state.h"

#include "fat/logical_drive.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "panels/drive_check.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"

namespace kelvor {
namespace {


void DisableTargetCommands() {
  EnableItem(IDM_SAVE_BUFFER, false);
  EnableItem(IDM_LOAD_BUFFER, false);
  EnableItem(IDM_PRINT_BUFFER_MENU, false);
  EnableItem(IDM_ABSOLUTE_SECTOR, false);
  EnableItem(IDM_ABSOLUTE_CYLINDER, false);
  EnableItem(IDM_HEAD, false);
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  // Walks consecutive ids, so an item numbered between these two is disabled as well.
  for (USHORT id = IDM_WRITE_FILE_ELEMENT; id <= IDM_CLUSTER; ++id) EnableItem(id, false);
}

}  // namespace

void ResetToStartState() {
  editor.clean = 1;
  editor.blockShown = 0;
  editor.mode = EditorMode::Idle;
  DisableTargetCommands();
  EnableAllButtons(false);
  if (editor.assistantOpen) {
    // Cleared before the dismissal, so that code running during it already finds the assistant
    // closed.
    editor.assistantOpen = 0;
    WinDismissDlg(editor.assistantWindow, 0);
  }
  editor.textAttribute = ColourAttribute(editor.backgroundIndex, editor.foregroundIndex);
  FillPresentationSpace(ColourCode(editor.backgroundIndex), ColourCode(editor.foregroundIndex));

  AskDriveCheck();
  // The report below is of showing the frame, not of the drive check before.
  ForgetWindowError();
  if (!WinShowWindow(editor.frameWindow, TRUE)) {
    ReportWindowError(kLocationShowFrame, editor.frameWindow);
    // Second attempt at showing the frame: with SWP_SHOW alone the zero position and size are
    // ignored. The survey follows even if this fails too.
    if (!WinSetWindowPos(editor.frameWindow, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW)) {
      ReportWindowError(kLocationShowFramePosition, editor.frameWindow);
    }
  }
  SurveyDrives();
}

}  // namespace kelvor
