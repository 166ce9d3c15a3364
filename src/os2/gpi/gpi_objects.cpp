/*
 * Keeps the process's single handle table and its mutex, which is not recursive:
 * IsPresentationSpace locks by itself and must not be called with the lock held.
 */
#include "os2/gpi/gpi_objects.h"

namespace os2::gpi {

std::mutex& GpiLock() {
  static std::mutex lock;
  return lock;
}

GpiTable& Gpi() {
  static GpiTable table;
  return table;
}

// Nothing is reserved here, so hold the lock until the new entry is inserted.
ULONG NewGpiHandle() {
  GpiTable& table = Gpi();
  ULONG handle = table.nextHandle++;
  // Matters once the counter wraps and meets handles still in use.
  while (handle == NULLHANDLE || handle == static_cast<ULONG>(-1) ||
         table.deviceContexts.count(handle) != 0 || table.spaces.count(handle) != 0 ||
         table.bitmaps.count(handle) != 0) {
    handle = table.nextHandle++;
  }
  return handle;
}

bool IsPresentationSpace(HPS hps) {
  std::lock_guard lock(GpiLock());
  return Gpi().spaces.count(hps) != 0;
}

}  // namespace os2::gpi
