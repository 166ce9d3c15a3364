// Placeholder until PMWIN lands; replaced by the real area.
#include "os2/internal/seams.h"
namespace os2::pm {
QWidget* BackingWidget(HWND) { return nullptr; }
HWND WindowOfWidget(const QWidget*) { return NULLHANDLE; }
QPainter* ActivePainter(HWND) { return nullptr; }
void RequestRepaint(HWND) {}
void RepaintAllWindows() {}
void SetIdleHandler(std::function<void()>) {}
void SetDialogHandler(std::function<void(HWND, ULONG)>) {}
}
