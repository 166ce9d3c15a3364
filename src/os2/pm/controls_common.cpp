// What all controls share: their text as the Qt widget shows it, their
// notifications to the owner, the keys they leave to their Qt widget, and the
// title bar of a frame (a text only; the desktop draws it).
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "os2/pm/controls.h"
#include "os2/pm/frames.h"
#include "os2/pm/keys.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {

void StaticTextChanged(const WindowPtr& window);

bool InDialog(const WindowPtr& window) {
  WindowPtr frame = FrameOf(window);
  FrameState* state = frame ? frame->As<FrameState>() : nullptr;
  return state && state->isDialog;
}

void ControlTextChanged(const WindowPtr& window) {
  QWidget* widget = window->widget.data();
  if (!widget) return;
  switch (window->Kind()) {
    case Builtin::Button:
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(MnemonicToQt(window->text));
        // Outside dialogs PM has no mnemonics for buttons.
        if (!InDialog(window)) button->setShortcut(QKeySequence());
      }
      break;
    case Builtin::Static: StaticTextChanged(window); break;
    case Builtin::EntryField:
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QString text = ToQt(window->text);
        if (edit->text() != text) edit->setText(text);
        edit->setReadOnly((window->style & ES_READONLY) != 0);
      }
      break;
    default: break;
  }
}

std::string ControlText(const WindowPtr& window) {
  if (window->Kind() == Builtin::EntryField)
    if (auto* edit = qobject_cast<QLineEdit*>(window->widget.data())) return FromQt(edit->text());
  return window->text;
}

HWND NotificationTarget(const WindowPtr& control) { return control->owner ? control->owner : control->parent; }

void SendControlNotification(const WindowPtr& control, USHORT code) {
  if (WindowPtr target = FindWindow(NotificationTarget(control)))
    CallProcedure(target, WM_CONTROL, MPFROM2SHORT(control->id, code), ParamFromLong(control->handle));
}

MRESULT ControlCharResult(bool widgetHandlesKey, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!widgetHandlesKey) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  LetQtHandleKey();
  return ResultLong(TRUE);
}

MRESULT EXPENTRY TitleBarProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace os2::pm
