// The attributes of a presentation space: colours, mixes, drawing mode and
// current position. Setting a value that names nothing fails and keeps the old.
#include <functional>

#include "os2/gpi/colours.h"
#include "os2/gpi/gpi_objects.h"
#include "os2/pm/pm_seams.h"

namespace os2::gpi {
namespace {

// Call it with GpiLock held and keep the lock as long as the pointer is in use: it points into the
// shared table of spaces.
PresentationSpace* FindSpace(HPS hps) {
  auto found = Gpi().spaces.find(hps);
  return found == Gpi().spaces.end() ? nullptr : &found->second;
}

// set() refuses a value by returning false; the call then fails with badValue.
BOOL SetAttribute(HPS hps, ULONG badValue, const std::function<bool(PresentationSpace&)>& set) {
  // The lock covers the lookup, the check and the write, so set() runs with it held and the space
  // cannot be changed by another holder halfway.
  std::lock_guard lock(GpiLock());
  PresentationSpace* space = FindSpace(hps);
  if (space == nullptr) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return FALSE;
  }
  if (!set(*space)) {
    os2::pm::RecordError(badValue);
    return FALSE;
  }
  return TRUE;
}

// get() reads under the lock. For an unknown space the result is the caller's own error value,
// such as CLR_ERROR or FM_ERROR.
LONG QueryAttribute(HPS hps, LONG error, const std::function<LONG(const PresentationSpace&)>& get) {
  std::lock_guard lock(GpiLock());
  const PresentationSpace* space = FindSpace(hps);
  if (space == nullptr) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return error;
  }
  return get(*space);
}

// CLR_DEFAULT is let through by name because ColourOf gives no colour for it. System colours count
// too: -20 is accepted, -51 is not.
bool IsColour(LONG colour) { return colour == CLR_DEFAULT || ColourOf(colour).has_value(); }

}  // namespace
}  // namespace os2::gpi

using os2::gpi::PresentationSpace;

BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor) {
  return os2::gpi::SetAttribute(hps, PMERR_INV_COLOR_ATTR, [&](PresentationSpace& space) {
    if (!os2::gpi::IsColour(lColor)) {
      return false;
    }
    // CLR_DEFAULT is stored as it stands and resolved only when the colour is queried or drawn
    // with.
    space.colour = lColor;
    return true;
  });
}

LONG APIENTRY GpiQueryColor(HPS hps) {
  return os2::gpi::QueryAttribute(hps, CLR_ERROR, [](const PresentationSpace& space) {
    // After GpiSetColor with CLR_DEFAULT this answers CLR_NEUTRAL, the same substitute that
    // ForegroundColour draws with.
    return space.colour == CLR_DEFAULT ? CLR_NEUTRAL : space.colour;
  });
}

BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor) {
  return os2::gpi::SetAttribute(hps, PMERR_INV_COLOR_ATTR, [&](PresentationSpace& space) {
    if (!os2::gpi::IsColour(lColor)) {
      return false;
    }
    space.backColour = lColor;
    return true;
  });
}

LONG APIENTRY GpiQueryBackColor(HPS hps) {
  return os2::gpi::QueryAttribute(hps, CLR_ERROR, [](const PresentationSpace& space) {
    // Here the default stands for CLR_BACKGROUND, matching BackgroundColour.
    return space.backColour == CLR_DEFAULT ? CLR_BACKGROUND : space.backColour;
  });
}

BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode) {
  return os2::gpi::SetAttribute(hps, PMERR_INV_MIX_ATTR, [&](PresentationSpace& space) {
    // Both ends are accepted: 17 is stored, 18 fails with PMERR_INV_MIX_ATTR and the old mix
    // stays.
    if (lMixMode < FM_DEFAULT || lMixMode > 17) {
      return false;
    }
    space.mix = lMixMode;
    return true;
  });
}

LONG APIENTRY GpiQueryMix(HPS hps) {
  return os2::gpi::QueryAttribute(hps, FM_ERROR, [](const PresentationSpace& space) {
    return space.mix == FM_DEFAULT ? FM_OVERPAINT : space.mix;
  });
}

BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode) {
  return os2::gpi::SetAttribute(hps, PMERR_INV_MIX_ATTR, [&](PresentationSpace& space) {
    // The value 3 is refused by itself, apart from the range check.
    if (lMixMode < BM_DEFAULT || lMixMode > BM_DESTTRANSPARENT || lMixMode == 3) {
      return false;
    }
    space.backMix = lMixMode;
    return true;
  });
}

LONG APIENTRY GpiQueryBackMix(HPS hps) {
  return os2::gpi::QueryAttribute(hps, BM_ERROR, [](const PresentationSpace& space) {
    // A default background mix reads back as BM_LEAVEALONE, whereas a default foreground mix reads
    // back as FM_OVERPAINT.
    return space.backMix == BM_DEFAULT ? BM_LEAVEALONE : space.backMix;
  });
}

BOOL APIENTRY GpiSetDrawingMode(HPS hps, LONG lMode) {
  return os2::gpi::SetAttribute(hps, PMERR_PARAMETER_OUT_OF_RANGE, [&](PresentationSpace& space) {
    // The mode has no default value to translate, so the query returns exactly what is stored
    // here. WinDrawBitmap paints nothing while it is DM_RETAIN.
    if (lMode < DM_DRAW || lMode > DM_DRAWANDRETAIN) {
      return false;
    }
    space.drawingMode = lMode;
    return true;
  });
}

LONG APIENTRY GpiQueryDrawingMode(HPS hps) {
  return os2::gpi::QueryAttribute(hps, DM_ERROR,
                                  [](const PresentationSpace& space) { return space.drawingMode; });
}

BOOL APIENTRY GpiMove(HPS hps, PPOINTL pptlPoint) {
  // Tested before the space is looked up, since the lambda below dereferences the pointer.
  if (pptlPoint == nullptr) {
    os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  return os2::gpi::SetAttribute(hps, PMERR_PARAMETER_OUT_OF_RANGE, [&](PresentationSpace& space) {
    space.position = *pptlPoint;
    return true;
  });
}

BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  if (pptlPoint == nullptr) {
    os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  // Goes through SetAttribute although the space is not changed: QueryAttribute can only hand back
  // a LONG, and this call returns a BOOL and fills a point. With an unknown space the caller's
  // point is left untouched.
  return os2::gpi::SetAttribute(hps, PMERR_PARAMETER_OUT_OF_RANGE, [&](PresentationSpace& space) {
    *pptlPoint = space.position;
    return true;
  });
}
