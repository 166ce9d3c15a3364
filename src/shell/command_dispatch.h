// The command handler of the main window: every menu item, accelerator and
// navigation button arrives here as its command id.
#pragma once

#include "os2.h"

namespace kelvor {

// Acts on the command; ids without a command are ignored.
void DispatchCommand(HWND client, USHORT command);

// Ends the menu mode when the menu bar's selected item is one of the option
// items that stay highlighted (FullSector, HalfSector, Select Font, Save
// label, Printable, Normal).
void EndMenuMode();

}  // namespace kelvor
