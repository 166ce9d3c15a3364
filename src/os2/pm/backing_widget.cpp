// Qt events of the backing widgets become PM messages; the PM rectangle
// (origin at the bottom left) is mapped onto Qt's geometry.
#include "os2/pm/backing_widget_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "os2/pm/frames.h"
#include "os2/pm/keys.h"
#include "os2/pm/painting.h"
#include "os2/pm/pm_seams.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"
#include "os2/pm/work_area_fit.h"

namespace os2::pm {
namespace {

// Translates between two worlds: Qt events on a widget become calls into the window's PM
// procedure, and a window record's rectangle becomes Qt geometry. AttachWidget ties the two
// together, the record holding the widget and the widget holding the handle as a property. Event
// handlers look the record up by handle again on each event, so one that arrives after the record
// has gone is dropped. Geometry runs both ways: ApplyGeometry pushes records out to the widgets,
// while moves and resizes from the desktop go to WidgetGeometryChanged, and applyingGeometry keeps
// the first from setting off the second.
const char* const kHandleProperty = "os2hwnd";
// Set once a top-level widget is known to have been shown or framed. ApplyGeometry reads it to
// decide whether move() gets the corner of the frame or of the inside.
const char* const kFramedProperty = "os2framed";
// True while ApplyGeometry moves widgets. Without it resizeEvent and moveEvent would report the
// program's own placement back as a change by the user.
bool applyingGeometry = false;
// The last usable border measured on a visible top-level widget. It serves as the estimate for
// top-level widgets that are still hidden.
Margins knownMargins;

// A detached widget has a null handle and so finds no record.
WindowPtr WindowOf(HWND hwnd) { return hwnd ? FindWindow(hwnd) : nullptr; }

}  // namespace

void NoteFocus(HWND hwnd, bool gained);

PmWidget::PmWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
  // Without tracking, Qt reports moves only while a button is held, and WM_MOUSEMOVE would be
  // missing for a free pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // PaintWindow paints every pel of the update area (background, then
  // WM_PAINT), so Qt need not paint the parents beneath it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keys are offered to DeliverKeyEvent before QWidget::event sees them, because QWidget would use
// Tab and Backtab to move Qt's own focus. A key that is not taken goes on to Qt's normal handling.
bool PmWidget::event(QEvent* event) {
  if (hwnd_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (DeliverKeyEvent(hwnd_, key, event->type() == QEvent::KeyRelease)) {
      event->accept();
      return true;
    }
    return QWidget::event(event);
  }
  // Qt sends activation events to child widgets as well, so the isWindow() test makes each change
  // reach FrameActivated once, for the top-level widget.
  if (hwnd_ && isWindow()) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
      if (WindowPtr window = WindowOf(hwnd_)) FrameActivated(window, event->type() == QEvent::WindowActivate);
    }
  }
  return QWidget::event(event);
}

void PmWidget::paintEvent(QPaintEvent* event) {
  WindowPtr window = WindowOf(hwnd_);
  if (!window) return;
  QPainter painter(this);
  PaintWindow(window, painter, event->rect());
}

void PmWidget::SendMouse(ULONG msg, QMouseEvent* event) {
  WindowPtr window = WindowOf(hwnd_);
  if (!window) return;
  auto x = static_cast<SHORT>(event->position().x());
  // PM counts rows from the bottom. In a widget 100 high, Qt's row 0 becomes 99 and row 99 becomes
  // 0.
  auto y = static_cast<SHORT>(height() - 1 - static_cast<int>(event->position().y()));
  CallProcedure(window, msg, MPFROM2SHORT(x, y), MPFROM2SHORT(0, KeyboardFlags()));
  event->accept();
}

// Relies on the down, up and double click messages of a button having consecutive numbers. Other
// buttons give 0, which the callers take as nothing to send.
static ULONG ButtonMessage(Qt::MouseButton button, ULONG down) {
  // down: 0 for down, 1 for up, 2 for a double click
  switch (button) {
    case Qt::LeftButton: return WM_BUTTON1DOWN + down;
    case Qt::RightButton: return WM_BUTTON2DOWN + down;
    case Qt::MiddleButton: return WM_BUTTON3DOWN + down;
    default: return 0;
  }
}

void PmWidget::mousePressEvent(QMouseEvent* event) {
  if (ULONG msg = ButtonMessage(event->button(), 0)) SendMouse(msg, event);
}
void PmWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (ULONG msg = ButtonMessage(event->button(), 1)) SendMouse(msg, event);
}
// Qt sends this in place of the second press, so a double click reaches the procedure as down, up,
// double click, up.
void PmWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (ULONG msg = ButtonMessage(event->button(), 2)) SendMouse(msg, event);
}
void PmWidget::mouseMoveEvent(QMouseEvent* event) { SendMouse(WM_MOUSEMOVE, event); }

void PmWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isWindow() && isVisible()) setProperty(kFramedProperty, true);
  // Child widgets are left out: their place comes from the PM record, and the desktop moves only
  // top-level windows.
  if (!applyingGeometry && isWindow())
    if (WindowPtr window = WindowOf(hwnd_)) WidgetGeometryChanged(window);
}

void PmWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isWindow() && isVisible()) setProperty(kFramedProperty, true);
  if (!applyingGeometry && isWindow())
    if (WindowPtr window = WindowOf(hwnd_)) WidgetGeometryChanged(window);
}

void PmWidget::closeEvent(QCloseEvent* event) {
  // PM closes a window by WM_SYSCOMMAND SC_CLOSE, which the program may refuse.
  event->ignore();
  // The message is posted, so the program answers it from its message loop, after this event has
  // returned. A detached widget has no window left to ask.
  if (hwnd_) WinPostMsg(hwnd_, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void PmWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isWindow()) return;
  WindowPtr window = WindowOf(hwnd_);
  FrameState* frame = window ? window->As<FrameState>() : nullptr;
  // While inStateChange is set, the frame is already in a change of state, and answering this
  // event would start a second one inside it.
  if (!frame || frame->inStateChange) return;
  Qt::WindowStates state = windowState();
  bool wasMinimized = (window->style & WS_MINIMIZED) != 0;
  bool wasMaximized = (window->style & WS_MAXIMIZED) != 0;
  // Minimized is tested first because Qt can report both states together. A maximized window
  // (WS_MAXIMIZED) that is then minimized arrives with both flags and must give SWP_MINIMIZE, not
  // a restore.
  if ((state & Qt::WindowMinimized) && !wasMinimized)
    ChangeFrameState(window, SWP_MINIMIZE, true);
  else if ((state & Qt::WindowMaximized) && !wasMaximized)
    ChangeFrameState(window, SWP_MAXIMIZE, true);
  else if ((state & Qt::WindowMaximized) && wasMaximized)
    // The desktop shows the window the program maximized as a normal one: its
    // maximize button then toggles back.
    ChangeFrameState(window, SWP_RESTORE, true);
  else if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized)) && (wasMinimized || wasMaximized))
    ChangeFrameState(window, SWP_RESTORE, true);
}

void PmWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (hwnd_) NoteFocus(hwnd_, true);
}

void PmWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (hwnd_) NoteFocus(hwnd_, false);
}

// One filter serves all controls. It keeps no state and finds the window from the watched widget,
// so sharing it is enough.
ControlEventFilter* ControlEventFilter::Instance() {
  static ControlEventFilter* filter = new ControlEventFilter;
  return filter;
}

// Returning true keeps a key from the Qt control, false lets the control handle it. Focus changes
// are noted but passed on, since the control needs them for its own caret and selection.
bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  HWND hwnd = WindowOfWidget(widget);
  if (!hwnd) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return DeliverKeyEvent(hwnd, static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyRelease);
    case QEvent::FocusIn:
      NoteFocus(hwnd, true);
      return false;
    case QEvent::FocusOut:
      NoteFocus(hwnd, false);
      return false;
    default:
      return false;
  }
}

void AttachWidget(const WindowPtr& window, QWidget* widget) {
  window->widget = widget;
  widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(window->handle));
  // PmWidget reports its keys and focus itself. With the filter installed too, they would be
  // reported twice.
  if (!dynamic_cast<PmWidget*>(widget)) widget->installEventFilter(ControlEventFilter::Instance());
  widget->setEnabled((window->style & WS_DISABLED) == 0);
}

// A null result makes the new widget a top-level window, as is right for children of the desktop
// and of the object window.
QWidget* ParentWidgetFor(const WindowPtr& parent) {
  if (!parent || parent->handle == HWND_DESKTOP || parent->handle == HWND_OBJECT) return nullptr;
  return parent->widget.data();
}

// Without a primary screen, a size of 1024 by 768 is assumed here and in ScreenHeight.
LONG ScreenWidth() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1024;
}

LONG ScreenHeight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 768;
}

RECTL WorkArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {0, 0, ScreenWidth(), ScreenHeight()};
  const QRect area = screen->availableGeometry();
  const LONG height = ScreenHeight();
  // Turns Qt's top-based rectangle over. On a screen 1080 high whose available area starts at 0
  // and is 1040 high, yBottom is 40 and yTop is 1080.
  return {area.left(), height - (area.top() + area.height()), area.left() + area.width(), height - area.top()};
}

int DisplayScaleStep() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  // The 0.01 lets a ratio just short of a whole step count as that step: 1.995 gives 2, while 1.5
  // gives 1. The result is at least 1, so it can be used as a divisor.
  return std::max(1, static_cast<int>(std::floor(ratio + 0.01)));
}

// Only a dialog placed directly on the desktop is moved into the work area. Any other window keeps
// the rectangle asked for.
RECTL KeepDialogOnScreen(const WindowPtr& window, const RECTL& wanted) {
  const FrameState* state = window ? window->As<FrameState>() : nullptr;
  if (!state || !state->isDialog || window->parent != HWND_DESKTOP) return wanted;
  return MoveIntoArea(wanted, WorkArea());
}

Margins DecorationMargins(const WindowPtr& window) {
  QWidget* widget = window ? window->widget.data() : nullptr;
  if (widget && widget->isWindow() && widget->isVisible()) {
    QRect outer = widget->frameGeometry();
    QRect inner = widget->geometry();
    Margins margins;
    margins.left = inner.left() - outer.left();
    margins.top = inner.top() - outer.top();
    // QRect's right() is one less than the true edge, but for both rectangles, so the error
    // cancels. An outer frame at 100, 210 wide, around an inside at 105, 200 wide, gives 309 - 304
    // = 5.
    margins.right = outer.right() - inner.right();
    margins.bottom = outer.bottom() - inner.bottom();
    if (margins.left >= 0 && margins.top >= 0 && margins.right >= 0 && margins.bottom >= 0 &&
        (margins.left | margins.top | margins.right | margins.bottom) != 0)
      knownMargins = margins;
    // Shown, but not framed by the desktop yet: its rectangle keeps the
    // border it was placed with until the desktop tells its own.
    else if ((margins.left | margins.top | margins.right | margins.bottom) == 0)
      return window->placedMargins;
    return margins;
  }
  // Not visible yet, so there is nothing to measure and the border last seen on another window is
  // the estimate.
  if (widget && widget->isWindow()) return knownMargins;
  return Margins{};
}

// Child positions count from the outer corner of the frame, border included. When the left border
// grows from 0 to 5, each child's x grows by 5 too, which keeps it at the same spot of the inside.
// Only the records change here; the widgets follow when ApplyGeometry reaches the children.
bool TakeMargins(const WindowPtr& window, const Margins& margins) {
  const Margins placed = window->placedMargins;
  if (placed == margins) return false;
  window->placedMargins = margins;
  for (HWND child : window->children)
    if (WindowPtr record = FindWindow(child)) {
      record->x += margins.left - placed.left;
      record->y += margins.bottom - placed.bottom;
    }
  return true;
}

void ApplyGeometry(const WindowPtr& window) {
  QWidget* widget = window->widget.data();
  if (!widget) return;
  // The function calls itself for the children. Restoring the earlier value instead of false keeps
  // the guard up until the outermost call is done.
  bool wasApplying = applyingGeometry;
  applyingGeometry = true;
  if (widget->isWindow()) {
    Margins margins = DecorationMargins(window);
    TakeMargins(window, margins);
    // The record's size includes the border, Qt's does not. A window smaller than its border gets
    // an inside of 0, not a negative size.
    int innerWidth = std::max<LONG>(0, window->cx - margins.left - margins.right);
    int innerHeight = std::max<LONG>(0, window->cy - margins.top - margins.bottom);
    // The limits and the size grid from WM_QUERYTRACKINFO bind the user, not
    // the program: a desktop would round this size to the grid of the old one.
    if (widget->minimumSize() != QSize(0, 0)) widget->setMinimumSize(0, 0);
    if (widget->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
      widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!widget->sizeIncrement().isNull()) widget->setSizeIncrement(0, 0);
    if (!widget->baseSize().isNull()) widget->setBaseSize(0, 0);
    // Before the desktop has framed a window (hidden, or shown but with no
    // border Qt knows yet), X places its inside where it is moved to (static
    // gravity): the frame goes around that. Once framed, Qt moves the frame.
    if (widget->isVisible() && widget->frameGeometry() != widget->geometry())
      widget->setProperty(kFramedProperty, true);
    // With y 200, cy 300, a screen 1080 high and a top border of 30, an unframed widget is moved
    // to row 610 (its inside) and a framed one to row 580 (its frame).
    if (!widget->property(kFramedProperty).toBool())
      widget->move(window->x + margins.left, ScreenHeight() - (window->y + window->cy) + margins.top);
    else
      widget->move(window->x, ScreenHeight() - (window->y + window->cy));
    widget->resize(innerWidth, innerHeight);
  } else {
    WindowPtr parent = FindWindow(window->parent);
    // The children of a top-level window are placed in its rectangle, that is
    // with the border that rectangle was placed with.
    Margins margins = parent && parent->widget && parent->widget->isWindow() ? parent->placedMargins : Margins{};
    LONG parentHeight = parent ? parent->cy : 0;
    // For a parent 400 high with a top border of 30, a child at y 50 and 20 high lands on row 400
    // - 30 - 70 = 300 of the parent's inside.
    widget->setGeometry(window->x - margins.left, parentHeight - margins.top - (window->y + window->cy),
                        std::max<LONG>(0, window->cx), std::max<LONG>(0, window->cy));
  }
  // A child's Qt row depends on the parent's height, so children are placed again even if only the
  // parent changed.
  for (HWND child : window->children)
    if (WindowPtr record = FindWindow(child)) ApplyGeometry(record);
  applyingGeometry = wasApplying;
}

// Cuts the link to PM first, so that the events caused by hiding a PmWidget no longer reach a
// procedure. Deletion waits for the event loop because this may run inside one of the widget's own
// event handlers.
void ScheduleWidgetDeletion(QWidget* widget) {
  if (!widget) return;
  if (auto* pm = dynamic_cast<PmWidget*>(widget)) pm->Detach();
  widget->setProperty(kHandleProperty, QVariant());
  widget->hide();
  widget->deleteLater();
}

QWidget* BackingWidget(HWND window) {
  WindowPtr record = FindWindow(window);
  return record ? record->widget.data() : nullptr;
}

// Walks up the parents, so an inner part of a compound control yields the control's window. The
// nearest widget with a handle decides: if that handle is stale, the search ends with NULLHANDLE
// and does not fall back to an ancestor.
HWND WindowOfWidget(const QWidget* widget) {
  for (const QWidget* current = widget; current; current = current->parentWidget()) {
    QVariant value = current->property(kHandleProperty);
    if (value.isValid()) {
      auto hwnd = static_cast<HWND>(value.toULongLong());
      if (FindWindow(hwnd)) return hwnd;
      return NULLHANDLE;
    }
  }
  return NULLHANDLE;
}

}  // namespace os2::pm
