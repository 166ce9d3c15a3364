// Frame windows: WinCreateStdWindow and its frame controls (title bar, system
// menu, menu bar, scroll bars, icon, accelerator table), the frame's default
// procedure, its layout (WM_FORMATFRAME), WinCalcFrameRect, the tracking
// limits from WM_QUERYTRACKINFO, minimize and maximize, and activation.
#include <QApplication>
#include <QThread>
#include <QWindow>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "os2/internal/layer_clock.h"
#include "os2/pm/frames.h"
#include "os2/pm/menus.h"
#include "os2/pm/painting.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"
#include "os2/pm/work_area_fit.h"

namespace os2::pm {
namespace {

// Builds PM frames on Qt top-level windows and keeps the two in step. WinCreateStdWindow makes a
// hidden frame and its client, sends WM_FORMATFRAME to lay them out, and then shows the frame.
// FrameProcedure passes most commands on to the client and answers layout, tracking and icon
// messages itself. Size and state changes go through the FrameState, which remembers the normal
// rectangle so that a restore can return to it. Coordinates are PM's, with y growing upwards, so a
// bottom edge is the smaller y.
HWND activeFrame = NULLHANDLE;

// A desktop's geometry and its new window state arrive within this time of
// each other; the user does not size a window and maximize it faster.
constexpr std::chrono::milliseconds kDesktopBurst{500};

// Space each part takes from the frame. A part that is absent, or a scroll bar that is hidden,
// counts as 0, so the arithmetic needs no special cases.
struct FrameParts {
  Margins margins;
  LONG menu = 0;
  LONG vertical = 0;
  LONG horizontal = 0;
};

FrameParts PartsOf(const WindowPtr& frame) {
  FrameParts parts;
  parts.margins = DecorationMargins(frame);
  // A menu bar takes its space by existing, while the scroll bars below must also have WS_VISIBLE.
  if (ChildWithId(frame, FID_MENU)) parts.menu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  if (WindowPtr scroll = ChildWithId(frame, FID_VERTSCROLL); scroll && (scroll->style & WS_VISIBLE))
    parts.vertical = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  if (WindowPtr scroll = ChildWithId(frame, FID_HORZSCROLL); scroll && (scroll->style & WS_VISIBLE))
    parts.horizontal = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  return parts;
}

// The client rectangle of a frame rectangle (both in the frame's coordinates).
RECTL ClientRectOf(const WindowPtr& frame, const RECTL& outer) {
  // Example: a frame of 400 by 300 with margins of 4, but 24 at the top, a menu of 20 and scroll
  // bars of 16. The client runs from 4 to 400-4-16=380 across, and from 4+16=20 up to
  // 300-24-20=256.
  FrameParts parts = PartsOf(frame);
  RECTL inner = outer;
  inner.xLeft += parts.margins.left;
  inner.xRight -= parts.margins.right + parts.vertical;
  inner.yBottom += parts.margins.bottom + parts.horizontal;
  inner.yTop -= parts.margins.top + parts.menu;
  // A frame smaller than its parts gets an empty client, never an inverted rectangle with a
  // negative size.
  if (inner.xRight < inner.xLeft) inner.xRight = inner.xLeft;
  if (inner.yTop < inner.yBottom) inner.yTop = inner.yBottom;
  return inner;
}

// Undoes ClientRectOf by adding the same parts back: a client of 4 to 380 becomes 0 to 400 again.
// A client that was clamped to empty does not lead back to its frame.
RECTL FrameRectOf(const WindowPtr& frame, const RECTL& client) {
  FrameParts parts = PartsOf(frame);
  RECTL outer = client;
  outer.xLeft -= parts.margins.left;
  outer.xRight += parts.margins.right + parts.vertical;
  outer.yBottom -= parts.margins.bottom + parts.horizontal;
  outer.yTop += parts.margins.top + parts.menu;
  return outer;
}

// Accepts a null window, so FormatFrame can pass the result of ChildWithId without checking
// whether that part exists.
void Place(const WindowPtr& window, LONG x, LONG y, LONG cx, LONG cy) {
  if (!window) return;
  SetWindowPosInternal(window, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
}

std::string ProgramTitle() {
  const KVRRESOURCES* resources = BoundResources();
  if (resources && resources->pszProgramTitle) return resources->pszProgramTitle;
  return FromQt(QCoreApplication::applicationName().toUpper());
}

void SetTopLevelFlags(const WindowPtr& frame, ULONG createFlags) {
  QWidget* widget = frame->widget.data();
  // A frame inside another window has no title bar from the desktop, so there are no flags to set.
  if (!widget || !widget->isWindow()) return;
  FrameState* state = frame->As<FrameState>();
  Qt::WindowFlags flags = (state && state->isDialog) ? Qt::Dialog : Qt::Window;
  // CustomizeWindowHint turns off Qt's default decorations; just the buttons asked for in the
  // create flags are then added.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (createFlags & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (createFlags & FCF_MINBUTTON) flags |= Qt::WindowMinimizeButtonHint;
  if (createFlags & FCF_MAXBUTTON) flags |= Qt::WindowMaximizeButtonHint;
  // A dialog belongs to the visible top-level window of its owner: the desktop
  // keeps it above that window (transient for it), not above a hidden one.
  QWidget* ownerWidget = nullptr;
  if (state && state->isDialog)
    if (WindowPtr ownerFrame = FrameOf(FindWindow(frame->owner)); ownerFrame && ownerFrame != frame)
      if (QWidget* candidate = ownerFrame->widget.data(); candidate && candidate->isWindow() && candidate->isVisible())
        ownerWidget = candidate;
  // Qt hides a visible window when its flags are changed, so this belongs before the frame is
  // shown.
  widget->setWindowFlags(flags);
  // Transient only: a Qt parent would be disabled with its owner during the dialog.
  if (ownerWidget) {
    // Forces the native window into being; without it windowHandle() can be null and the owner
    // could not be set.
    widget->createWinId();
    if (QWindow* window = widget->windowHandle()) window->setTransientParent(ownerWidget->windowHandle());
  }
}


// A frame's Qt title follows its text once a turn of the event loop: a
// program that titles its frame more than once in one step shows the last
// title only, and a title equal to the one shown costs nothing. Main thread.
struct ShownTitle {
  HWND frame = NULLHANDLE;
  // The text last passed on by ShowPendingTitles, compared with the record's text to skip needless
  // updates.
  std::string shown;
  bool pending = false;
};
std::vector<ShownTitle> shownTitles;
// True while a run of ShowPendingTitles is queued; that one run serves all frames with a pending
// title.
bool titlesQueued = false;

void ShowPendingTitles() {
  // Cleared before the titles are set, so a request that arrives meanwhile queues another run.
  titlesQueued = false;
  for (auto it = shownTitles.begin(); it != shownTitles.end();) {
    WindowPtr frame = FindWindow(it->frame);
    if (!frame || !frame->widget || !frame->widget->isWindow()) {
      // erase returns the next entry, so this path must not advance the iterator as well.
      it = shownTitles.erase(it);
      continue;
    }
    // The text is read here and not when it was requested: after "A", "B" and "C" in one step, "C"
    // alone reaches the widget. The pending mark is cleared even when the text is unchanged.
    if (std::exchange(it->pending, false) && it->shown != frame->text) {
      it->shown = frame->text;
      frame->widget->setWindowTitle(ToQt(frame->text));
    }
    ++it;
  }
}

}  // namespace

HWND ActiveFrame() {
  // A destroyed frame is noticed here, on the next question, and forgotten.
  if (activeFrame && !FindWindow(activeFrame)) activeFrame = NULLHANDLE;
  return activeFrame;
}

// Tells the old frame it is inactive, then the new one that it is active, each with the other's
// handle.
void FrameActivated(const WindowPtr& frame, bool active) {
  if (!frame) return;
  if (active) {
    // A repeated report for the same frame ends here, so its procedure does not get WM_ACTIVATE
    // twice.
    if (activeFrame == frame->handle) return;
    HWND previous = activeFrame;
    // Set before either procedure runs, so code that asks for the active window during WM_ACTIVATE
    // gets the new frame.
    activeFrame = frame->handle;
    if (WindowPtr old = FindWindow(previous))
      CallProcedure(old, WM_ACTIVATE, MPFROMSHORT(FALSE), ParamFromLong(frame->handle));
    CallProcedure(frame, WM_ACTIVATE, MPFROMSHORT(TRUE), ParamFromLong(previous));
  } else if (activeFrame == frame->handle) {
    // Qt deactivates a window whenever another one (a menu, a dialog) takes
    // the input; PM's active window changes only when another frame is activated.
  }
}

// Creates the parts named by the FCF_ flags, with size zero; the menu bar and scroll bars get
// their places in FormatFrame. Without a FrameState nothing is created.
void CreateFrameControls(const WindowPtr& frame, ULONG createFlags, HMODULE hmod, ULONG idResources) {
  FrameState* state = frame->As<FrameState>();
  if (!state) return;
  // Kept because UpdateTrackLimits later reads FCF_SIZEBORDER from it.
  state->createFlags = createFlags;
  if (frame->parent == HWND_DESKTOP) SetTopLevelFlags(frame, createFlags);
  if (createFlags & FCF_TITLEBAR)
    CreateWindowRecord(frame->handle, WC_TITLEBAR, frame->text.c_str(), 0, 0, 0, 0, 0, frame->handle, HWND_BOTTOM,
                       FID_TITLEBAR, nullptr, nullptr);
  if (createFlags & FCF_SYSMENU) {
    HWND menu = CreateWindowRecord(frame->handle, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame->handle, HWND_BOTTOM,
                                   FID_SYSMENU, nullptr, nullptr);
    if (WindowPtr record = FindWindow(menu)) FillSystemMenu(record, state->isDialog);
  }
  if (createFlags & FCF_MENU) {
    // A missing menu resource is recorded as an error but does not stop the creation of the frame.
    if (!WinLoadMenu(frame->handle, hmod, idResources)) RecordError(PMERR_RESOURCE_NOT_FOUND);
  }
  if (createFlags & FCF_VERTSCROLL)
    CreateWindowRecord(frame->handle, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, frame->handle,
                       HWND_BOTTOM, FID_VERTSCROLL, nullptr, nullptr);
  if (createFlags & FCF_HORZSCROLL)
    CreateWindowRecord(frame->handle, WC_SCROLLBAR, nullptr, SBS_HORZ | WS_VISIBLE, 0, 0, 0, 0, frame->handle,
                       HWND_BOTTOM, FID_HORZSCROLL, nullptr, nullptr);
  if (createFlags & FCF_ACCELTABLE) {
    HACCEL table = WinLoadAccelTable(frame->queue ? frame->queue->hab : 0, hmod, idResources);
    if (table) state->accelTable = table;
  }
  if (createFlags & FCF_ICON) {
    HPOINTER icon = LoadPointerResource(idResources);
    // Sent as a message, so FrameProcedure stores the handle and sets the Qt icon in one place.
    if (icon) CallProcedure(frame, WM_SETICON, ParamFromLong(icon), nullptr);
  }
  // A title given by the program wins; the fallback is used just for an empty one.
  if ((createFlags & FCF_TASKLIST) && frame->text.empty()) SetWindowTextInternal(frame, ProgramTitle());
}

// With the numbers from ClientRectOf's example: the menu lies at y 256, 392 wide and 20 high; the
// horizontal bar at y 4, 376 wide; the vertical bar at x 380, 236 high; the client fills 376 by
// 236 at (4, 20). The menu spans the full width between the margins, the horizontal bar just the
// client's width.
void FormatFrame(const WindowPtr& frame) {
  FrameParts parts = PartsOf(frame);
  RECTL outer = {0, 0, frame->cx, frame->cy};
  RECTL client = ClientRectOf(frame, outer);
  LONG contentLeft = parts.margins.left;
  LONG contentRight = frame->cx - parts.margins.right;
  LONG contentWidth = std::max<LONG>(0, contentRight - contentLeft);
  Place(ChildWithId(frame, FID_MENU), contentLeft, client.yTop, contentWidth, parts.menu);
  Place(ChildWithId(frame, FID_HORZSCROLL), contentLeft, client.yBottom - parts.horizontal,
        client.xRight - client.xLeft, parts.horizontal);
  Place(ChildWithId(frame, FID_VERTSCROLL), client.xRight, client.yBottom, parts.vertical,
        client.yTop - client.yBottom);
  Place(ChildWithId(frame, FID_CLIENT), client.xLeft, client.yBottom, client.xRight - client.xLeft,
        client.yTop - client.yBottom);
}

// Translates PM's tracking rules into Qt size limits, which the desktop applies while the user
// drags an edge. A hidden window is skipped unless it is about to be shown.
void UpdateTrackLimits(const WindowPtr& frame, bool showing) {
  QWidget* widget = frame->widget.data();
  FrameState* state = frame->As<FrameState>();
  if (!widget || !widget->isWindow() || !(widget->isVisible() || showing) || !state) return;
  if (frame->style & WS_MINIMIZED) return;
  if (frame->style & WS_MAXIMIZED) {
    if (showing) return;
    // No larger than maximized: the desktop's own maximize then only asks
    // to restore.
    if (widget->maximumSize() != widget->size()) widget->setMaximumSize(widget->size());
    return;
  }
  Margins margins = DecorationMargins(frame);
  // Qt's limits leave out the decorations, while PM's sizes include them, so the margins come off
  // and the result never drops below 0.
  auto inner = [&](LONG cx, LONG cy) {
    return QSize(std::max<LONG>(0, cx - margins.left - margins.right),
                 std::max<LONG>(0, cy - margins.top - margins.bottom));
  };
  bool sizeable = (state->createFlags & FCF_SIZEBORDER) || (frame->style & FS_SIZEBORDER);
  if (!sizeable) {
    // Equal minimum and maximum sizes keep the user from resizing a frame without a sizing border.
    // This applies before showing too.
    widget->setFixedSize(inner(frame->cx, frame->cy));
    return;
  }
  // A sizeable frame is not asked for its limits while it is being shown; that waits for a call
  // with the window visible.
  if (showing) return;
  // The desktop sizes a window from its bottom-right corner, its top-left
  // staying where it is: in PM's terms, the right and the bottom edge move.
  TRACKINFO track{};
  ULONG flags = TF_RIGHT | TF_BOTTOM;
  // Asks through the frame's procedure, so a program that handles the message can set its own
  // limits. A zero answer leaves the present ones in force.
  if (!CallProcedure(frame, WM_QUERYTRACKINFO, MPFROMSHORT(flags), &track)) return;
  QSize minimum = inner(track.ptlMinTrackSize.x, track.ptlMinTrackSize.y);
  QSize maximum = inner(track.ptlMaxTrackSize.x, track.ptlMaxTrackSize.y);
  if (track.fs & (TF_ALLINBOUNDARY | TF_PARTINBOUNDARY)) {
    // The moving edges may go as far as the boundary, seen from the fixed corner.
    POINTL origin = WindowOriginOnScreen(frame);
    // The width runs from the left edge to the boundary's right, the height from the top edge down
    // to its bottom. With the origin at (100, 200), a height of 300 and a boundary ending at right
    // 1024 and bottom 0, that is 924 by 500 before the margins come off.
    QSize boundary = inner(track.rclBoundary.xRight - origin.x, origin.y + frame->cy - track.rclBoundary.yBottom);
    maximum = maximum.boundedTo(boundary);
  }
  // An empty maximum is taken as no limit; otherwise the window could not be sized at all.
  if (maximum.width() <= 0 || maximum.height() <= 0) maximum = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // When the two limits conflict, the maximum wins.
  minimum = minimum.boundedTo(maximum);
  // Only changes are passed on: each one is a round trip to the desktop.
  if (widget->minimumSize() != minimum) widget->setMinimumSize(minimum);
  if (widget->maximumSize() != maximum) widget->setMaximumSize(maximum);
  // A zero increment means free sizing, and also clears a grid set by an earlier call.
  QSize increment(0, 0);
  if ((track.fs & TF_GRID) && track.cxGrid > 0 && track.cyGrid > 0)
    increment = QSize(static_cast<int>(track.cxGrid), static_cast<int>(track.cyGrid));
  if (widget->sizeIncrement() != increment) widget->setSizeIncrement(increment);
  // The grid passes through the present size; its base is the smallest size on
  // it, so that the start size is no minimum.
  if (!increment.isEmpty()) {
    // Example: width 205, grid 10 and minimum 20 start at 205 % 10 = 5 and step through 15 to 25.
    // The allowed widths are then 25, 35 and so on, which include 205.
    QSize base(widget->width() % increment.width(), widget->height() % increment.height());
    while (base.width() < minimum.width()) base.rwidth() += increment.width();
    while (base.height() < minimum.height()) base.rheight() += increment.height();
    base = base.boundedTo(widget->size());
    if (widget->baseSize() != base) widget->setBaseSize(base);
  }
}

// Records the rectangle that a later restore returns to. Minimized and maximized frames are
// skipped, and so are moves made by ChangeFrameState itself, as either would overwrite the normal
// rectangle.
void NoteNormalRect(const WindowPtr& frame, bool fromDesktop) {
  FrameState* state = frame->As<FrameState>();
  if (!state || state->inStateChange || (frame->style & (WS_MINIMIZED | WS_MAXIMIZED))) return;
  if (fromDesktop) {
    // The desktop's own maximize: the window state says so, or (when its
    // geometry comes first) a size beyond the limits the user sizes within.
    QWidget* widget = frame->widget.data();
    if (!widget) return;
    if (widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QSize maximum = widget->maximumSize();
    if (widget->width() > maximum.width() || widget->height() > maximum.height()) return;
    const auto now = os2::clock::Now();
    // Just the first change of a burst saves the earlier rectangle. Each change restarts the time:
    // with changes at 0, 400 and 800 ms the gaps are 400, so all three belong to one burst and the
    // rectangle from before the first is kept.
    if (now - state->desktopChange > kDesktopBurst) {
      state->beforeDesktopX = state->restoreX;
      state->beforeDesktopY = state->restoreY;
      state->beforeDesktopCx = state->restoreCx;
      state->beforeDesktopCy = state->restoreCy;
    }
    state->desktopChange = now;
  }
  state->restoreX = frame->x;
  state->restoreY = frame->y;
  state->restoreCx = frame->cx;
  state->restoreCy = frame->cy;
  state->hasRestore = true;
}

// Minimizes, maximizes or restores a frame: it works out the new rectangle, offers it to the
// procedures, then sets the style, the widget and the position in that order.
void ChangeFrameState(const WindowPtr& frame, ULONG swpState, bool byDesktop) {
  FrameState* state = frame->As<FrameState>();
  // Changing the widget below can report back into this code; the flag stops such a nested call
  // from starting a second change.
  if (!state || state->inStateChange) return;
  state->inStateChange = true;
  bool wasNormal = !(frame->style & (WS_MINIMIZED | WS_MAXIMIZED));
  // The geometry of the desktop's own maximize came first: the rectangle
  // before it is the one to restore.
  if (wasNormal && byDesktop && state->hasRestore && state->beforeDesktopCx > 0 &&
      os2::clock::Now() - state->desktopChange < kDesktopBurst) {
    // Example: a window 600 wide is maximized by the desktop, and its new width of 1024 is noted
    // before the state arrives. Without this step a restore would return to 1024 instead of 600.
    state->restoreX = state->beforeDesktopX;
    state->restoreY = state->beforeDesktopY;
    state->restoreCx = state->beforeDesktopCx;
    state->restoreCy = state->beforeDesktopCy;
  }
  // A frame whose rectangle was never noted takes its present one. Going from maximized to
  // minimized skips this, so the normal rectangle survives.
  if (wasNormal && !state->hasRestore) {
    state->restoreX = frame->x;
    state->restoreY = frame->y;
    state->restoreCx = frame->cx;
    state->restoreCy = frame->cy;
    state->hasRestore = true;
  }
  SWP swp{};
  swp.fl = swpState | SWP_MOVE | SWP_SIZE;
  swp.hwnd = frame->handle;
  if (swpState == SWP_MAXIMIZE) {
    Margins margins = DecorationMargins(frame);
    // Pushes the decorations off the screen: with margins of 4 on a screen 1024 wide, x is -4 and
    // the width 1032. This is the proposal; it is fitted to the work area further down.
    swp.x = -margins.left;
    swp.y = -margins.bottom;
    swp.cx = ScreenWidth() + margins.left + margins.right;
    swp.cy = ScreenHeight() + margins.top + margins.bottom;
  } else if (swpState == SWP_RESTORE) {
    swp.x = state->restoreX;
    swp.y = state->restoreY;
    swp.cx = state->restoreCx;
    swp.cy = state->restoreCy;
  } else {
    // Minimizing keeps the frame's rectangle; only the style and the widget's state change.
    swp.x = frame->x;
    swp.y = frame->y;
    swp.cx = frame->cx;
    swp.cy = frame->cy;
  }
  // The procedures may alter swp in place, and the changed values are used below. A nonzero answer
  // skips just the placement; the style bits and the widget's state still change.
  bool refused = CallProcedure(frame, WM_MINMAXFRAME, &swp, nullptr) != nullptr;
  // Both bits are cleared first, so a frame is never marked minimized and maximized at once, and a
  // restore leaves neither.
  frame->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
  if (swpState == SWP_MINIMIZE) frame->style |= WS_MINIMIZED;
  if (swpState == SWP_MAXIMIZE) frame->style |= WS_MAXIMIZED;
  QWidget* widget = frame->widget.data();
  if (widget && widget->isWindow()) {
    if (swpState == SWP_MINIMIZE) {
      widget->showMinimized();
    } else {
      // The maximized size is the one the procedures answered, so keep Qt's
      // window normal and give it that geometry.
      if (widget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) widget->showNormal();
    }
  }
  if (swpState != SWP_MINIMIZE && !refused) {
    // Within the work area: a maximized window never larger, either window
    // moved into it.
    const RECTL area = WorkArea();
    if (swpState == SWP_MAXIMIZE) {
      swp.cx = std::min<LONG>(swp.cx, area.xRight - area.xLeft);
      swp.cy = std::min<LONG>(swp.cy, area.yTop - area.yBottom);
    }
    // Only the corner is taken from this result; the size stays that of swp.
    const RECTL kept = MoveIntoArea({swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy}, area);
    SetWindowPosInternal(frame, NULLHANDLE, kept.xLeft, kept.yBottom, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE);
  }
  // No path returns between setting and clearing this flag; an early return in between would block
  // later state changes.
  state->inStateChange = false;
}

// A null client means the frame has none, as in a dialog, and several messages then take another
// path. Messages not answered here go to WinDefWindowProc.
MRESULT EXPENTRY FrameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr frame = FindWindow(hwnd);
  if (!frame) return nullptr;
  FrameState* state = frame->As<FrameState>();
  WindowPtr client = ChildWithId(frame, FID_CLIENT);
  switch (msg) {
    case WM_COMMAND:
    case WM_HELP:
    case WM_CONTROL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      return client ? CallProcedure(client, msg, mp1, mp2) : nullptr;
    case WM_CLOSE:
      // With a client, closing is its decision; without one the default procedure handles it.
      if (client) return CallProcedure(client, msg, mp1, mp2);
      break;
    case WM_SYSCOMMAND:
      switch (ParamLow(mp1)) {
        // Posted, not sent, so the system command has finished before the window begins to close.
        case SC_CLOSE: WinPostMsg(client ? client->handle : hwnd, WM_CLOSE, nullptr, nullptr); return nullptr;
        // The state flag goes through WinSetWindowPos like a program's own request, with the zero
        // position and size unused for lack of SWP_MOVE and SWP_SIZE.
        case SC_MINIMIZE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE); return nullptr;
        case SC_MAXIMIZE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE); return nullptr;
        case SC_RESTORE: WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE); return nullptr;
        default: return nullptr;
      }
    case WM_SETFOCUS:
      // A frame does not keep the focus: as in PM it hands it on to the window
      // inside it that had it last, else to its client.
      if (ParamLow(mp2) && state) {
        WindowPtr target = FindWindow(state->focusSave);
        // The saved window may have been destroyed, be the frame itself or no longer lie inside
        // it; the client takes its place.
        if (!target || target == frame || !WinIsChild(target->handle, hwnd)) target = client;
        if (target && target != frame && WinIsWindowEnabled(target->handle))
          WinSetFocus(HWND_DESKTOP, target->handle);
      }
      return nullptr;
    case WM_ACTIVATE:
      if (client) return CallProcedure(client, msg, mp1, mp2);
      if (ParamLow(mp1) && state) {
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        // Focus that is already inside the frame stays where it is; the saved window gets it back
        // just when the focus is elsewhere.
        if (!focus || !WinIsChild(focus, hwnd)) {
          if (WindowPtr saved = FindWindow(state->focusSave); saved && WinIsChild(saved->handle, hwnd))
            WinSetFocus(HWND_DESKTOP, saved->handle);
        }
      }
      return nullptr;
    case WM_SETICON:
      if (state) state->icon = ParamLong(mp1);
      if (frame->widget && frame->widget->isWindow()) {
        QPixmap pixmap = PointerPixmap(ParamLong(mp1));
        // A handle that gives no pixmap clears the icon rather than leaving the old one.
        frame->widget->setWindowIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
      }
      return ResultLong(TRUE);
    case WM_QUERYICON: return ResultLong(state ? state->icon : 0);
    case WM_SETACCELTABLE:
      if (state) state->accelTable = ParamLong(mp1);
      return ResultLong(TRUE);
    case WM_QUERYACCELTABLE: return ResultLong(state ? state->accelTable : 0);
    case WM_FORMATFRAME: FormatFrame(frame); return ResultLong(static_cast<ULONG>(frame->children.size()));
    case WM_QUERYFRAMECTLCOUNT: return ResultLong(static_cast<ULONG>(frame->children.size()));
    // Rewrites the caller's rectangle in place: a nonzero mp2 turns a frame rectangle into its
    // client, zero does the reverse.
    case WM_CALCFRAMERECT: {
      auto* rect = static_cast<PRECTL>(mp1);
      if (!rect) return nullptr;
      *rect = ParamLow(mp2) ? ClientRectOf(frame, *rect) : FrameRectOf(frame, *rect);
      return ResultLong(TRUE);
    }
    // Fills in defaults that a subclass can adjust after calling this procedure.
    case WM_QUERYTRACKINFO: {
      auto* track = static_cast<PTRACKINFO>(mp2);
      if (!track) return nullptr;
      Margins margins = DecorationMargins(frame);
      *track = TRACKINFO{};
      track->cxBorder = margins.left;
      track->cyBorder = margins.bottom;
      track->cxGrid = track->cyGrid = 1;
      track->cxKeyboard = track->cyKeyboard = 1;
      POINTL origin = WindowOriginOnScreen(frame);
      track->rclTrack = {origin.x, origin.y, origin.x + frame->cx, origin.y + frame->cy};
      // The screen widened by the margins, so a frame may be sized until just its decorations lie
      // outside.
      track->rclBoundary = {-margins.left, -margins.bottom, ScreenWidth() + margins.right,
                            ScreenHeight() + margins.top};
      // Leaves at least 8 by 8 pixels inside the margins.
      track->ptlMinTrackSize = {margins.left + margins.right + 8, margins.top + margins.bottom + 8};
      track->ptlMaxTrackSize = {ScreenWidth() + margins.left + margins.right,
                                ScreenHeight() + margins.top + margins.bottom};
      // Hands the caller's flags back; UpdateTrackLimits passes just edge flags, so the grid and
      // the boundary apply if a subclass adds theirs.
      track->fs = ParamLow(mp1);
      return ResultLong(TRUE);
    }
    // Without a client the null answer means the change is not refused.
    case WM_MINMAXFRAME: return client ? CallProcedure(client, msg, mp1, mp2) : nullptr;
    case WM_ERASEBACKGROUND: return ResultLong(TRUE);
    case WM_CHAR: return nullptr;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Marks the frame's title as pending and queues one update for the event loop.
void ShowTitleSoon(const WindowPtr& frame) {
  QWidget* widget = frame->widget.data();
  if (widget == nullptr || !widget->isWindow()) return;
  QCoreApplication* application = QCoreApplication::instance();
  // The list of titles has no lock and belongs to the application's thread, so another thread, or
  // a call without an application, sets the title at once.
  if (application == nullptr || QThread::currentThread() != application->thread()) {
    widget->setWindowTitle(ToQt(frame->text));
    return;
  }
  auto entry = std::find_if(shownTitles.begin(), shownTitles.end(),
                            [&](const ShownTitle& title) { return title.frame == frame->handle; });
  if (entry == shownTitles.end()) {
    // What the widget shows is not known here: the first title is always set.
    shownTitles.push_back(ShownTitle{frame->handle, std::string(1, '\0'), false});
    entry = shownTitles.end() - 1;
  }
  entry->pending = true;
  if (!titlesQueued) {
    titlesQueued = true;
    QMetaObject::invokeMethod(application, ShowPendingTitles, Qt::QueuedConnection);
  }
}

}  // namespace os2::pm

using namespace os2::pm;

HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                 PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                                 PHWND phwndClient) {
  // Cleared first, so every failing path leaves the caller with NULLHANDLE.
  if (phwndClient) *phwndClient = NULLHANDLE;
  ULONG createFlags = pflCreateFlags ? *pflCreateFlags : 0;
  FRAMECDATA data{};
  data.cb = sizeof data;
  data.flCreateFlags = createFlags;
  data.hmodResources = static_cast<USHORT>(hmod);
  data.idResources = static_cast<USHORT>(idResources);
  // Three quarters of the screen, centred: 1024 by 768 gives 768 by 576 at (128, 96).
  LONG cx = ScreenWidth() * 3 / 4, cy = ScreenHeight() * 3 / 4;
  LONG x = (ScreenWidth() - cx) / 2, y = (ScreenHeight() - cy) / 2;
  // WS_VISIBLE is held back so that the frame does not appear before its client exists and is laid
  // out.
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, x, y, cx, cy, NULLHANDLE,
                               HWND_TOP, idResources, &data, nullptr);
  if (!frame) return NULLHANDLE;
  WindowPtr record = FindWindow(frame);
  if (pszClientClass && *pszClientClass) {
    HWND client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient, 0, 0, 0, 0, frame, HWND_BOTTOM,
                                  FID_CLIENT, nullptr, nullptr);
    if (!client) {
      // Read before the frame is destroyed, because calls made during the destruction could
      // replace the error that explains the failure.
      ERRORID error = WinGetLastError(0);
      WinDestroyWindow(frame);
      os2::pm::RecordError(ERRORIDERROR(error) ? ERRORIDERROR(error) : PMERR_PARAMETER_OUT_OF_RANGE,
                           ERRORIDSEV(error) ? ERRORIDSEV(error) : SEVERITY_ERROR);
      return NULLHANDLE;
    }
    if (phwndClient) *phwndClient = client;
  }
  // Creating the client runs program code, which may already have destroyed the frame.
  if (record && !record->destroyed) CallProcedure(record, WM_FORMATFRAME, nullptr, nullptr);
  if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  return frame;
}

BOOL APIENTRY WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) {
  WindowPtr frame = FindWindowOrFail(hwndFrame);
  if (!frame || !prcl) return FALSE;
  // Sent as a message, so a subclassed frame with parts of its own can correct the result.
  return WinSendMsg(hwndFrame, WM_CALCFRAMERECT, prcl, MPFROMSHORT(fClient ? TRUE : FALSE)) != nullptr;
}

BOOL APIENTRY WinSetActiveWindow(HWND, HWND hwnd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  // Any window inside a frame may be given; its frame is the one activated.
  WindowPtr frame = FrameOf(window);
  if (!frame) return FALSE;
  RunOnWindowThread(frame, [&] {
    if (QWidget* widget = frame->widget.data(); widget && widget->isVisible()) {
      widget->raise();
      widget->activateWindow();
    }
    // Reported even for a hidden frame, which is not raised. If Qt has already reported the
    // activation, FrameActivated ignores this second one.
    FrameActivated(frame, true);
  });
  return TRUE;
}

HWND APIENTRY WinQueryActiveWindow(HWND) { return ActiveFrame(); }
