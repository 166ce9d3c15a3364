// Placeholder until GPI lands; replaced by the real area.
#include "os2/internal/seams.h"
namespace os2::gpi {
HPS CreateWindowPS(HWND, QPainter*) { return NULLHANDLE; }
void DestroyWindowPS(HPS) {}
HDC OpenWindowDC(HWND) { return NULLHANDLE; }
HWND WindowOfDC(HDC) { return NULLHANDLE; }
std::string TextPaintedInto(HWND) { return {}; }
}
