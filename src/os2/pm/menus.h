// WC_MENU: menu bars, submenus and system menus.
#pragma once

#include "os2/pm/window_table.h"

namespace os2::pm {

MRESULT EXPENTRY MenuProcedure(HWND, ULONG, MPARAM, MPARAM);
void CreateMenuWidget(const WindowPtr& window);
// Builds a menu window's items from a resource table.
void FillMenuFromResource(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count);
void FillSystemMenu(const WindowPtr& menu, bool dialog);
const KVRMENU* FindMenuResource(ULONG id);  // resources.cpp

}  // namespace os2::pm
