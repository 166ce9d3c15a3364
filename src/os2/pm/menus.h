// WC_MENU: menu bars, submenus and system menus.
#pragma once

#include "os2/pm/window_table.h"

class QMenuBar;

namespace os2::pm {

MRESULT EXPENTRY MenuProcedure(HWND, ULONG, MPARAM, MPARAM);
void CreateMenuWidget(const WindowPtr& window);
// Builds a menu window's items from a resource table.
void FillMenuFromResource(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count);
void FillSystemMenu(const WindowPtr& menu, bool dialog);
const KVRMENU* FindMenuResource(ULONG id);  // resources.cpp

// menu_bar_extension.cpp: a menu bar's overflow button takes its icon when it
// is first shown, not when the bar is made. Called once the application
// exists, before any widget is made.
void DeferMenuBarExtensionIcons();
// For a bar made after DeferMenuBarExtensionIcons.
void GiveExtensionIconWhenShown(QMenuBar* bar);

}  // namespace os2::pm
