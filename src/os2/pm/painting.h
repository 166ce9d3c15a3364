// Painting: the Qt widgets that back windows and paint them through WM_PAINT,
// and the images of pointers.
#pragma once

#include "os2/pm/window_table.h"

class QPainter;
class QPixmap;
class QRect;
class QWidget;

namespace os2::pm {

// ---- backing widgets (backing_widget.cpp) ----
void AttachWidget(const WindowPtr& window, QWidget* widget);
QWidget* ParentWidgetFor(const WindowPtr& parent);
void ScheduleWidgetDeletion(QWidget* widget);

// ---- painting (painting.cpp) ----
void PaintWindow(const WindowPtr& window, QPainter& painter, const QRect& updateRect);

// ---- pointers (pointers.cpp) ----
QPixmap PointerPixmap(HPOINTER pointer);
HPOINTER LoadPointerResource(ULONG id);
const KVRPOINTER* FindPointerResource(ULONG id);  // resources.cpp

}  // namespace os2::pm
