// The yardstick of the start-up benchmark: a bare Qt 6 Widgets program that
// shows one window and quits on its first paint.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FirstPaintQuits : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::blue);
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  FirstPaintQuits window;
  window.resize(640, 480);
  window.show();
  return application.exec();
}
