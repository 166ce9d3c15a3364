// The Qt widgets behind PM windows: PmWidget backs frames and windows of the
// program's own classes and turns Qt's events into PM messages; controls keep
// their Qt widget and get a ControlEventFilter for the keyboard.
#pragma once

#include <QObject>
#include <QWidget>

#include "os2.h"

namespace os2::pm {

class PmWidget : public QWidget {
 public:
  PmWidget(HWND hwnd, QWidget* parent);
  HWND hwnd() const { return hwnd_; }
  void Detach() { hwnd_ = NULLHANDLE; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void SendMouse(ULONG msg, QMouseEvent* event);
  HWND hwnd_;
};

// Keyboard and focus of a control's Qt widget, as PM messages.
class ControlEventFilter : public QObject {
 public:
  static ControlEventFilter* Instance();
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace os2::pm
