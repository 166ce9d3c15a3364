// Calls of this layer that OS/2 does not have. The program uses as few as it
// can: the process entry, the binding of its resource tables and the report
// of its state to the --script driver. The journal of writes has its own
// calls, in os2/journal.h.
#pragma once
#include "os2/base.h"

// The program's main is called by the layer's process entry, which first takes
// the layer's own options (media, profile, script) off the command line.
#ifndef KVR_NO_MAIN_REDIRECT
#define main Os2ProgramMain
#endif
int Os2ProgramMain(int argc, char* argv[]);

// Tells the --script driver a number of the program's state that no window
// shows, for its dump. Field "mode" is the dump's "mode:" line (the editor
// mode); the last value reported counts, 0 before any. Without a script the
// call only stores the value. Safe from any thread.
VOID APIENTRY KvrAutomationReport(PCSZ pszField, LONG lValue);
