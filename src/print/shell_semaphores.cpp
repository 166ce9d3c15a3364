/*
 * Lets one thread hold another back through two semaphores that stay posted while nothing is in
 * the way. HoldBusyGate resets the gate, so WaitForBusyGate blocks until ReleaseBusyGate posts it;
 * the done semaphore works the same way between its reset and its post. CreateShellSemaphores has
 * to run before the first wait in either build.
 */
#include "print/shell_semaphores.h"

namespace kelvor {

#ifdef KELVOR16

namespace {
HSEM busyGate = 0;
HSEM printThreadDone = 0;
}  // namespace

// RAM semaphores need no creation: a clear word is a posted semaphore.
bool CreateShellSemaphores() {
  busyGate = 0;
  printThreadDone = 0;
  return true;
}
void CloseShellSemaphores() {}

void WaitForBusyGate() {
  while (DosSemWait(&busyGate, -1) != 0) {
  }
}
void HoldBusyGate() { DosSemSet(&busyGate); }
void ReleaseBusyGate() { DosSemClear(&busyGate); }

void ResetPrintThreadDone() { DosSemSet(&printThreadDone); }
void PostPrintThreadDone() { DosSemClear(&printThreadDone); }
void WaitForPrintThreadDone() {
  while (DosSemWait(&printThreadDone, -1) != 0) {
  }
}

#else

namespace {
HEV busyGate = NULLHANDLE;
HEV printThreadDone = NULLHANDLE;

// Needs a live handle: a wait that fails is tried again at once, so a closed handle would keep
// this loop spinning.
void WaitPosted(HEV semaphore) {
  while (DosWaitEventSem(semaphore, SEM_INDEFINITE_WAIT) != 0) {
  }
}
}  // namespace

bool CreateShellSemaphores() {
  // TRUE creates each semaphore posted. If the first creation fails, && skips the second and
  // busyGate stays NULLHANDLE.
  return DosCreateEventSem(nullptr, &printThreadDone, 0, TRUE) == 0 &&
         DosCreateEventSem(nullptr, &busyGate, 0, TRUE) == 0;
}

void CloseShellSemaphores() {
  DosCloseEventSem(printThreadDone);
  DosCloseEventSem(busyGate);
  printThreadDone = NULLHANDLE;
  busyGate = NULLHANDLE;
}

void WaitForBusyGate() { WaitPosted(busyGate); }
void HoldBusyGate() {
  ULONG posts = 0;
  DosResetEventSem(busyGate, &posts);
}
void ReleaseBusyGate() { DosPostEventSem(busyGate); }

void ResetPrintThreadDone() {
  ULONG posts = 0;
  DosResetEventSem(printThreadDone, &posts);
}
void PostPrintThreadDone() { DosPostEventSem(printThreadDone); }
void WaitForPrintThreadDone() { WaitPosted(printThreadDone); }

#endif

}  // namespace kelvor
