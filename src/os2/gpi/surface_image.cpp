/*
 * Copies a memory space's picture under the lock, so later drawing does not alter the result; a
 * selected bitmap found in the table wins over the space's own image.
 */
#include "os2/gpi/surface_image.h"

#include "os2/gpi/gpi_objects.h"

namespace os2::gpi {

QImage SurfaceImage(HPS hps) {
  std::lock_guard lock(GpiLock());
  auto found = Gpi().spaces.find(hps);
  if (found == Gpi().spaces.end() || found->second.surface != Surface::Memory) {
    return {};
  }
  if (auto bitmap = Gpi().bitmaps.find(found->second.bitmap); bitmap != Gpi().bitmaps.end()) {
    return bitmap->second.image.copy();
  }
  return found->second.ownImage.copy();
}

}  // namespace os2::gpi
