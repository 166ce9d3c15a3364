/*
 * Reads and changes check marks and disabled states by sending messages to the frame's menu, where
 * the state is kept; no copy is held here. The menu is looked up at each call, so
 * editor.frameWindow must be set first.
 */
#include "core/option_items.h"

#include "core/editor_state.h"

namespace kelvor {
namespace {

HWND MainMenu() { return WinWindowFromID(editor.frameWindow, FID_MENU); }

USHORT ItemAttributes(USHORT itemId, USHORT mask) {
  // Reading the last error resets it.
  WinGetLastError(editor.anchorBlock);
  return SHORT1FROMMR(
      WinSendMsg(MainMenu(), MM_QUERYITEMATTR, MPFROM2SHORT(itemId, TRUE), MPFROMSHORT(mask)));
}

void SetItemAttributes(USHORT itemId, USHORT mask, bool set) {
  // The mask limits the change to one attribute; the second half carries its new value, the mask
  // itself to set it or 0 to clear it.
  WinSendMsg(MainMenu(), MM_SETITEMATTR, MPFROM2SHORT(itemId, TRUE),
             MPFROM2SHORT(mask, set ? mask : 0));
}

}  // namespace

bool IsChecked(USHORT itemId) { return (ItemAttributes(itemId, MIA_CHECKED) & MIA_CHECKED) != 0; }

void SetChecked(USHORT itemId, bool on) { SetItemAttributes(itemId, MIA_CHECKED, on); }

void CheckOneOf(USHORT chosen, USHORT other) {
  SetChecked(chosen, true);
  SetChecked(other, false);
}

bool IsDisabled(USHORT itemId) { return (ItemAttributes(itemId, MIA_DISABLED) & MIA_DISABLED) != 0; }

// The menu stores the opposite, a disabled attribute, hence the negation.
void EnableItem(USHORT itemId, bool on) { SetItemAttributes(itemId, MIA_DISABLED, !on); }

}  // namespace kelvor
