/*
 * Keeps one transparent child widget per window, whose image holds the drawing made outside a
 * paint. OverlayImage finds or creates it and hands out the image; once the caller has drawn,
 * OverlayChanged schedules the repaint that shows it. Qt's parent widget owns the overlay, while
 * the map only watches it through a QPointer, so an overlay destroyed with its window reads as
 * null.
 */
#include "os2/gpi/window_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <map>

#include "os2/gpi/gpi_seams.h"

namespace os2::gpi {
namespace {

// A transparent child covering the whole window. It never takes the focus or
// the mouse, so the window behaves as if it were not there.
class OverlayWidget final : public QWidget {
 public:
  explicit OverlayWidget(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("kelvor-drawing-outside-paint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    FollowWindow();
    show();
  }

  QImage image;

  void FollowWindow() {
    QWidget* window = parentWidget();
    // At least 1 x 1, because a QImage of zero size is null and cannot be painted on.
    const QSize size = window->size().expandedTo(QSize(1, 1));
    if (image.size() != size) {
      // PM's origin is the bottom left: the drawing stays with the bottom edge.
      QImage resized(size, QImage::Format_ARGB32_Premultiplied);
      resized.fill(Qt::transparent);
      if (!image.isNull()) {
        QPainter painter(&resized);
        // Growing from 100 to 150 rows puts the old image at y = 50; shrinking to 60 puts it at
        // -40, which cuts off its top 40 rows.
        painter.drawImage(0, size.height() - image.height(), image);
      }
      image = std::move(resized);
    }
    setGeometry(window->rect());
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
      FollowWindow();
    }
    // False lets the window handle its own event as well.
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image);
  }
};

std::map<HWND, QPointer<OverlayWidget>>& Overlays() {
  static std::map<HWND, QPointer<OverlayWidget>> overlays;
  return overlays;
}

OverlayWidget* ExistingOverlay(HWND window) {
  auto found = Overlays().find(window);
  if (found == Overlays().end()) {
    return nullptr;
  }
  if (found->second.isNull()) {
    // The widget is gone, so its stale entry is dropped on this first lookup after it.
    Overlays().erase(found);
    return nullptr;
  }
  return found->second.data();
}

}  // namespace

QImage* OverlayImage(HWND window, QWidget* widget) {
  if (widget == nullptr) {
    return nullptr;
  }
  OverlayWidget* overlay = ExistingOverlay(window);
  if (overlay != nullptr && overlay->parentWidget() != widget) {
    // The window now has another widget: the overlay on the old one goes, and its drawing with it.
    delete overlay;
    overlay = nullptr;
  }
  if (overlay == nullptr) {
    overlay = new OverlayWidget(widget);
    Overlays()[window] = overlay;
  }
  overlay->FollowWindow();
  // The pointer is to a member of the overlay, so it is valid only as long as that widget lives.
  return &overlay->image;
}

void OverlayChanged(HWND window) {
  if (OverlayWidget* overlay = ExistingOverlay(window)) {
    overlay->update();
  }
}

void DiscardDrawingOutsidePaint(HWND window) {
  if (OverlayWidget* overlay = ExistingOverlay(window)) {
    overlay->image.fill(Qt::transparent);
    overlay->update();
  }
}

}  // namespace os2::gpi
