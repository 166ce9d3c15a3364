/*
 * Keeps the text view's scroll origin across minimizing and maximizing, and overrides the
 * maximized frame's place and size.
 */
#include "core/editor_state.h"
#include "fat/leave_map.h"
#include "shell/main_window.h"
#include "view/main_window_size.h"

namespace kelvor {

MRESULT HandleMinMax(PSWP position) {
  LeaveMap();
  if (position == nullptr) return 0;
  if (position->fl & SWP_RESTORE) {
    VioSetOrg(editor.savedOrigin.row, editor.savedOrigin.column, editor.presentationSpace);
  } else {
    VioGetOrg(&editor.savedOrigin.row, &editor.savedOrigin.column, editor.presentationSpace);
  }
  // The new box is written into the caller's SWP, which is how it takes effect.
  if (position->fl & SWP_MAXIMIZE) {
    const FrameBox box = MaximizedFrame();
    position->x = box.x;
    position->y = box.y;
    position->cx = box.cx;
    position->cy = box.cy;
  }
  return 0;
}

}  // namespace kelvor
