/*
 * Measures texts, controls and frames in pels and places windows by the results. A TextMeasure
 * holds its window's presentation space from construction to destruction; MeasureFrame gives the
 * border and spacing that a layout reckons with, and CentreOnOwner sets the finished frame.
 * Controls that a dialog lacks measure as zero and are passed over when placed.
 */
#include "messages/layout_measures.h"

#include <algorithm>

namespace kelvor {
namespace {

// The centre of the owner on the screen, or of the screen when the owner is
// not shown.
POINTL OwnerCentre(HWND owner, LONG screenWidth, LONG screenHeight) {
  RECTL rect{};
  if (owner && owner != HWND_DESKTOP && WinIsWindowVisible(owner) && WinQueryWindowRect(owner, &rect)) {
    POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}};
    if (WinMapWindowPoints(owner, HWND_DESKTOP, corners, 2))
      return {(corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2};
  }
  return {screenWidth / 2, screenHeight / 2};
}

}  // namespace

TextMeasure::TextMeasure(HWND window) : space_(window != NULLHANDLE ? WinGetPS(window) : NULLHANDLE) {
  POINTL box[TXTBOX_COUNT] = {};
  if (space_ && GpiQueryTextBox(space_, 1, "X", TXTBOX_COUNT, box))
    lineHeight_ = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
  // Without a space or a usable text box a line still gets a height, so that a layout does not
  // collapse.
  if (lineHeight_ <= 0) lineHeight_ = 16;
}

TextMeasure::~TextMeasure() {
  if (space_) WinReleasePS(space_);
}

LONG TextMeasure::Width(std::string_view text) const {
  if (text.empty() || !space_) return 0;
  POINTL box[TXTBOX_COUNT] = {};
  if (!GpiQueryTextBox(space_, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box)) return 0;
  // The wider of the box's right edge and the point where a following text would start is taken,
  // so that neither an overhanging letter nor the full advance is cut.
  const LONG right = std::max(box[TXTBOX_TOPRIGHT].x, box[TXTBOX_BOTTOMRIGHT].x);
  return std::max(right, box[TXTBOX_CONCAT].x) - std::min(box[TXTBOX_TOPLEFT].x, box[TXTBOX_BOTTOMLEFT].x);
}

bool MeasureFrame(HWND dialog, FrameMeasures& measures) {
  SWP frame{};
  if (!WinQueryWindowPos(dialog, &frame)) return false;
  measures.inside = {0, 0, frame.cx, frame.cy};
  if (!WinCalcFrameRect(dialog, &measures.inside, TRUE)) return false;
  // A frame 200 wide with an inside of 190 gives a borderX of 10, which has to be added to the
  // width of the contents to get the frame.
  measures.borderX = frame.cx - (measures.inside.xRight - measures.inside.xLeft);
  measures.borderY = frame.cy - (measures.inside.yTop - measures.inside.yBottom);
  POINTL spacing[1] = {{6, 4}};  // dialog units
  WinMapDlgPoints(dialog, spacing, 1, TRUE);
  measures.margin = std::max<LONG>(spacing[0].x, 4);
  measures.gap = std::max<LONG>(spacing[0].y, 2);
  return true;
}

std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

// A box kind lacks the controls of the other kinds: those are not asked
// about, so that fitting a box leaves no window-system error behind.
ControlExtent ControlSize(HWND dialog, ULONG id) {
  const HWND control = WinWindowFromID(dialog, id);
  SWP swp{};
  if (control == NULLHANDLE || !WinQueryWindowPos(control, &swp)) return {};
  return {swp.cx, swp.cy};
}

void PlaceControl(HWND dialog, ULONG id, LONG x, LONG y, LONG cx, LONG cy) {
  const HWND control = WinWindowFromID(dialog, id);
  if (control == NULLHANDLE) return;
  WinSetWindowPos(control, NULLHANDLE, x, y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0), SWP_MOVE | SWP_SIZE);
}

void PlaceWholeButton(HWND dialog, ULONG id, LONG left, LONG bottom, LONG width, LONG height, LONG labelMiddle) {
  const LONG top = bottom + height;
  // With bottom 5, height 100 and labelMiddle 40, top is 105 and reach is 80 - 105 = -25: a button
  // from -25 to 105 has its middle at 40. A labelMiddle above the middle of the inside leaves
  // reach at bottom.
  const LONG reach = std::min(bottom, 2 * labelMiddle - top);
  PlaceControl(dialog, id, left, reach, width, top - reach);
}

void CentreOnOwner(HWND dialog, HWND owner, LONG frameWidth, LONG frameHeight) {
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const POINTL centre = OwnerCentre(owner, screenWidth, screenHeight);
  // On a screen 640 wide, a frame of 200 centred at 600 would start at 500 and is moved to 440.
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a frame
  // wider than the screen starts at 0.
  const LONG x = std::clamp<LONG>(centre.x - frameWidth / 2, 0, std::max<LONG>(0, screenWidth - frameWidth));
  const LONG y = std::clamp<LONG>(centre.y - frameHeight / 2, 0, std::max<LONG>(0, screenHeight - frameHeight));
  WinSetWindowPos(dialog, NULLHANDLE, x, y, frameWidth, frameHeight, SWP_MOVE | SWP_SIZE);
}

}  // namespace kelvor
