// WM_PAINT from Qt's paint events: the paint event's QPainter and update
// area, with which WinBeginPaint (gpi) makes its presentation space.
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "os2/pm/backing_widget_qt.h"
#include "os2/pm/painting.h"
#include "os2/pm/pm_seams.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// The paints under way, innermost last (paints nest only as calls do). The
// lists keep their room, so a paint allocates nothing here.
struct ActivePaint {
  HWND window;
  QPainter* painter;
  QRect rect;
};
std::vector<ActivePaint> activePaints;

// The painter of text cells: the part of a window they cover (vio says).
std::atomic<CellAreaSource> cellAreaSource{nullptr};

const ActivePaint* InnermostPaint(HWND window) {
  for (auto it = activePaints.rbegin(); it != activePaints.rend(); ++it)
    if (it->window == window) return &*it;
  return nullptr;
}

// `area` without `hole`, as at most four rectangles handed to `fill`.
template <typename Fill>
void ForEachPartOutside(const QRect& area, const QRect& hole, Fill fill) {
  const QRect inside = area & hole;
  if (inside.isEmpty()) {
    if (!area.isEmpty()) fill(area);
    return;
  }
  if (inside.top() > area.top()) fill(QRect(area.left(), area.top(), area.width(), inside.top() - area.top()));
  if (inside.bottom() < area.bottom())
    fill(QRect(area.left(), inside.bottom() + 1, area.width(), area.bottom() - inside.bottom()));
  if (inside.left() > area.left())
    fill(QRect(area.left(), inside.top(), inside.left() - area.left(), inside.height()));
  if (inside.right() < area.right())
    fill(QRect(inside.right() + 1, inside.top(), area.right() - inside.right(), inside.height()));
}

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

// Repaints the windows of the program's classes among the widget's
// descendants (walked without building a list).
void UpdateWindowsWithin(const QObject* parent) {
  for (QObject* object : parent->children()) {
    if (auto* window = dynamic_cast<PmWidget*>(object)) window->update();
    UpdateWindowsWithin(object);
  }
}

}  // namespace

void PaintWindow(const WindowPtr& window, QPainter& painter, const QRect& updateRect) {
  QWidget* widget = window->widget.data();
  if (widget) {
    // The cells of a text window are all painted by its WM_PAINT: only the
    // rest of the window gets the background first.
    int x = 0, y = 0, width = 0, height = 0;
    if (CellAreaSource source = cellAreaSource.load()) source(window->handle, x, y, width, height);
    const QColor background = widget->palette().color(widget->backgroundRole());
    if (width <= 0 || height <= 0) {
      painter.fillRect(updateRect, background);
    } else {
      ForEachPartOutside(updateRect, QRect(x, y, width, height),
                         [&](const QRect& part) { painter.fillRect(part, background); });
    }
  }
  const std::size_t depth = activePaints.size();
  activePaints.push_back({window->handle, &painter, updateRect});
  CallProcedure(window, WM_PAINT, nullptr, nullptr);
  activePaints.resize(depth);
}

void SetCellAreaSource(CellAreaSource source) { cellAreaSource = source; }

bool PaintUpdateArea(HWND hwnd, RECTL& area) {
  WindowPtr window = FindWindowOrFail(hwnd);
  if (!window) return false;
  if (const ActivePaint* paint = InnermostPaint(hwnd)) {
    const QRect& rect = paint->rect;
    const LONG height = window->cy;
    area = {rect.left(), height - (rect.bottom() + 1), rect.right() + 1, height - rect.top()};
  } else {
    area = {0, 0, window->cx, window->cy};
  }
  return true;
}

QPainter* ActivePainter(HWND window) {
  const ActivePaint* paint = InnermostPaint(window);
  return paint == nullptr ? nullptr : paint->painter;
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
    const QRect asked = prcl ? QRect(prcl->xLeft, window->cy - prcl->yTop, prcl->xRight - prcl->xLeft,
                                     prcl->yTop - prcl->yBottom)
                             : widget->rect();
    if (free.rectCount() <= 1) {  // no child in the way: one rectangle, no region to build
      const QRect part = free.boundingRect() & asked;
      if (!part.isEmpty()) widget->update(part);
    } else {
      widget->update(free & asked);
    }
    if (fIncludeChildren) UpdateWindowsWithin(widget);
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
