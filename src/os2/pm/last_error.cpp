// WinGetLastError: the last failure of this thread's PM calls.
#include <utility>

#include "os2/pm/pm_seams.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {
thread_local ERRORID lastError = 0;
}

void RecordError(ULONG error, ULONG severity) { lastError = MAKEERRORID(severity, error); }

ERRORID TakeRecordedError() { return std::exchange(lastError, 0); }

void PutRecordedError(ERRORID error) { lastError = error; }

}  // namespace os2::pm

ERRORID APIENTRY WinGetLastError(HAB) {
  ERRORID error = os2::pm::lastError;
  os2::pm::lastError = 0;
  return error;
}
