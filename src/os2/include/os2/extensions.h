// Calls of this layer that OS/2 does not have. The program uses as few as it
// can: the process entry and the binding of its resource tables.
#pragma once
#include "os2/base.h"

// The program's main is called by the layer's process entry, which first takes
// the layer's own options (media, profile, script) off the command line.
#ifndef KVR_NO_MAIN_REDIRECT
#define main Os2ProgramMain
#endif
int Os2ProgramMain(int argc, char* argv[]);
