// WC_MENU as PM keeps it: each menu window holds its item records (id,
// style, attributes, text, submenu window), and the MM_* messages read and
// change them, searching submenus when asked to. Choices post WM_COMMAND,
// WM_SYSCOMMAND or WM_HELP to the owner of the menu bar. The Qt widgets that
// show the records are in menu_widgets.cpp.
#include "os2/pm/controls.h"
#include "os2/pm/frames.h"
#include "os2/pm/menu_model.h"
#include "os2/pm/menus.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {

// Keeps menus as a tree: a menu window's MenuState holds item records, a record may name a submenu
// window, and root names the menu at the top. FillItems builds the tree from a resource;
// MenuProcedure finds a record with FindItem, reads or changes it, and reports visible changes
// through MenuItemsChanged. The selection and the focus to give back live on the root, where
// MenuOpening and MenuClosed work as a pair. MenuStateOf attaches the state at first use, with the
// menu as its own root until another is set, and gives null for windows of other kinds.
MenuState* MenuStateOf(const WindowPtr& menu) {
  if (!menu || menu->Kind() != Builtin::Menu) return nullptr;
  if (!menu->extension) {
    auto state = std::make_unique<MenuState>();
    state->root = menu->handle;
    menu->extension = std::move(state);
  }
  return menu->As<MenuState>();
}

// Goes through the root, so that a choice deep in a submenu reaches the bar's owner.
// MIS_SYSCOMMAND wins when an item also has MIS_HELP, and nothing is posted once the bar is gone.
void PostMenuChoice(HWND root, const MenuItemRecord& item) {
  WindowPtr bar = FindWindow(root);
  if (!bar) return;
  HWND owner = NotificationTarget(bar);
  ULONG msg = (item.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (item.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
  WinPostMsg(owner, msg, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

bool IsChoosable(const MenuItemRecord& item) {
  return !(item.attribute & MIA_DISABLED) && !(item.style & MIS_STATIC) && !item.text.empty();
}

bool StartsColumn(const MenuItemRecord& item) { return item.style & (MIS_BREAK | MIS_BREAKSEPARATOR); }

// Searches this menu alone, not its submenus. The result points into the items vector, so it must
// not be kept across an insertion or removal.
const MenuItemRecord* MenuItemOf(HWND menuHandle, USHORT id) {
  MenuState* state = MenuStateOf(FindWindow(menuHandle));
  if (!state) return nullptr;
  for (const MenuItemRecord& item : state->items)
    if (item.id == id && !(item.style & MIS_SEPARATOR)) return &item;
  return nullptr;
}

void SetSelectedItem(HWND root, SHORT id) {
  if (MenuState* state = MenuStateOf(FindWindow(root))) state->selected = id;
}

// Remembers the focus and then calls the owner directly with WM_INITMENU, so the owner has handled
// it, and may have changed the items, by the time this returns.
void MenuOpening(HWND root, USHORT id, HWND submenu) {
  // A bar already in menu mode holds the focus itself: the window before it
  // is the frame's to give back (LeaveMenuMode).
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  WindowPtr focusWindow = FindWindow(focus);
  // Recorded only while focusBefore is empty: going from one open menu to the next must not
  // replace the window that had the focus at the start.
  if (MenuState* state = MenuStateOf(FindWindow(root));
      state && state->focusBefore == NULLHANDLE && focusWindow && focusWindow->Kind() != Builtin::Menu)
    state->focusBefore = focus;
  if (WindowPtr bar = FindWindow(root))
    if (WindowPtr owner = FindWindow(NotificationTarget(bar)))
      CallProcedure(owner, WM_INITMENU, MPFROMSHORT(id), ParamFromLong(submenu));
}

// The selection is cleared at every close, but the focus goes back only when the last open menu
// closes.
void MenuClosed(HWND root, bool lastOpen) {
  SetSelectedItem(root, MIT_NONE);
  MenuState* state = MenuStateOf(FindWindow(root));
  if (!lastOpen || !state) return;
  HWND focus = state->focusBefore;
  // Emptied before the focus is set, so that anything this sets off sees the menu session as
  // ended, and the next session can record its own window.
  state->focusBefore = NULLHANDLE;
  WindowPtr window = FindWindow(focus);
  // The remembered window may have been destroyed or disabled by now; then the focus stays where
  // it is.
  if (window && WinIsWindowEnabled(focus) && WinQueryFocus(HWND_DESKTOP) != focus)
    WinSetFocus(HWND_DESKTOP, focus);
}

namespace {

// Names an item by its menu and index, not by pointer; the index holds only until that menu's
// items are inserted or erased.
struct Found {
  WindowPtr menu;
  std::size_t index = 0;
};

// Looks through the menu's own items before going down into submenus in order, so an id that
// occurs twice is found in the menu itself first. The depth limit ends the search should submenus
// refer to each other in a circle. On failure, found is left as it was.
bool FindItem(const WindowPtr& menu, USHORT id, bool withSubmenus, Found& found, int depth = 0) {
  MenuState* state = MenuStateOf(menu);
  if (!state || depth > 16) return false;
  for (std::size_t index = 0; index < state->items.size(); ++index) {
    // The & binds before the &&: only separators with id 0 are passed over, since many can share
    // that id. A separator with an id of its own can be found here, though not by MenuItemOf.
    if (state->items[index].id == id && !(state->items[index].style & MIS_SEPARATOR && id == 0)) {
      found = {menu, index};
      return true;
    }
  }
  if (!withSubmenus) return false;
  for (const MenuItemRecord& item : state->items)
    if (WindowPtr submenu = FindWindow(item.submenu); submenu && FindItem(submenu, id, true, found, depth + 1))
      return true;
  return false;
}

void DestroySubmenu(HWND submenu) {
  if (FindWindow(submenu)) WinDestroyWindow(submenu);
}

// The submenu is an object window owned by the menu above it. Its root is set at once, replacing
// the default of its own handle, so that choices in it are posted through the bar.
HWND CreateSubmenu(const WindowPtr& owner, USHORT id, HWND root) {
  HWND submenu = CreateWindowRecord(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner->handle, HWND_BOTTOM, id,
                                    nullptr, nullptr);
  if (WindowPtr record = FindWindow(submenu))
    if (MenuState* state = MenuStateOf(record)) state->root = root;
  return submenu;
}

// Appends to the items already there and calls itself for each submenu, passing the same root all
// the way down.
void FillItems(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count, HWND root, int depth) {
  MenuState* state = MenuStateOf(menu);
  if (!state || !items || depth > 16) return;
  for (ULONG index = 0; index < count; ++index) {
    const KVRMENUITEM& source = items[index];
    MenuItemRecord item;
    item.id = source.id;
    // A resource item with style 0 counts as plain text.
    item.style = source.afStyle ? source.afStyle : MIS_TEXT;
    item.attribute = source.afAttribute;
    item.text = CopyText(source.pszText);
    // Both the pointer and the count must be set; otherwise the item stays without a submenu
    // window and without MIS_SUBMENU.
    if (source.pSubmenu && source.cSubmenu) {
      item.style |= MIS_SUBMENU;
      item.submenu = CreateSubmenu(menu, source.id, root);
      if (WindowPtr submenu = FindWindow(item.submenu))
        FillItems(submenu, source.pSubmenu, source.cSubmenu, root, depth + 1);
    }
    state->items.push_back(item);
  }
}

}  // namespace

// The widgets are rebuilt once, after the whole tree is filled, not for each item.
void FillMenuFromResource(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count) {
  FillItems(menu, items, count, menu->handle, 0);
  RebuildMenuBar(menu);
}

// The menu gets a single item, SC_SYSMENU with empty text, and the commands form its submenu. Each
// command has MIS_SYSCOMMAND, so PostMenuChoice sends it as WM_SYSCOMMAND.
void FillSystemMenu(const WindowPtr& menu, bool dialog) {
  static const KVRMENUITEM kItems[] = {
      {SC_RESTORE, "~Restore", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_MOVE, "~Move", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_SIZE, "~Size", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_MINIMIZE, "Mi~nimize", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_MAXIMIZE, "Ma~ximize", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_CLOSE, "~Close\tAlt+F4", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_TASKMANAGER, "Window ~list\tCtrl+Esc", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
  };
  static const KVRMENUITEM kRoot[] = {{SC_SYSMENU, "", MIS_SYSCOMMAND, 0, kItems, KVR_COUNT(kItems)}};
  FillItems(menu, kRoot, 1, menu->handle, 0);
  (void)dialog;
}

MRESULT EXPENTRY MenuProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr menu = FindWindow(hwnd);
  MenuState* state = MenuStateOf(menu);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // Decoded ahead for the messages that pass an id and a submenu flag in mp1. Others use mp1
  // differently: MM_INSERTITEM passes a pointer and MM_QUERYITEMTEXT a buffer length in the high
  // word, so those cases must not use withSubmenus.
  USHORT id = ParamLow(mp1);
  bool withSubmenus = ParamHigh(mp1) != 0;
  Found found;
  // Looks the record up anew at each call, and may be used only after FindItem has returned true.
  auto item = [&]() -> MenuItemRecord& { return found.menu->As<MenuState>()->items[found.index]; };
  switch (msg) {
    case MM_SETITEMATTR: {
      if (!FindItem(menu, id, withSubmenus, found)) return ResultLong(FALSE);
      USHORT mask = ParamLow(mp2);
      USHORT data = ParamHigh(mp2);
      // Bits outside the mask are kept. With attribute 5, mask 3 and data 2, 5 & ~3 leaves 4 and 2
      // & 3 adds 2, giving 6.
      const auto attribute = static_cast<USHORT>((item().attribute & ~mask) | (data & mask));
      if (attribute == item().attribute) return ResultLong(TRUE);  // nothing to show anew
      item().attribute = attribute;
      MenuItemsChanged(found.menu);
      return ResultLong(TRUE);
    }
    case MM_QUERYITEMATTR:
      if (!FindItem(menu, id, withSubmenus, found)) return nullptr;
      return ResultLong(item().attribute & ParamLow(mp2));
    case MM_QUERYITEMCOUNT: return ResultLong(static_cast<ULONG>(state->items.size()));
    case MM_ITEMIDFROMPOSITION: {
      auto position = static_cast<SHORT>(ParamLow(mp1));
      if (position < 0 || static_cast<std::size_t>(position) >= state->items.size()) return MRFROMSHORT(MIT_ERROR);
      return MRFROMSHORT(state->items[static_cast<std::size_t>(position)].id);
    }
    case MM_ITEMPOSITIONFROMID:
      if (!FindItem(menu, id, withSubmenus, found)) return MRFROMSHORT(MIT_NONE);
      // The position counts within the menu that holds the item, which may be a submenu of the one
      // asked.
      return MRFROMSHORT(static_cast<SHORT>(found.index));
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
      // An unknown id changes nothing and returns this menu's count; a successful removal returns
      // what is left in the menu that held the item.
      if (!FindItem(menu, id, withSubmenus, found)) return ResultLong(static_cast<ULONG>(state->items.size()));
      MenuState* owner = found.menu->As<MenuState>();
      // Read before the erase, which destroys the record.
      HWND submenu = owner->items[found.index].submenu;
      owner->items.erase(owner->items.begin() + static_cast<long>(found.index));
      // MM_REMOVEITEM leaves the submenu window alive, so the program can insert it again;
      // MM_DELETEITEM destroys it.
      if (msg == MM_DELETEITEM) DestroySubmenu(submenu);
      MenuItemsChanged(found.menu);
      return ResultLong(static_cast<ULONG>(owner->items.size()));
    }
    case MM_QUERYITEM: {
      auto* out = static_cast<PMENUITEM>(mp2);
      if (!out || !FindItem(menu, id, withSubmenus, found)) return ResultLong(FALSE);
      out->iPosition = static_cast<SHORT>(found.index);
      out->afStyle = item().style;
      out->afAttribute = item().attribute;
      out->id = item().id;
      out->hwndSubMenu = item().submenu;
      out->hItem = item().handle;
      return ResultLong(TRUE);
    }
    case MM_SETITEM: {
      auto* in = static_cast<PMENUITEM>(mp2);
      // The id comes from the structure, while the submenu flag still comes from mp1. The item
      // keeps its text and its position.
      if (!in || !FindItem(menu, in->id, withSubmenus, found)) return ResultLong(FALSE);
      item().style = in->afStyle;
      item().attribute = in->afAttribute;
      item().submenu = in->hwndSubMenu;
      item().handle = in->hItem;
      MenuItemsChanged(found.menu);
      return ResultLong(TRUE);
    }
    case MM_INSERTITEM: {
      auto* in = static_cast<PMENUITEM>(mp1);
      if (!in) return MRFROMSHORT(MIT_ERROR);
      MenuItemRecord record;
      record.id = in->id;
      record.style = in->afStyle;
      record.attribute = in->afAttribute;
      record.submenu = in->hwndSubMenu;
      record.handle = in->hItem;
      record.text = CopyText(static_cast<PCSZ>(mp2));
      // A negative position or one past the end appends. With 5 items, 2 inserts at index 2, while
      // -1 and 9 both give 5.
      std::size_t position = state->items.size();
      if (in->iPosition >= 0 && static_cast<std::size_t>(in->iPosition) < position)
        position = static_cast<std::size_t>(in->iPosition);
      state->items.insert(state->items.begin() + static_cast<long>(position), record);
      // The inserted submenu was its own root until now; taking over this menu's root sends its
      // choices to the bar's owner.
      if (WindowPtr submenu = FindWindow(record.submenu))
        if (MenuState* sub = MenuStateOf(submenu)) sub->root = state->root;
      MenuItemsChanged(menu);
      return MRFROMSHORT(static_cast<SHORT>(position));
    }
    case MM_QUERYITEMTEXT:
      // The high word of mp1 is the buffer's length here, leaving no room for a flag, so submenus
      // are always searched. When the id is unknown, a buffer with room is set to the empty
      // string.
      if (!FindItem(menu, id, true, found)) {
        if (mp2 && ParamHigh(mp1)) static_cast<PCH>(mp2)[0] = '\0';
        return nullptr;
      }
      return ResultLong(static_cast<ULONG>(CopyOut(item().text, ParamHigh(mp1), static_cast<PCH>(mp2))));
    case MM_QUERYITEMTEXTLENGTH:
      if (!FindItem(menu, id, true, found)) return nullptr;
      return ResultLong(static_cast<ULONG>(item().text.size()));
    case MM_SETITEMTEXT:
      if (!FindItem(menu, id, true, found)) return ResultLong(FALSE);
      item().text = CopyText(static_cast<PCSZ>(mp2));
      MenuItemsChanged(found.menu);
      return ResultLong(TRUE);
    case MM_SETITEMHANDLE:
      if (!FindItem(menu, id, true, found)) return ResultLong(FALSE);
      item().handle = ParamLong(mp2);
      return ResultLong(TRUE);
    case MM_ISITEMVALID:
      if (!FindItem(menu, id, withSubmenus, found)) return ResultLong(FALSE);
      return ResultLong((item().attribute & MIA_DISABLED) == 0);
    // The selection is kept on the root alone, so asking any submenu gives the same answer as
    // asking the bar.
    case MM_QUERYSELITEMID: {
      WindowPtr root = FindWindow(state->root);
      MenuState* rootState = MenuStateOf(root);
      return MRFROMSHORT(rootState ? rootState->selected : MIT_NONE);
    }
    case MM_ENDMENUMODE: {
      CloseOpenMenus();
      if (WindowPtr root = FindWindow(state->root))
        if (MenuState* rootState = MenuStateOf(root)) rootState->selected = MIT_NONE;
      return ResultLong(TRUE);
    }
    case MM_STARTMENUMODE:
    case MM_SELECTITEM: return ResultLong(TRUE);
    case MM_QUERYITEMRECT: return ResultLong(FALSE);
    case WM_CHAR:
      // A menu bar with the focus is in menu mode: its own widget moves along
      // the bar, opens a menu, leaves on Escape and takes the mnemonics.
      return ControlCharResult(state->root == hwnd && menu->widget, hwnd, msg, mp1, mp2);
    case WM_DESTROY:
      // Submenus are object windows, not children of this menu, so they are destroyed here
      // explicitly; each then does the same for its own.
      for (const MenuItemRecord& record : state->items) DestroySubmenu(record.submenu);
      state->items.clear();
      return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm

using namespace os2::pm;

HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  const KVRMENU* resource = hmod == NULLHANDLE ? FindMenuResource(idMenu) : nullptr;
  if (!resource) {
    RecordError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  WindowPtr frame = ResolveParent(hwndFrame);
  if (!frame) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  HWND menu = NULLHANDLE;
  // The lambda fills the local menu by reference, so it must have finished before the handle is
  // returned.
  RunOnWindowThread(frame, [&] {
    bool isFrame = frame->Kind() == Builtin::Frame;
    // For a frame the menu becomes a visible child under FID_MENU, the id of a frame's menu
    // control; for any other window it is an object window that keeps the resource id. Either way
    // hwndFrame's window is the owner.
    menu = CreateWindowRecord(isFrame ? frame->handle : HWND_OBJECT, WC_MENU, nullptr, isFrame ? WS_VISIBLE : 0, 0,
                              0, 0, 0, frame->handle, HWND_BOTTOM, isFrame ? FID_MENU : idMenu, nullptr, nullptr);
    if (WindowPtr record = FindWindow(menu)) FillMenuFromResource(record, resource->pItems, resource->cItems);
    // Runs after the items are filled in, so that the frame is laid out with the finished menu.
    if (isFrame) FormatFrame(frame);
  });
  return menu;
}
