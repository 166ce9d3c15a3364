/*
 * Clamps a rectangle's left and top edges into an area and rebuilds the others from its size, and
 * separately counts a scale down until a window fits.
 */
#include "os2/pm/work_area_fit.h"

#include <algorithm>

namespace os2::pm {

RECTL MoveIntoArea(const RECTL& window, const RECTL& area) {
  const LONG width = window.xRight - window.xLeft;
  const LONG height = window.yTop - window.yBottom;
  LONG x = window.xLeft;
  LONG top = window.yTop;
  if (width >= area.xRight - area.xLeft)
    x = area.xLeft;
  else
    x = std::clamp(x, area.xLeft, area.xRight - width);
  if (height >= area.yTop - area.yBottom)
    top = area.yTop;
  else
    top = std::clamp(top, area.yBottom + height, area.yTop);
  return {x, top - height, x + width, top};
}

int FittingScaleStep(SIZEL scalable, SIZEL fixed, SIZEL room, int scale) {
  for (int step = std::max(scale, 1); step > 1; --step) {
    // Multiplying first matters: 300 at step 2 of 3 gives 200, while 2 / 3 alone is 0.
    const LONG cx = scalable.cx * step / scale + fixed.cx;
    const LONG cy = scalable.cy * step / scale + fixed.cy;
    if (cx <= room.cx && cy <= room.cy) return step;
  }
  return 1;
}

}  // namespace os2::pm
