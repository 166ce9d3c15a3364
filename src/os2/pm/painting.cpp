// WM_PAINT from Qt's paint events: WinBeginPaint hands out a presentation
// space that draws with the paint event's QPainter.
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <map>
#include <vector>

#include <set>

#include "os2/internal/seams.h"
#include "os2/pm/backing_widget_qt.h"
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

// The part of a widget that its visible children leave free, kept while the
// widget and its children keep their places (an invalidation is frequent).
struct FreeArea {
  QPointer<QWidget> widget;
  QRect bounds;
  std::vector<QRect> children;
  QRegion free;
};

const QRegion& AreaFreeOfChildren(QWidget* widget) {
  static std::map<const QWidget*, FreeArea> areas;
  static std::vector<QRect> children;
  children.clear();
  for (QObject* object : widget->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && child->isVisible() && !child->isWindow()) children.push_back(child->geometry());
  }
  FreeArea& area = areas[widget];
  if (area.widget != widget || area.bounds != widget->rect() || area.children != children) {
    area.widget = widget;
    area.bounds = widget->rect();
    area.children = children;
    area.free = QRegion(area.bounds);
    for (const QRect& child : children) area.free -= child;
  }
  if (areas.size() > 256) {  // forget widgets that are gone
    for (auto it = areas.begin(); it != areas.end();) {
      it = it->second.widget.isNull() ? areas.erase(it) : std::next(it);
    }
  }
  return area.free;
}

}  // namespace

void PaintWindow(const WindowPtr& window, QPainter& painter, const QRect& updateRect) {
  QWidget* widget = window->widget.data();
  if (widget) {
    // The cells of a text window are all painted by its WM_PAINT: only the
    // rest of the window gets the background first.
    int x = 0, y = 0, width = 0, height = 0;
    os2::vio::CellAreaOf(window->handle, x, y, width, height);
    const QColor background = widget->palette().color(widget->backgroundRole());
    if (width <= 0 || height <= 0) {
      painter.fillRect(updateRect, background);
    } else {
      const QRect cells(x, y, width, height);
      for (const QRect& part : QRegion(updateRect).subtracted(QRegion(cells))) painter.fillRect(part, background);
    }
  }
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
    // The children keep their picture: the parent's paint is clipped to the
    // area they leave free. With the children included, windows of the
    // program's classes are repainted by their procedures; the controls are
    // drawn by Qt and repaint themselves when their state or text changes.
    const QRegion& free = AreaFreeOfChildren(widget);
    if (prcl) {
      widget->update(free & QRect(prcl->xLeft, window->cy - prcl->yTop, prcl->xRight - prcl->xLeft,
                                  prcl->yTop - prcl->yBottom));
    } else {
      widget->update(free);
    }
    if (fIncludeChildren)
      for (QWidget* child : widget->findChildren<QWidget*>())
        if (dynamic_cast<PmWidget*>(child)) child->update();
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
