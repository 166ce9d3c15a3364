// Drawing into a window outside its paint shows on top of the window's own
// painting until the window is invalidated.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "gpi_test_application.h"
#include "os2/gpi/gpi_seams.h"
#include "os2/gpi/window_overlay.h"

namespace {

using gpi_test::EnsureApplication;

class RedWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

TEST(WindowOverlay, DrawingStaysOnTopUntilDiscarded) {
  EnsureApplication();
  RedWindow window;
  window.resize(100, 50);
  const HWND handle = 0x7401;
  QImage* overlay = os2::gpi::OverlayImage(handle, &window);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->size(), QSize(100, 50));
  {
    QPainter painter(overlay);
    painter.fillRect(QRect(10, 10, 20, 20), Qt::cyan);
  }
  os2::gpi::OverlayChanged(handle);
  QImage shown = window.grab().toImage();
  EXPECT_EQ(shown.pixel(15, 15), qRgb(0, 255, 255));
  EXPECT_EQ(shown.pixel(50, 40), qRgb(255, 0, 0));  // the window's own painting shows through

  // The window grows: the drawing keeps its place above the bottom edge.
  window.resize(100, 80);
  shown = window.grab().toImage();
  EXPECT_EQ(shown.pixel(15, 45), qRgb(0, 255, 255));
  EXPECT_EQ(shown.pixel(15, 15), qRgb(255, 0, 0));

  os2::gpi::DiscardDrawingOutsidePaint(handle);
  shown = window.grab().toImage();
  EXPECT_EQ(shown.pixel(15, 45), qRgb(255, 0, 0));
}

TEST(WindowOverlay, NoWidgetNoImage) {
  EnsureApplication();
  EXPECT_EQ(os2::gpi::OverlayImage(0x7402, nullptr), nullptr);
  os2::gpi::DiscardDrawingOutsidePaint(0x7402);  // nothing to discard
}

}  // namespace
