// DosDevIOCtl: the IOCtl goes to the object behind the handle (a DASD volume,
// a physical-disk handle, a file), which answers for its categories.
#include "os2/internal/open_object.h"

APIRET APIENTRY DosDevIOCtl(HFILE hDevice, ULONG category, ULONG function, PVOID pParams, ULONG cbParmLenMax,
                            PULONG pcbParmLen, PVOID pData, ULONG cbDataLenMax, PULONG pcbDataLen) {
  std::shared_ptr<os2::OpenObject> object = os2::LookupHandle(hDevice);
  if (!object) return ERROR_INVALID_HANDLE;
  return object->DevIOCtl(category, function, pParams, cbParmLenMax, pcbParmLen, pData, cbDataLenMax, pcbDataLen);
}
