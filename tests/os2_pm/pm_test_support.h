// Shared set-up of the PMWIN tests: one anchor block and queue on the main
// thread, a message pump, and Qt input events sent to a window's widget.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

#include <functional>
#include <string>
#include <thread>

#include "os2.h"
#include "os2/pm/pm_seams.h"

namespace pmtest {

struct Pm {
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
};

inline Pm& Main() {
  static Pm pm = [] {
    Pm created;
    created.hab = WinInitialize(0);
    created.hmq = WinCreateMsgQueue(created.hab, 0);
    return created;
  }();
  return pm;
}

// Dispatches queued messages and Qt events until done() or the budget is spent.
inline bool PumpUntil(const std::function<bool()>& done, int rounds = 2000) {
  QMSG message;
  for (int round = 0; round < rounds; ++round) {
    if (done()) return true;
    while (WinPeekMsg(Main().hab, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
      if (message.msg == WM_QUIT) continue;
      WinDispatchMsg(Main().hab, &message);
      if (done()) return true;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return done();
}

// Runs `work` on another thread with its own anchor block and queue; this
// thread dispatches its messages meanwhile, until `work` is done and a
// WM_QUIT it posts to `window` arrives.
inline void WorkOnAnotherThread(HWND window, const std::function<void(HAB hab)>& work) {
  std::thread worker([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    work(hab);
    WinPostMsg(window, WM_QUIT, nullptr, nullptr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  QMSG message;
  while (WinGetMsg(Main().hab, &message, NULLHANDLE, 0, 0)) WinDispatchMsg(Main().hab, &message);
  worker.join();
}

inline void SendKey(HWND hwnd, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                    bool autoRepeat = false) {
  QWidget* widget = os2::pm::BackingWidget(hwnd);
  QKeyEvent event(type, key, modifiers, text, autoRepeat);
  QCoreApplication::sendEvent(widget, &event);
}

inline void SendMouse(HWND hwnd, QEvent::Type type, Qt::MouseButton button, QPointF position) {
  QWidget* widget = os2::pm::BackingWidget(hwnd);
  QMouseEvent event(type, position, widget->mapToGlobal(position), button,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace pmtest
