// WC_SCROLLBAR on QScrollBar. As in PM the bar does not move by itself: it
// tells its owner (WM_VSCROLL / WM_HSCROLL with an SB_* code) and shows the
// position the program then sets with SBM_SETPOS.
#include <QScrollBar>

#include "os2/pm/controls.h"
#include "os2/pm/painting.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// The program's range, position and thumb size are kept in an extension of the window, and Show
// copies them to the Qt bar. User actions travel the other way: the bar's signals become
// notifications to the owner, and afterwards the bar returns to the stored position, which only
// the program's messages change. The extension and the widget must both be in place before Show
// has any effect.
struct ScrollState : Extension {
  SHORT first = 0;
  SHORT last = 0;
  SHORT position = 0;
  SHORT visible = 0;
  SHORT total = 0;
};

QScrollBar* BarOf(const WindowPtr& window) { return qobject_cast<QScrollBar*>(window->widget.data()); }

void Show(const WindowPtr& window) {
  QScrollBar* bar = BarOf(window);
  auto* state = window->As<ScrollState>();
  if (!bar || !state) return;
  // The program may give the range in either order; Qt gets it ascending.
  int low = std::min(state->first, state->last);
  int high = std::max(state->first, state->last);
  // Without this, setting the slider would emit actionTriggered and the owner would be told of its
  // own change as if the user had scrolled.
  bar->blockSignals(true);
  bar->setRange(low, high);
  int range = high - low;
  int page = 1;
  // Qt sizes the thumb as page / (range + page), so this page makes it visible / total. With range
  // 80, visible 20 and total 100 the page is 20 * 80 / 80 = 20, and the thumb takes 20 / 100 of
  // the track.
  if (state->visible > 0 && state->total > state->visible)
    page = std::max(1, state->visible * range / (state->total - state->visible));
  else if (state->visible > 0)
    page = std::max(1, range);
  bar->setPageStep(page);
  bar->setValue(std::clamp<int>(state->position, low, high));
  bar->setSliderPosition(std::clamp<int>(state->position, low, high));
  bar->blockSignals(false);
}

// Calls the owner's procedure at once, with the bar's id in mp1 and the position (low) and code
// (high) in mp2. The window is looked up by handle each time, as an earlier notification may have
// destroyed it.
void Notify(HWND hwnd, USHORT code, int position) {
  WindowPtr window = FindWindow(hwnd);
  if (!window) return;
  ULONG msg = (window->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  if (WindowPtr owner = FindWindow(NotificationTarget(window)))
    CallProcedure(owner, msg, MPFROMSHORT(window->id), MPFROM2SHORT(static_cast<SHORT>(position), code));
}

}  // namespace

void CreateScrollBarWidget(const WindowPtr& window, const SBCDATA* data) {
  auto state = std::make_unique<ScrollState>();
  if (data) {
    state->first = data->posFirst;
    state->last = data->posLast;
    state->position = data->posThumb;
    state->visible = data->cVisible;
    state->total = data->cTotal;
  }
  window->extension = std::move(state);
  auto* bar = new QScrollBar((window->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal,
                             ParentWidgetFor(FindWindow(window->parent)));
  // A click on the bar leaves the keyboard focus where it was.
  bar->setFocusPolicy(Qt::NoFocus);
  AttachWidget(window, bar);
  Show(window);
  HWND hwnd = window->handle;
  QObject::connect(bar, &QAbstractSlider::actionTriggered, [hwnd, bar](int action) {
    USHORT code = 0;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      // During a drag the slider stays under the user's hand; it is put back only on release.
      case QAbstractSlider::SliderMove: Notify(hwnd, SB_SLIDERTRACK, bar->sliderPosition()); return;
      case QAbstractSlider::SliderToMinimum:
      case QAbstractSlider::SliderToMaximum: code = SB_SLIDERPOSITION; break;
      default: return;
    }
    // At this point Qt has moved only the slider position, not the value, so the owner is told the
    // proposed position: from 10 with a page of 5, that is 15.
    Notify(hwnd, code, bar->sliderPosition());
    Notify(hwnd, SB_ENDSCROLL, bar->sliderPosition());
    WindowPtr current = FindWindow(hwnd);
    if (auto* currentState = current ? current->As<ScrollState>() : nullptr) {
      // Qt takes the slider position as the new value after this handler. If the owner set
      // nothing, the bar thus returns to 10; if it set 15, it stays there.
      bar->setSliderPosition(currentState->position);
    }
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, [hwnd, bar] {
    Notify(hwnd, SB_SLIDERPOSITION, bar->sliderPosition());
    Notify(hwnd, SB_ENDSCROLL, bar->sliderPosition());
    WindowPtr current = FindWindow(hwnd);
    // Drops the dragged position in favour of the one the owner has set by now.
    if (current) Show(current);
  });
}

MRESULT EXPENTRY ScrollBarProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindow(hwnd);
  auto* state = window ? window->As<ScrollState>() : nullptr;
  // Covers messages that arrive before the extension has been attached.
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case SBM_SETSCROLLBAR:
      state->first = static_cast<SHORT>(ParamLow(mp2));
      state->last = static_cast<SHORT>(ParamHigh(mp2));
      // The new range is stored first, because the position is clamped to it: 70 in a range of 0
      // to 50 becomes 50.
      state->position = std::clamp<SHORT>(static_cast<SHORT>(ParamLow(mp1)), std::min(state->first, state->last),
                                          std::max(state->first, state->last));
      Show(window);
      return ResultLong(TRUE);
    case SBM_SETPOS:
      state->position = std::clamp<SHORT>(static_cast<SHORT>(ParamLow(mp1)), std::min(state->first, state->last),
                                          std::max(state->first, state->last));
      Show(window);
      return ResultLong(TRUE);
    // Reports the stored position, even while the user is dragging the slider elsewhere.
    case SBM_QUERYPOS: return MRFROMSHORT(state->position);
    case SBM_QUERYRANGE: return MRFROM2SHORT(state->first, state->last);
    case SBM_SETTHUMBSIZE:
      state->visible = static_cast<SHORT>(ParamLow(mp1));
      state->total = static_cast<SHORT>(ParamHigh(mp1));
      Show(window);
      return ResultLong(TRUE);
    // The Qt widget draws the bar, so there is nothing to paint here.
    case WM_PAINT: return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm
