// Where the PM menu model (menu_model.cpp: the item records and the MM_*
// messages) meets its Qt widgets (menu_widgets.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "os2/pm/window_table.h"

namespace os2::pm {

struct MenuItemRecord {
  USHORT id = 0;
  USHORT style = MIS_TEXT;
  USHORT attribute = 0;
  std::string text;
  HWND submenu = NULLHANDLE;
  ULONG handle = 0;
};

// What the Qt side keeps for one menu window (menu_widgets.cpp).
struct MenuWidgets;
struct MenuWidgetsDeleter {
  void operator()(MenuWidgets* widgets) const;
};

struct MenuState : Extension {
  std::vector<MenuItemRecord> items;
  HWND root = NULLHANDLE;     // the menu bar (or system menu) this menu hangs from
  SHORT selected = MIT_NONE;  // kept on the root while a menu is open
  HWND focusBefore = NULLHANDLE;  // on the root: the focus window when its menu opened
  std::unique_ptr<MenuWidgets, MenuWidgetsDeleter> widgets;
};

// ---- the model (menu_model.cpp) ----
// The record of a menu window (made on first use), or nullptr for any other window.
MenuState* MenuStateOf(const WindowPtr& menu);
// The item with that id in the menu itself (not its submenus), or nullptr.
const MenuItemRecord* MenuItemOf(HWND menu, USHORT id);
bool IsChoosable(const MenuItemRecord& item);
bool StartsColumn(const MenuItemRecord& item);  // MIS_BREAK, MIS_BREAKSEPARATOR
// The item under the pointer or the keyboard (MM_QUERYSELITEMID), kept on the root.
void SetSelectedItem(HWND root, SHORT id);
// A submenu is about to open: WM_INITMENU to the owner of the menu bar.
void MenuOpening(HWND root, USHORT id, HWND submenu);
// A submenu of the bar has closed; when it was the last one open, the focus
// goes back to the window that had it when the menu opened, as in PM.
void MenuClosed(HWND root, bool lastOpen);
// When the bar still holds the focus with no menu open (Qt keeps a bar in
// its keyboard mode after Escape closed its menu), PM's menu mode ends: the
// focus goes back to the window in the frame that had it.
void LeaveMenuMode(HWND root);
// An item was chosen: WM_COMMAND, WM_SYSCOMMAND or WM_HELP posted to the owner of the menu bar.
void PostMenuChoice(HWND root, const MenuItemRecord& item);

// ---- the widgets (menu_widgets.cpp) ----
// The items of a menu changed: the bar is rebuilt, open columns are refreshed.
void MenuItemsChanged(const WindowPtr& menu);
// The bar's widgets made again from its items.
void RebuildMenuBar(const WindowPtr& bar);
// Closes every open pop-up menu.
void CloseOpenMenus();

}  // namespace os2::pm
