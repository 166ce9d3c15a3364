/*
 * Collects the dump options from the menu marks and the next-entry button at each call and hands
 * them to RenderDump, so a render follows the menu as it stands.
 */
#include "core/sector_size_option.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "view/sector_display.h"

namespace kelvor {

DumpOptions CurrentDumpOptions() {
  DumpOptions options = {};
  options.sectorSize = ChosenSectorSize();
  options.halfSector = IsChecked(IDM_HALF_SECTOR);
  options.printable = IsChecked(IDM_PRINTABLE);
  options.ebcdic = IsChecked(IDM_EBCDIC);
  // Buttons are indexed by their distance from the next-sector ID; a null handle means no
  // directory display.
  const HWND nextEntry = editor.buttons[ID_BUTTON_NEXT_ENTRY - ID_BUTTON_NEXT_SECTOR];
  options.directoryDisplay = nextEntry != NULLHANDLE && WinIsWindowEnabled(nextEntry);
  return options;
}

void RenderSector(char target) { RenderDump(CurrentDumpOptions(), target); }

}  // namespace kelvor
