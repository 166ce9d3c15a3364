/*
 * Fills, recolours and shows the text space held in the editor state, which must exist before
 * these calls. Filling or recolouring and showing are separate steps for the caller.
 */
#include "core/presentation_space.h"

#include "core/editor_state.h"

namespace kelvor {

void FillPresentationSpace(unsigned char background, unsigned char foreground) {
  // Each colour is cut to 4 bits so that neither spills into the other: background 1 and
  // foreground 14 give 0x1E.
  BYTE cell[4] = {' ', static_cast<BYTE>((background & 0x0F) * 16 + (foreground & 0x0F)), 0, 0};
  VioWrtNCell(cell, kScreenRows * kScreenColumns, 0, 0, editor.presentationSpace);
  VioSetOrg(0, 0, editor.presentationSpace);
  VioSetCurPos(0, 0, editor.presentationSpace);
}

void RecolourPresentationSpace(unsigned char background, unsigned char foreground) {
  BYTE attribute = static_cast<BYTE>((background & 0x0F) * 16 + (foreground & 0x0F));
  VioWrtNAttr(&attribute, kScreenRows * kScreenColumns, 0, 0, editor.presentationSpace);
  VioSetOrg(0, 0, editor.presentationSpace);
  VioSetCurPos(0, 0, editor.presentationSpace);
}

// Returns the Vio code, 0 on success.
USHORT ShowPresentationSpace() { return VioShowPS(kScreenRows, kScreenColumns, 0, editor.presentationSpace); }

}  // namespace kelvor
