// WM_PAINT from Qt's paint events: WinBeginPaint hands out a presentation
// space that draws with the paint event's QPainter.
#include <QPainter>
#include <QWidget>

#include <set>

#include "os2/internal/seams.h"
#include "os2/pm/painting.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

struct ActivePaint {
  QPainter* painter;
  QRect rect;
};
std::map<HWND, std::vector<ActivePaint>> activePaints;
std::set<HPS> paintSpaces;

}  // namespace

void PaintWindow(const WindowPtr& window, QPainter& painter, const QRect& updateRect) {
  QWidget* widget = window->widget.data();
  if (widget) painter.fillRect(updateRect, widget->palette().color(widget->backgroundRole()));
  HWND hwnd = window->handle;
  activePaints[hwnd].push_back({&painter, updateRect});
  CallProcedure(window, WM_PAINT, nullptr, nullptr);
  auto found = activePaints.find(hwnd);
  if (found != activePaints.end()) {
    found->second.pop_back();
    if (found->second.empty()) activePaints.erase(found);
  }
}

QPainter* ActivePainter(HWND window) {
  auto found = activePaints.find(window);
  return found == activePaints.end() ? nullptr : found->second.back().painter;
}

void RequestRepaint(HWND window) {
  WindowPtr record = FindWindow(window);
  if (!record) return;
  RunOnWindowThread(record, [&] {
    if (QWidget* widget = record->widget.data()) widget->update();
  });
}

void RepaintAllWindows() {
  for (const WindowPtr& window : AllWindows()) {
    QWidget* widget = window->widget.data();
    // Rendering runs every paint handler now, exposed on the desktop or not;
    // the update brings the screen up to date as well.
    if (widget && widget->isWindow() && widget->isVisible()) {
      (void)widget->grab();
      widget->update();
    }
  }
}

}  // namespace os2::pm

using namespace os2::pm;

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return NULLHANDLE;
  auto found = activePaints.find(hwnd);
  if (prclPaint) {
    if (found != activePaints.end()) {
      QRect rect = found->second.back().rect;
      LONG height = window->cy;
      *prclPaint = {rect.left(), height - (rect.bottom() + 1), rect.right() + 1, height - rect.top()};
    } else {
      *prclPaint = {0, 0, window->cx, window->cy};
    }
  }
  if (hps != NULLHANDLE) return hps;
  HPS created = os2::gpi::CreateWindowPS(hwnd, ActivePainter(hwnd));
  if (created) paintSpaces.insert(created);
  return created;
}

BOOL APIENTRY WinEndPaint(HPS hps) {
  if (paintSpaces.erase(hps)) os2::gpi::DestroyWindowPS(hps);
  return TRUE;
}

BOOL APIENTRY WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  if (hwnd == HWND_DESKTOP) {
    RepaintAllWindows();
    return TRUE;
  }
  RunOnWindowThread(window, [&] {
    QWidget* widget = window->widget.data();
    if (!widget) return;
    if (prcl) {
      QRect rect(prcl->xLeft, window->cy - prcl->yTop, prcl->xRight - prcl->xLeft, prcl->yTop - prcl->yBottom);
      widget->update(rect);
    } else {
      widget->update();
    }
    if (fIncludeChildren)
      for (QWidget* child : widget->findChildren<QWidget*>()) child->update();
  });
  return TRUE;
}

BOOL APIENTRY WinUpdateWindow(HWND hwnd) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  RunOnWindowThread(window, [&] {
    if (QWidget* widget = window->widget.data(); widget && widget->isVisible()) widget->repaint();
  });
  return TRUE;
}
