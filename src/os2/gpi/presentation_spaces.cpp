// GpiCreatePS, GpiAssociate and GpiDestroyPS: normal and micro presentation
// spaces on a device context. Sizes are taken in pels whatever the units.
#include "os2/gpi/gpi_objects.h"
#include "os2/pm/pm_seams.h"

namespace os2::gpi {
namespace {

constexpr LONG kLargestSide = 16384;

// Points the space at the device context's surface. Requires the lock.
bool Associate(PresentationSpace& space, HDC hdc, const SIZEL* size) {
  space.deviceContext = hdc;
  space.window = NULLHANDLE;
  if (hdc == NULLHANDLE) {
    space.surface = Surface::Nowhere;
    return true;
  }
  auto found = Gpi().deviceContexts.find(hdc);
  if (found == Gpi().deviceContexts.end()) {
    return false;
  }
  switch (found->second.kind) {
    case DeviceKind::Window:
      space.surface = Surface::Window;
      space.window = found->second.window;
      break;
    case DeviceKind::Memory:
      space.surface = Surface::Memory;
      if (space.ownImage.isNull() && size != nullptr && size->cx > 0 && size->cy > 0 &&
          size->cx <= kLargestSide && size->cy <= kLargestSide) {
        space.ownImage = QImage(size->cx, size->cy, QImage::Format_RGB32);
        space.ownImage.fill(Qt::white);
      }
      break;
    case DeviceKind::Queued:
    case DeviceKind::Information:
      space.surface = Surface::Nowhere;
      break;
  }
  return true;
}

}  // namespace
}  // namespace os2::gpi

HPS APIENTRY GpiCreatePS(HAB, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
  std::lock_guard lock(os2::gpi::GpiLock());
  os2::gpi::PresentationSpace space;
  if ((flOptions & GPIA_ASSOC) != 0 && hdc == NULLHANDLE) {
    os2::pm::RecordError(PMERR_INV_HDC);
    return GPI_ERROR;
  }
  // Without GPIA_ASSOC the device context still tells the device; drawing
  // goes to it as if associated.
  if (!os2::gpi::Associate(space, hdc, psizlSize)) {
    os2::pm::RecordError(PMERR_INV_HDC);
    return GPI_ERROR;
  }
  const HPS handle = os2::gpi::NewGpiHandle();
  os2::gpi::Gpi().spaces.emplace(handle, std::move(space));
  return handle;
}

BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc) {
  std::lock_guard lock(os2::gpi::GpiLock());
  auto found = os2::gpi::Gpi().spaces.find(hps);
  if (found == os2::gpi::Gpi().spaces.end() || found->second.cached ||
      found->second.surface == os2::gpi::Surface::Paint) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return FALSE;
  }
  os2::gpi::PresentationSpace changed = found->second;
  if (!os2::gpi::Associate(changed, hdc, nullptr)) {
    os2::pm::RecordError(PMERR_INV_HDC);
    return FALSE;
  }
  found->second = std::move(changed);
  return TRUE;
}

BOOL APIENTRY GpiDestroyPS(HPS hps) {
  std::lock_guard lock(os2::gpi::GpiLock());
  auto& spaces = os2::gpi::Gpi().spaces;
  auto found = spaces.find(hps);
  // Spaces of WinGetPS and WinBeginPaint are given back with their own calls.
  if (found == spaces.end() || found->second.cached ||
      found->second.surface == os2::gpi::Surface::Paint) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return FALSE;
  }
  if (auto bitmap = os2::gpi::Gpi().bitmaps.find(found->second.bitmap);
      bitmap != os2::gpi::Gpi().bitmaps.end()) {
    bitmap->second.selectedInto = NULLHANDLE;
  }
  spaces.erase(found);
  return TRUE;
}
