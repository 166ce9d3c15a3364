// Keys on the main window's client.
#pragma once

#include "os2.h"

namespace kelvor {

// WM_CHAR on the client: Esc leaves the volume map; with a block shown,
// characters go to the byte editor and the virtual keys to their actions.
MRESULT HandleClientKey(HWND client, MPARAM mp1, MPARAM mp2);

}  // namespace kelvor
