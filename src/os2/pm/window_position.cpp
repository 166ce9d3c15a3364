// Positions and sizes: the PM rectangle of each window (origin at the bottom
// left of its parent, in pixels), WinSetWindowPos with the SWP_* flags, and
// the mapping between windows.
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <chrono>

#include "os2/internal/layer_clock.h"
#include "os2/pm/frames.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {
// Set when the desktop (or Qt) already moved the widget: only the record follows.
const ULONG kFromDesktop = 0x80000000u;
// How long after the program placed a dialog the desktop's framing of it comes.
constexpr std::chrono::milliseconds kFramingTime{1000};

// Moves the window within its parent's child list, which runs from top to bottom, and stacks the
// widget to match. The handle is taken out first so that it is not listed twice. With A, B, C in
// the list, putting C behind A gives A, C, B; a sibling that is not listed puts the window last.
void ReorderSibling(const WindowPtr& window, HWND behind) {
  WindowPtr parent = FindWindow(window->parent);
  if (!parent) return;
  auto& list = parent->children;
  list.erase(std::remove(list.begin(), list.end(), window->handle), list.end());
  if (behind == HWND_BOTTOM) {
    list.push_back(window->handle);
    if (window->widget) window->widget->lower();
  } else if (behind == HWND_TOP) {
    list.insert(list.begin(), window->handle);
    if (window->widget) window->widget->raise();
  } else {
    auto at = std::find(list.begin(), list.end(), behind);
    list.insert(at == list.end() ? list.end() : at + 1, window->handle);
    WindowPtr above = FindWindow(behind);
    // Qt can stack a widget only under one with the same parent.
    if (window->widget && above && above->widget && window->widget->parentWidget() == above->widget->parentWidget())
      window->widget->stackUnder(above->widget);
  }
}
}  // namespace

// Adds up the offsets until the desktop or object window: a child at 10,20 in a frame at 100,200
// gives 110,220.
POINTL WindowOriginOnScreen(const WindowPtr& window) {
  POINTL origin{0, 0};
  for (WindowPtr current = window; current; current = FindWindow(current->parent)) {
    if (current->handle == HWND_DESKTOP || current->handle == HWND_OBJECT) break;
    origin.x += current->x;
    origin.y += current->y;
  }
  return origin;
}

bool SetWindowPosInternal(const WindowPtr& window, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  if (window->Kind() == Builtin::Frame) {
    if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
      ChangeFrameState(window, (fl & SWP_MINIMIZE) ? SWP_MINIMIZE : SWP_MAXIMIZE);
      fl &= ~(SWP_MOVE | SWP_SIZE);
    } else if ((fl & SWP_RESTORE) && (window->style & (WS_MINIMIZED | WS_MAXIMIZED))) {
      ChangeFrameState(window, SWP_RESTORE);
    }
  }
  LONG oldX = window->x, oldY = window->y, oldCx = window->cx, oldCy = window->cy;
  if (fl & SWP_MOVE) {
    window->x = x;
    window->y = y;
  }
  if (fl & SWP_SIZE) {
    window->cx = std::max<LONG>(0, cx);
    window->cy = std::max<LONG>(0, cy);
  }
  if (!(fl & kFromDesktop) && (fl & (SWP_MOVE | SWP_SIZE)) && window->Kind() == Builtin::Frame) {
    const RECTL kept =
        KeepDialogOnScreen(window, {window->x, window->y, window->x + window->cx, window->y + window->cy});
    window->x = kept.xLeft;
    window->y = kept.yBottom;
    if (FrameState* state = window->As<FrameState>()) {
      state->programPlaced = os2::clock::Now();
      state->programInsideX = window->x + window->placedMargins.left;
      state->programInsideY = ScreenHeight() - (window->y + window->cy) + window->placedMargins.top;
    }
  }
  bool moved = window->x != oldX || window->y != oldY;
  bool sized = window->cx != oldCx || window->cy != oldCy;
  if ((moved || sized) && window->Kind() == Builtin::Frame && window->parent == HWND_DESKTOP)
    NoteNormalRect(window, (fl & kFromDesktop) != 0);
  if ((moved || sized) && !(fl & kFromDesktop)) ApplyGeometry(window);
  if (sized && (fl & kFromDesktop))
    for (HWND child : window->children)
      if (WindowPtr record = FindWindow(child)) ApplyGeometry(record);
  if (fl & SWP_ZORDER) ReorderSibling(window, behind);
  if (sized) {
    CallProcedure(window, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(window->cx, window->cy));
    if (window->Kind() == Builtin::Frame && !window->destroyed) {
      CallProcedure(window, WM_FORMATFRAME, nullptr, nullptr);
      UpdateTrackLimits(window);
    }
  } else if (moved && !(fl & kFromDesktop) && window->Kind() == Builtin::Frame && !window->destroyed) {
    UpdateTrackLimits(window);  // ApplyGeometry lifted them for the move
  }
  if (moved && !window->destroyed) CallProcedure(window, WM_MOVE, nullptr, nullptr);
  if (fl & SWP_SHOW) WinShowWindow(window->handle, TRUE);
  if (fl & SWP_HIDE) WinShowWindow(window->handle, FALSE);
  if (fl & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, window->handle);
  return true;
}

void ShowWidgetKeepingInside(const WindowPtr& window, bool show) {
  QWidget* widget = window->widget.data();
  if (widget == nullptr) return;
  Margins before = DecorationMargins(window);
  if (show && widget->isWindow() && !widget->isVisible() && window->placedMargins != before) {
    // The rectangle was given while another border was known (none, as a
    // rule, before the first window was framed): the inside keeps the size
    // it was given, the rectangle takes the border known now.
    Margins placed = window->placedMargins;
    SetWindowPosInternal(window, NULLHANDLE, window->x - (before.left - placed.left),
                         window->y - (before.bottom - placed.bottom),
                         window->cx + (before.left + before.right) - (placed.left + placed.right),
                         window->cy + (before.top + before.bottom) - (placed.top + placed.bottom),
                         SWP_MOVE | SWP_SIZE);
  }
  if (show && widget->isWindow()) {
    ApplyGeometry(window);
    if (window->Kind() == Builtin::Frame) UpdateTrackLimits(window, true);
  }
  widget->setVisible(show);
  if (show && widget->isWindow()) {
    // The inside of the window keeps the size it was given; the frame
    // rectangle takes the desktop's border. A window the desktop has not
    // framed yet has none at all: its move and size events bring it later.
    Margins after = DecorationMargins(window);
    bool framed = after.left || after.right || after.top || after.bottom;
    LONG wider = (after.left + after.right) - (before.left + before.right);
    LONG taller = (after.top + after.bottom) - (before.top + before.bottom);
    if (framed && (wider || taller || after.left != before.left || after.bottom != before.bottom))
      SetWindowPosInternal(window, NULLHANDLE, window->x - (after.left - before.left),
                           window->y - (after.bottom - before.bottom), window->cx + wider, window->cy + taller,
                           SWP_MOVE | SWP_SIZE);
    if (window->Kind() == Builtin::Frame) UpdateTrackLimits(window);
  }
}

void WidgetGeometryChanged(const WindowPtr& window) {
  QWidget* widget = window->widget.data();
  if (!widget || !widget->isWindow() || !widget->isVisible()) return;
  Margins margins = DecorationMargins(window);
  QRect outer = widget->frameGeometry();
  QRect inner = widget->geometry();
  LONG cx = inner.width() + margins.left + margins.right;
  LONG cy = inner.height() + margins.top + margins.bottom;
  LONG x = outer.x();
  LONG y = ScreenHeight() - (outer.y() + cy);
  const bool bordered = TakeMargins(window, margins);
  const bool sized = cx != window->cx || cy != window->cy;
  if (x != window->x || y != window->y || sized)
    SetWindowPosInternal(window, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE | kFromDesktop);
  if (bordered && !sized)
    for (HWND child : window->children)
      if (WindowPtr record = FindWindow(child)) ApplyGeometry(record);
  // The desktop framed a dialog the program had just placed: it may have put
  // the frame around that place or its inside at it (over the screen's edge);
  // moved in again. Later moves are the user's own, and so is a place far
  // from the program's (while it frames a window, the desktop may show it
  // elsewhere for a moment; a later event still brings it back near).
  const FrameState* state = window->As<FrameState>();
  if (!state || !state->isDialog || os2::clock::Now() - state->programPlaced >= kFramingTime) return;
  const QPoint shift = inner.topLeft() - QPoint(state->programInsideX, state->programInsideY);
  const bool nearPlace = std::abs(shift.x()) <= margins.left + margins.right &&
                         std::abs(shift.y()) <= margins.top + margins.bottom;
  if (nearPlace) {
    const RECTL wanted = {window->x, window->y, window->x + window->cx, window->y + window->cy};
    const RECTL kept = KeepDialogOnScreen(window, wanted);
    if (kept.xLeft != wanted.xLeft || kept.yBottom != wanted.yBottom)
      SetWindowPosInternal(window, NULLHANDLE, kept.xLeft, kept.yBottom, window->cx, window->cy, SWP_MOVE);
  }
}

}  // namespace os2::pm

using namespace os2::pm;

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return FALSE;
  bool done = false;
  RunOnWindowThread(window, [&] {
    // The mask keeps kFromDesktop out of the program's reach; with it the record would change and
    // the widget stay behind.
    done = SetWindowPosInternal(window, hwndInsertBehind, x, y, cx, cy, fl & 0x0000FFFFu);
  });
  return done;
}

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || !pswp) return FALSE;
  *pswp = SWP{};
  pswp->fl = 0;
  if (window->style & WS_MINIMIZED) pswp->fl |= SWP_MINIMIZE;
  if (window->style & WS_MAXIMIZED) pswp->fl |= SWP_MAXIMIZE;
  if (hwnd == HWND_DESKTOP) {
    pswp->cx = ScreenWidth();
    pswp->cy = ScreenHeight();
  } else {
    pswp->x = window->x;
    pswp->y = window->y;
    pswp->cx = window->cx;
    pswp->cy = window->cy;
  }
  pswp->hwnd = hwnd;
  pswp->hwndInsertBehind = HWND_TOP;
  return TRUE;
}

BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window || !prclDest) return FALSE;
  if (hwnd == HWND_DESKTOP)
    *prclDest = {0, 0, ScreenWidth(), ScreenHeight()};
  else
    *prclDest = {0, 0, window->cx, window->cy};
  return TRUE;
}

// Shifts the points by the difference of the two origins, and a null handle counts as the desktop.
// From a window at 110,220 to one at 100,200, the point 5,5 becomes 15,25.
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  WindowPtr from = ResolveParent(hwndFrom);
  WindowPtr to = ResolveParent(hwndTo);
  if (!from || !to) {
    RecordError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (!prgptl || cwpt < 0) return FALSE;
  POINTL a = WindowOriginOnScreen(from);
  POINTL b = WindowOriginOnScreen(to);
  for (LONG index = 0; index < cwpt; ++index) {
    prgptl[index].x += a.x - b.x;
    prgptl[index].y += a.y - b.y;
  }
  return TRUE;
}
