// Keeping windows on the screen: a window's rectangle is moved into the
// desktop's work area, and a dialog too large for it is built at a smaller
// step of the display scale. Pure arithmetic, in PM's coordinates (origin at
// the bottom left, y upwards, RECTL edges exclusive at the right and top).
#pragma once

#include "os2.h"

namespace os2::pm {

// The rectangle moved, never resized, so that it lies within the area. Where
// it is wider or taller than the area, its left or top edge is put on the
// area's, so that the title bar and the first controls stay reachable.
RECTL MoveIntoArea(const RECTL& window, const RECTL& area);

// The largest step k, from `scale` down to 1, at which a window whose
// scalable part is `scalable` (at the full scale) and whose fixed part (the
// desktop's decoration) is `fixed` fits into `room`: scalable * k / scale +
// fixed <= room on both axes. 1 when not even that step fits.
int FittingScaleStep(SIZEL scalable, SIZEL fixed, SIZEL room, int scale);

}  // namespace os2::pm
