// WinFillRect: a rectangle of a presentation space filled with one colour.
#include <QPainter>

#include "os2/gpi/colours.h"
#include "os2/gpi/surface.h"
#include "os2/pm/pm_seams.h"

BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  if (prcl == nullptr) {
    os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  // CLR_DEFAULT is resolved as a background here, so a default fill gives CLR_BACKGROUND and not
  // the foreground's CLR_NEUTRAL.
  const std::optional<QColor> colour =
      lColor == CLR_DEFAULT ? os2::gpi::BackgroundColour(CLR_DEFAULT) : os2::gpi::ColourOf(lColor);
  if (!colour.has_value()) {
    os2::pm::RecordError(PMERR_INV_COLOR_ATTR);
    return FALSE;
  }
  const RECTL rectangle = *prcl;
  const bool drawn = os2::gpi::DrawOn(hps, [&](os2::gpi::Drawing& drawing) {
    // An empty or reversed rectangle, such as xLeft 10 with xRight 10, paints nothing, but this
    // does not change the result, which is DrawOn's.
    if (drawing.painter != nullptr && drawing.space.drawingMode != DM_RETAIN &&
        rectangle.xRight > rectangle.xLeft && rectangle.yTop > rectangle.yBottom) {
      drawing.painter->fillRect(drawing.ToQt(rectangle), *colour);
    }
  });
  return drawn ? TRUE : FALSE;
}
