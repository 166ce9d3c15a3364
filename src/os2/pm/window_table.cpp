// The table of window handles and the registry of window classes.
#include "os2/pm/window_table.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace os2::pm {
namespace {

// Keeps the process's windows and classes in one table behind a recursive mutex. AddWindow gives a
// record its handle, and FindWindow resolves that handle until the record is flagged destroyed or
// removed. Callers receive shared pointers, so a record lives on for those who still hold it. The
// desktop and object windows are fixed records outside the map, so AllWindows does not return
// them.
struct Table {
  std::recursive_mutex mutex;
  std::map<HWND, WindowPtr> windows;
  HWND nextHandle = 0x80000010;
  WindowPtr desktop;
  WindowPtr object;
  std::map<std::string, std::shared_ptr<const WindowClass>> classes;
};

Table& TheTable() {
  // A local static is initialized once even if threads race for it. The table is not deleted, so
  // it can still be used while other statics are destroyed at exit.
  static Table* table = [] {
    auto* created = new Table;
    created->desktop = std::make_shared<Window>();
    created->desktop->handle = HWND_DESKTOP;
    created->desktop->style = WS_VISIBLE;
    created->object = std::make_shared<Window>();
    created->object->handle = HWND_OBJECT;
    return created;
  }();
  return *table;
}

}  // namespace

WindowPtr FindWindow(HWND hwnd) {
  Table& table = TheTable();
  if (hwnd == HWND_DESKTOP) return table.desktop;
  if (hwnd == HWND_OBJECT) return table.object;
  if (hwnd == NULLHANDLE) return nullptr;  // never a window (menu items without a submenu ask often)
  std::lock_guard lock(table.mutex);
  auto found = table.windows.find(hwnd);
  // The destroyed flag is set shortly before the entry is erased; both count as gone.
  if (found == table.windows.end() || found->second->destroyed) return nullptr;
  return found->second;
}

WindowPtr FindWindowOrFail(HWND hwnd) {
  WindowPtr window = FindWindow(hwnd);
  if (!window) RecordError(PMERR_INVALID_HWND);
  return window;
}

HWND AddWindow(const WindowPtr& window) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  window->handle = table.nextHandle++;
  table.windows[window->handle] = window;
  return window->handle;
}

void RemoveWindow(HWND hwnd) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  table.windows.erase(hwnd);
}

WindowPtr DesktopWindow() { return TheTable().desktop; }
WindowPtr ObjectWindow() { return TheTable().object; }

WindowPtr ResolveParent(HWND hwnd) {
  if (hwnd == NULLHANDLE) return DesktopWindow();
  return FindWindow(hwnd);
}

// Returns a copy, so callers can walk it without the lock. A window in it may be destroyed
// meanwhile.
std::vector<WindowPtr> AllWindows() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  std::vector<WindowPtr> all;
  for (auto& [handle, window] : table.windows)
    if (!window->destroyed) all.push_back(window);
  return all;
}

std::shared_ptr<const WindowClass> FindClass(const std::string& name) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto found = table.classes.find(name);
  return found == table.classes.end() ? nullptr : found->second;
}

void RegisterClassRecord(const WindowClass& windowClass) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  // Registering a name again replaces the entry, while existing windows keep the class record they
  // hold.
  table.classes[windowClass.name] = std::make_shared<const WindowClass>(windowClass);
}

std::string ClassNameFromParam(PCSZ pszClass) {
  auto value = reinterpret_cast<std::uintptr_t>(pszClass);
  // Tested as a number before the pointer is read, since such a value is no address: 0xffff0003
  // becomes "#3".
  if (value <= 0xffffffffu && (value & 0xffff0000u) == 0xffff0000u) {
    char name[16];
    std::snprintf(name, sizeof name, "#%u", static_cast<unsigned>(value & 0xffffu));
    return name;
  }
  if (pszClass == nullptr) return {};
  return pszClass;
}

}  // namespace os2::pm
