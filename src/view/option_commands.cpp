/*
 * Carries out the menu commands that change how a sector is shown. The display choices set their
 * check marks first, because both SaveOptions and the renderer read the marks, and then save and
 * draw. The sector size and non-DOS commands do not call SaveOptions.
 */
#include "view/option_commands.h"

#include "messages/non_dos_format_dialog.h"
#include "core/text_window.h"
#include "resources/resource_ids.h"
#include "panels/context_help.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/profile_options.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

void Redraw() {
  RenderSector('V');
  ShowPresentationSpace();
}

}  // namespace

void ChooseSectorDisplay(USHORT chosen, USHORT other) {
  CheckOneOf(chosen, other);
  SaveOptions();
  // A half sector draws half as many rows as a full one, so the old lower rows would otherwise
  // stay on view.
  ClearTextWindow();
  Redraw();
}

void ChooseCharacterColumn(USHORT chosen, USHORT other) {
  CheckOneOf(chosen, other);
  SaveOptions();
  Redraw();
}

void ToggleEbcdic() {
  SetChecked(IDM_EBCDIC, !IsChecked(IDM_EBCDIC));
  SaveOptions();
  Redraw();
}

void ChooseSectorSize512() {
  SetChecked(IDM_SECTOR_SIZE_512, true);
  SetChecked(IDM_SECTOR_SIZE_1024, false);
  SetChecked(IDM_SECTOR_SIZE_256, false);
  SetChecked(IDM_SECTOR_SIZE_128, false);
}

void ToggleNonDosFormat(HWND client) {
  if (!IsChecked(IDM_NOT_DOS_FORMAT)) {
    editor.nonDosMode = 1;
    GiveContextHelp();
    SetChecked(IDM_NOT_DOS_FORMAT, true);
    EnableItem(IDM_MAP_MENU, false);
    // The dialog's result decides only the repaint; the mark and nonDosMode stay on either way.
    if (NonDosFormatDialog(editor.frameWindow)) WinInvalidateRect(client, nullptr, FALSE);
  } else {
    SetChecked(IDM_NOT_DOS_FORMAT, false);
    EnableItem(IDM_MAP_MENU, true);
    editor.nonDosMode = 0;
  }
}

}  // namespace kelvor
