// What the box and panel layouts measure and place: texts in the font of the
// control that shows them, control sizes, and the push button that covers a
// whole box or panel with its label right above the key line.
#pragma once

#include <string>
#include <string_view>

#include "os2.h"

namespace kelvor {

// Measures texts in the presentation space of one window: a field's space
// measures in the font the field shows.
class TextMeasure {
 public:
  explicit TextMeasure(HWND window);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  LONG Width(std::string_view text) const;
  LONG LineHeight() const { return lineHeight_; }

 private:
  HPS space_;
  LONG lineHeight_ = 0;
};

// A dialog's frame as a layout starts from: the inside of the frame, what
// the border and the title bar take, and the spacing of the controls (6 and
// 4 dialog units, at least 4 and 2 pels).
struct FrameMeasures {
  RECTL inside{};
  LONG borderX = 0;
  LONG borderY = 0;
  LONG margin = 0;  // from the edges, and between controls side by side
  LONG gap = 0;     // between controls one above the other
};
// False when the dialog's frame cannot be measured: it is then left as it is.
bool MeasureFrame(HWND dialog, FrameMeasures& measures);

struct ControlExtent {
  LONG cx = 0;
  LONG cy = 0;
};

std::string ItemText(HWND dialog, ULONG id);
ControlExtent ControlSize(HWND dialog, ULONG id);
void PlaceControl(HWND dialog, ULONG id, LONG x, LONG y, LONG cx, LONG cy);

// The push button that covers the inside (left, bottom, width x height) of a
// box or panel: it draws its label in its middle, so it reaches below the
// inside by as much as puts that middle at labelMiddle; the frame clips it.
void PlaceWholeButton(HWND dialog, ULONG id, LONG left, LONG bottom, LONG width, LONG height, LONG labelMiddle);

// The frame of this size centred on the owner (on the screen when the owner
// is not shown), within the screen.
void CentreOnOwner(HWND dialog, HWND owner, LONG frameWidth, LONG frameHeight);

}  // namespace kelvor
