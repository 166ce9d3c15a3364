#include "core/trim_system_menu.h"

namespace kelvor {

void TrimSystemMenu(HWND dialog, bool keepRestore) {
  const HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
  if (systemMenu == NULLHANDLE) return;
  // The system menu is one item (the icon) whose submenu holds the commands.
  HWND items = systemMenu;
  MENUITEM item = {};
  if (LONGFROMMR(WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item))) &&
      item.hwndSubMenu != NULLHANDLE) {
    items = item.hwndSubMenu;
  }
  auto itemCount = [items] {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(items, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
  };
  SHORT count = itemCount();
  for (SHORT position = 0; position < count; ++position) {
    const USHORT id = SHORT1FROMMR(WinSendMsg(items, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID));
    const bool keep = id == SC_MOVE || id == SC_CLOSE || id == SC_TASKMANAGER ||
                      (keepRestore && id == SC_RESTORE);
    if (keep) continue;
    WinSendMsg(items, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
    const SHORT remaining = itemCount();
    if (remaining < count) {
      // The items behind it moved up one position.
      --position;
      count = remaining;
    }
  }
}

}  // namespace kelvor
