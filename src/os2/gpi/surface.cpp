/*
 * Runs one drawing call on whatever can take it: the painter of a paint in progress, an overlay
 * image for drawing outside a paint, a memory space's bitmap or own image, or nothing. DrawOn
 * looks the space up, asks the window layer for a painter or widget, then looks the space up again
 * and runs the callback under the table lock. With nothing to draw on, the callback still runs
 * with a null painter, so it can update the space's attributes.
 */
#include "os2/gpi/surface.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>

#include "os2/gpi/window_overlay.h"
#include "os2/pm/pm_seams.h"

namespace os2::gpi {
namespace {

bool OnMainThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && QThread::currentThread() == application->thread();
}

void DrawWithPainter(PresentationSpace& space, QPainter& painter, HWND paintingWindow,
                     DrawRef draw) {
  const QPaintDevice* device = painter.device();
  Drawing drawing{space, &painter, device != nullptr ? device->height() : 0, paintingWindow};
  painter.save();
  draw(drawing);
  painter.restore();
}

void DrawOnImage(PresentationSpace& space, QImage& image,
                 DrawRef draw) {
  QPainter painter(&image);
  // The null painting window keeps text drawn here out of the record of painted texts.
  Drawing drawing{space, &painter, image.height(), NULLHANDLE};
  draw(drawing);
}

void DrawNowhere(PresentationSpace& space, DrawRef draw) {
  Drawing drawing{space, nullptr, 0, NULLHANDLE};
  draw(drawing);
}

}  // namespace

bool DrawOn(HPS hps, DrawRef draw) {
  Surface surface = Surface::Nowhere;
  HWND window = NULLHANDLE;
  {
    std::lock_guard lock(GpiLock());
    auto found = Gpi().spaces.find(hps);
    if (found == Gpi().spaces.end()) {
      return false;
    }
    surface = found->second.surface;
    window = found->second.window;
  }
  // Widgets and paints belong to the main thread; elsewhere a window space
  // keeps its attributes but draws nothing.
  const bool mainThread = OnMainThread();
  QPainter* activePainter = nullptr;
  QWidget* widget = nullptr;
  if (surface == Surface::Window && mainThread) {
    activePainter = os2::pm::ActivePainter(window);
    if (activePainter == nullptr) {
      widget = os2::pm::BackingWidget(window);
    }
  }

  std::lock_guard lock(GpiLock());
  // The space may have been destroyed while the lock was released for the window layer's calls, so
  // it is looked up afresh.
  auto found = Gpi().spaces.find(hps);
  if (found == Gpi().spaces.end()) {
    return false;
  }
  PresentationSpace& space = found->second;
  switch (space.surface) {
    case Surface::Paint:
      if (space.painter != nullptr && space.painter->isActive() && mainThread) {
        DrawWithPainter(space, *space.painter, space.window, draw);
      } else {
        DrawNowhere(space, draw);
      }
      return true;
    case Surface::Window:
      // The overlay is the second choice; without a widget it gives no image and the drawing goes
      // nowhere.
      if (activePainter != nullptr && activePainter->isActive()) {
        DrawWithPainter(space, *activePainter, space.window, draw);
      } else if (QImage* image = mainThread ? OverlayImage(space.window, widget) : nullptr) {
        DrawOnImage(space, *image, draw);
        OverlayChanged(space.window);
      } else {
        DrawNowhere(space, draw);
      }
      return true;
    case Surface::Memory: {
      // A selected bitmap goes before the space's own image, which also serves when the bitmap's
      // handle is not in the table.
      QImage* image = &space.ownImage;
      if (space.bitmap != NULLHANDLE) {
        auto bitmap = Gpi().bitmaps.find(space.bitmap);
        if (bitmap != Gpi().bitmaps.end()) {
          if (bitmap->second.image.format() != QImage::Format_RGB32) {
            // The converted picture replaces the stored one, so later calls skip this; the bit
            // count follows, RGB32 holding 3 x 8 colour bits.
            bitmap->second.image = bitmap->second.image.convertToFormat(QImage::Format_RGB32);
            bitmap->second.bitCount = 24;
          }
          image = &bitmap->second.image;
        }
      }
      if (image->isNull()) {
        DrawNowhere(space, draw);
      } else {
        DrawOnImage(space, *image, draw);
      }
      return true;
    }
    case Surface::Nowhere:
      DrawNowhere(space, draw);
      return true;
  }
  return false;
}

}  // namespace os2::gpi
