// Placeholder until VIO lands; replaced by the real area.
#include "os2/internal/seams.h"
namespace os2::vio {
HVPS PresentationSpaceOf(HWND) { return NULLHANDLE; }
void PaintPresentationSpace(HWND, QPainter&) {}
}
