// The part of the program's window setting that its hot paths read: an anchor
// block, a message queue and a hidden frame window carrying the program's own
// main menu, whose check marks hold the display and sector-size options.
#pragma once

#include "os2.h"

namespace bench {

// Creates the setting on first use (Qt runs offscreen unless the environment
// chooses a platform) and points the editor's anchor block, queue and frame
// window at it. False when the window system cannot be started.
bool ProgramMenuReady();

}  // namespace bench
