// The program's resource tables, bound by KvrBindResources; hmod NULLHANDLE
// names them in every call that takes a resource module.
#include <atomic>

#include "os2/pm/dialogs.h"
#include "os2/pm/keys.h"
#include "os2/pm/menus.h"
#include "os2/pm/painting.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {
// Looks up dialogs, menus, accelerator tables, pointers and strings by id in the one set of tables
// bound to the process. Each lookup reads the bound pointer once and searches that set in order,
// so the first entry with the id wins and a rebinding meanwhile does not mix two sets. With
// nothing bound, nothing is found.
std::atomic<const KVRRESOURCES*> bound{nullptr};
}

const KVRRESOURCES* BoundResources() { return bound.load(); }

const KVRDLGTEMPLATE* FindDialogTemplate(ULONG id) {
  const KVRRESOURCES* resources = BoundResources();
  if (!resources || !resources->ppDialogs) return nullptr;
  for (ULONG index = 0; index < resources->cDialogs; ++index) {
    const KVRDLGTEMPLATE* dialog = resources->ppDialogs[index];
    // Dialogs are held as an array of pointers, in which null entries are skipped; the other
    // tables hold their entries directly.
    if (dialog && dialog->id == id) return dialog;
  }
  return nullptr;
}

const KVRMENU* FindMenuResource(ULONG id) {
  const KVRRESOURCES* resources = BoundResources();
  if (!resources || !resources->pMenus) return nullptr;
  for (ULONG index = 0; index < resources->cMenus; ++index)
    if (resources->pMenus[index].id == id) return &resources->pMenus[index];
  return nullptr;
}

const KVRACCELTABLE* FindAccelResource(ULONG id) {
  const KVRRESOURCES* resources = BoundResources();
  if (!resources || !resources->pAccelTables) return nullptr;
  for (ULONG index = 0; index < resources->cAccelTables; ++index)
    if (resources->pAccelTables[index].id == id) return &resources->pAccelTables[index];
  return nullptr;
}

const KVRPOINTER* FindPointerResource(ULONG id) {
  const KVRRESOURCES* resources = BoundResources();
  if (!resources || !resources->pPointers) return nullptr;
  for (ULONG index = 0; index < resources->cPointers; ++index)
    if (resources->pPointers[index].id == id) return &resources->pPointers[index];
  return nullptr;
}

}  // namespace os2::pm

// Stores just the pointer, and the Find functions return pointers into these tables, so the caller
// must keep them alive while they are in use.
VOID APIENTRY KvrBindResources(const KVRRESOURCES* pResources) { os2::pm::bound.store(pResources); }

LONG APIENTRY WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
  using namespace os2::pm;
  if (pchBuffer == nullptr || cchMax <= 0) {
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  // Leaves an empty string behind when the id is not found; the check above made sure there is
  // room for it.
  pchBuffer[0] = '\0';
  const KVRRESOURCES* resources = BoundResources();
  // A module handle other than NULLHANDLE matches no table here and ends in
  // PMERR_RESOURCE_NOT_FOUND.
  if (hmod == NULLHANDLE && resources && resources->pStrings) {
    for (ULONG index = 0; index < resources->cStrings; ++index) {
      if (resources->pStrings[index].id == id)
        return CopyOut(CopyText(resources->pStrings[index].pszText), cchMax, pchBuffer);
    }
  }
  RecordError(PMERR_RESOURCE_NOT_FOUND);
  return 0;
}
