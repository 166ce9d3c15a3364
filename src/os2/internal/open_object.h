// What an HFILE names: an open file, a DASD volume or a physical-disk IOCtl
// handle. DosRead, DosWrite, DosSetFilePtr, DosDevIOCtl and DosClose find the
// object in the handle table and call it; each kind answers in OS/2 codes.
#pragma once

#include <memory>

#include "os2.h"

namespace os2 {

class OpenObject {
 public:
  virtual ~OpenObject() = default;
  virtual APIRET Read(void* buffer, ULONG length, ULONG* actual);
  virtual APIRET Write(const void* buffer, ULONG length, ULONG* actual);
  // method is FILE_BEGIN, FILE_CURRENT or FILE_END.
  virtual APIRET Seek(LONG distance, ULONG method, ULONG* newPosition);
  virtual APIRET DevIOCtl(ULONG category, ULONG function, PVOID parameters, ULONG parametersMax,
                          PULONG parametersLength, PVOID data, ULONG dataMax, PULONG dataLength);
  // Called once by DosClose before the handle is freed.
  virtual APIRET Close();
};

// The process-wide handle table. Handles 0-2 are never handed out.
HFILE RegisterHandle(std::shared_ptr<OpenObject> object);
std::shared_ptr<OpenObject> LookupHandle(HFILE handle);
// Removes the handle and closes its object; ERROR_INVALID_HANDLE when unknown.
APIRET CloseHandle(HFILE handle);

}  // namespace os2
