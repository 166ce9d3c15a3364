// Dialogs: windows built from templates in dialog units, their keys and their
// modal loops.
#pragma once

#include "os2/pm/keys.h"
#include "os2/pm/window_table.h"

namespace os2::pm {

struct DialogUnits {
  double perX = 2.0;  // pixels per horizontal dialog unit
  double perY = 2.0;  // pixels per vertical dialog unit
};
DialogUnits CurrentDialogUnits();
// The units of one dialog: its own when it was built at a smaller scale.
DialogUnits DialogUnitsOf(HWND dialog);
bool HandleDialogKey(const WindowPtr& dialog, const CharMessage& key);
// A dialog built from a template held in memory (template 0 for message boxes).
HWND CreateDialogFromTemplate(HWND parent, HWND owner, PFNWP proc, const KVRDLGTEMPLATE& dlgTemplate,
                              PVOID createParams, bool templateInPixels);
const KVRDLGTEMPLATE* FindDialogTemplate(ULONG id);  // resources.cpp

}  // namespace os2::pm
