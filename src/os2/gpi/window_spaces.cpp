// Presentation spaces and device contexts of windows: the space WinBeginPaint
// hands out (drawing with the paint's painter) until WinEndPaint, the cached
// space of WinGetPS, and the window device context of WinOpenWindowDC.
#include <algorithm>
#include <vector>

#include "os2/gpi/gpi_objects.h"
#include "os2/gpi/gpi_seams.h"
#include "os2/gpi/paint_record.h"
#include "os2/pm/pm_seams.h"
#include "os2/vio/vio_seams.h"

namespace os2::gpi {
namespace {

// A paint's space is made and destroyed on every WM_PAINT: its table entry is
// kept for the next one rather than freed. Requires the lock.
std::map<HPS, PresentationSpace>::node_type& SpareSpace() {
  static std::map<HPS, PresentationSpace>::node_type spare;
  return spare;
}

// The spaces WinBeginPaint made that WinEndPaint has not destroyed yet
// (paints run on the main thread).
std::vector<HPS>& PaintSpaces() {
  static std::vector<HPS> spaces;
  return spaces;
}

HPS AddWindowSpace(HWND window, QPainter* painter, bool cached) {
  std::lock_guard lock(GpiLock());
  PresentationSpace space;
  space.surface = painter != nullptr ? Surface::Paint : Surface::Window;
  space.window = window;
  space.painter = painter;
  space.cached = cached;
  auto dc = Gpi().windowDeviceContexts.find(window);
  space.deviceContext = dc != Gpi().windowDeviceContexts.end() ? dc->second : NULLHANDLE;
  const HPS handle = NewGpiHandle();
  if (!SpareSpace().empty()) {  // the record of the last paint's space, reused
    SpareSpace().key() = handle;
    SpareSpace().mapped() = std::move(space);
    Gpi().spaces.insert(std::move(SpareSpace()));
  } else {
    Gpi().spaces.emplace(handle, std::move(space));
  }
  return handle;
}

}  // namespace

HPS CreateWindowPS(HWND window, QPainter* painter) {
  if (window == NULLHANDLE) {
    os2::pm::RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  if (painter != nullptr) {
    BeginPaintRecord(window);
  }
  return AddWindowSpace(window, painter, false);
}

void DestroyWindowPS(HPS ps) {
  HWND paintedWindow = NULLHANDLE;
  {
    std::lock_guard lock(GpiLock());
    auto found = Gpi().spaces.find(ps);
    if (found == Gpi().spaces.end() || found->second.cached) {
      return;
    }
    if (found->second.surface == Surface::Paint) {
      paintedWindow = found->second.window;
    }
    if (paintedWindow != NULLHANDLE && SpareSpace().empty()) {
      SpareSpace() = Gpi().spaces.extract(found);
      SpareSpace().mapped() = PresentationSpace{};
    } else {
      Gpi().spaces.erase(found);
    }
  }
  if (paintedWindow != NULLHANDLE) {
    EndPaintRecord(paintedWindow);
  }
}

HDC OpenWindowDC(HWND window) {
  if (window == NULLHANDLE) {
    os2::pm::RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  // A window's device context is the one vio can show cells through.
  os2::vio::SetWindowOfDC(&WindowOfDC);
  std::lock_guard lock(GpiLock());
  auto found = Gpi().windowDeviceContexts.find(window);
  if (found != Gpi().windowDeviceContexts.end()) {
    return found->second;
  }
  DeviceContext context;
  context.kind = DeviceKind::Window;
  context.window = window;
  const HDC handle = NewGpiHandle();
  Gpi().deviceContexts.emplace(handle, std::move(context));
  Gpi().windowDeviceContexts.emplace(window, handle);
  return handle;
}

HWND WindowOfDC(HDC dc) {
  std::lock_guard lock(GpiLock());
  auto found = Gpi().deviceContexts.find(dc);
  if (found == Gpi().deviceContexts.end() || found->second.kind != DeviceKind::Window) {
    os2::pm::RecordError(PMERR_INV_HDC);
    return NULLHANDLE;
  }
  return found->second.window;
}

}  // namespace os2::gpi

HDC APIENTRY WinOpenWindowDC(HWND hwnd) { return os2::gpi::OpenWindowDC(hwnd); }

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  RECTL area{};
  if (!os2::pm::PaintUpdateArea(hwnd, area)) return NULLHANDLE;
  if (prclPaint) *prclPaint = area;
  if (hps != NULLHANDLE) return hps;
  HPS created = os2::gpi::CreateWindowPS(hwnd, os2::pm::ActivePainter(hwnd));
  if (created) os2::gpi::PaintSpaces().push_back(created);
  return created;
}

BOOL APIENTRY WinEndPaint(HPS hps) {
  std::vector<HPS>& spaces = os2::gpi::PaintSpaces();
  auto found = std::find(spaces.begin(), spaces.end(), hps);
  if (found != spaces.end()) {
    *found = spaces.back();
    spaces.pop_back();
    os2::gpi::DestroyWindowPS(hps);
  }
  return TRUE;
}

HPS APIENTRY WinGetPS(HWND hwnd) {
  if (hwnd == NULLHANDLE) {
    os2::pm::RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  if (hwnd == HWND_DESKTOP) {
    // The screen: fonts and attributes can be asked, drawing shows nowhere.
    std::lock_guard lock(os2::gpi::GpiLock());
    os2::gpi::PresentationSpace space;
    space.surface = os2::gpi::Surface::Nowhere;
    space.cached = true;
    const HPS handle = os2::gpi::NewGpiHandle();
    os2::gpi::Gpi().spaces.emplace(handle, std::move(space));
    return handle;
  }
  return os2::gpi::AddWindowSpace(hwnd, nullptr, true);
}

BOOL APIENTRY WinReleasePS(HPS hps) {
  std::lock_guard lock(os2::gpi::GpiLock());
  auto& spaces = os2::gpi::Gpi().spaces;
  auto found = spaces.find(hps);
  if (found == spaces.end() || !found->second.cached) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return FALSE;
  }
  spaces.erase(found);
  return TRUE;
}
