// The option operations on the main window's menu. Several display options
// are stored only as the check marks of their menu items; these calls
// read and change them. Every id is a menu command id; submenus are searched.
#pragma once

#include "os2.h"

namespace kelvor {

// True when the item carries a check mark. Clears a pending window-system
// error first, so that a later error report does not see a stale one.
bool IsChecked(USHORT itemId);
// Sets or clears the check mark.
void SetChecked(USHORT itemId, bool on);
// Checks `chosen` and clears the check mark of `other`, its pair.
void CheckOneOf(USHORT chosen, USHORT other);
// True when the item is disabled (a pending window-system error is cleared
// first, as for IsChecked).
bool IsDisabled(USHORT itemId);
// Enables or disables the item.
void EnableItem(USHORT itemId, bool on);

}  // namespace kelvor
