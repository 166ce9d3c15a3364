/*
 * Keeps the process's presentation spaces in one map from handle to space and hands out their
 * handles. The functions here take no lock themselves, so a caller holds CellSpaceLock() for the
 * lookup and for as long as it uses the result.
 */
#include "os2/vio/cell_space.h"

#include <map>

namespace os2::vio {
namespace {

struct CellSpaceTable {
  std::map<HVPS, CellSpace> spaces;
  HVPS nextHandle = 0x5650;  // never 0; no relation to other handle kinds
};

CellSpaceTable& Table() {
  static CellSpaceTable table;
  return table;
}

}  // namespace

std::mutex& CellSpaceLock() {
  static std::mutex lock;
  return lock;
}

// Map nodes stay in place, so the pointer survives other spaces being added or removed, until its
// own space is erased.
CellSpace* FindCellSpace(HVPS handle) {
  auto& spaces = Table().spaces;
  auto found = spaces.find(handle);
  return found == spaces.end() ? nullptr : &found->second;
}

HVPS AddCellSpace(CellSpace space) {
  CellSpaceTable& table = Table();
  HVPS handle = table.nextHandle++;
  while (handle == NULLHANDLE || table.spaces.count(handle) != 0) {
    handle = table.nextHandle++;
  }
  table.spaces.emplace(handle, std::move(space));
  return handle;
}

void RemoveCellSpace(HVPS handle) {
  auto& spaces = Table().spaces;
  auto found = spaces.find(handle);
  if (found == spaces.end()) {
    return;
  }
  FreeLowMemory(found->second.memory);
  spaces.erase(found);
}

HVPS CellSpaceOfWindow(HWND window) {
  if (window == NULLHANDLE) {
    return NULLHANDLE;
  }
  for (const auto& [handle, space] : Table().spaces) {
    if (space.window == window) {
      return handle;
    }
  }
  return NULLHANDLE;
}

}  // namespace os2::vio
