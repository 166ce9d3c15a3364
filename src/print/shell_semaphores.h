// The two semaphores between the main thread and the print thread:
// busyGate ("the screen is not being copied") and printThreadDone. Both start
// posted. KELVOR uses event semaphores, KELVOR16 RAM semaphores (there "posted"
// is clear).
#pragma once

#include "os2.h"

namespace kelvor {

// Creates both, posted. False when a semaphore cannot be created.
bool CreateShellSemaphores();
void CloseShellSemaphores();

// The main window waits here before it acts on a command, a close request, a
// scroll request or a key: indefinitely, repeating while the wait fails.
void WaitForBusyGate();
// The print thread holds the gate while it copies the screen.
void HoldBusyGate();
void ReleaseBusyGate();

void ResetPrintThreadDone();
void PostPrintThreadDone();
void WaitForPrintThreadDone();

}  // namespace kelvor
