// The objects behind GPI handles: device contexts, presentation spaces and
// bitmaps, in one table guarded by one lock. Window-system seams are never
// called while the lock is held.
#pragma once

#include <QImage>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "os2.h"

class QPainter;

namespace os2::gpi {

class PrintJob;

enum class DeviceKind { Window, Memory, Queued, Information };

struct DeviceContext {
  DeviceKind kind = DeviceKind::Information;
  HWND window = NULLHANDLE;
  // Queued: the job; its own lock lets a slow spooler call run without the table lock.
  std::shared_ptr<PrintJob> job;
};

// Where a presentation space's drawing goes.
enum class Surface {
  Paint,    // the painter of the window's running paint (WinBeginPaint)
  Window,   // a window outside a paint (WinGetPS, GpiCreatePS on a window DC)
  Memory,   // the selected bitmap, or the space's own image
  Nowhere,  // printer, information and desktop spaces: attributes only
};

struct PresentationSpace {
  Surface surface = Surface::Nowhere;
  HWND window = NULLHANDLE;
  QPainter* painter = nullptr;  // Paint
  HDC deviceContext = NULLHANDLE;
  bool cached = false;  // from WinGetPS, released with WinReleasePS
  QImage ownImage;      // Memory without a selected bitmap
  HBITMAP bitmap = NULLHANDLE;

  LONG colour = CLR_DEFAULT;
  LONG backColour = CLR_DEFAULT;
  LONG mix = FM_DEFAULT;
  LONG backMix = BM_DEFAULT;
  LONG drawingMode = DM_DRAW;
  POINTL position{0, 0};
};

struct Bitmap {
  QImage image;  // Indexed8 with its colour table for 1, 4 and 8 bits, else RGB32
  int bitCount = 24;
  HPS selectedInto = NULLHANDLE;
};

struct GpiTable {
  std::map<HDC, DeviceContext> deviceContexts;
  std::map<HPS, PresentationSpace> spaces;
  std::map<HBITMAP, Bitmap> bitmaps;
  std::map<HWND, HDC> windowDeviceContexts;
  ULONG nextHandle = 0x47500000;  // shared by all kinds: a handle never names two
};

std::mutex& GpiLock();
// Requires the lock.
GpiTable& Gpi();
ULONG NewGpiHandle();
// Whether the handle names a presentation space. Takes the lock itself.
bool IsPresentationSpace(HPS hps);

}  // namespace os2::gpi
