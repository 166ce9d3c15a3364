/*
 * Gives open objects their default answers, mostly refusals, and keeps the table from handle
 * numbers to shared objects. RegisterHandle files an object under a number, LookupHandle hands out
 * a further owner of it, and CloseHandle takes it out and then closes it. One mutex guards the
 * table in all three.
 */
#include "os2/internal/open_object.h"

#include <map>
#include <mutex>

namespace os2 {

APIRET OpenObject::Read(void*, ULONG, ULONG* actual) {
  if (actual) *actual = 0;
  return ERROR_ACCESS_DENIED;
}

APIRET OpenObject::Write(const void*, ULONG, ULONG* actual) {
  if (actual) *actual = 0;
  return ERROR_ACCESS_DENIED;
}

APIRET OpenObject::Seek(LONG, ULONG, ULONG*) { return ERROR_SEEK_ON_DEVICE; }

APIRET OpenObject::DevIOCtl(ULONG, ULONG, PVOID, ULONG, PULONG, PVOID, ULONG, PULONG) {
  return ERROR_INVALID_FUNCTION;
}

APIRET OpenObject::Close() { return NO_ERROR; }

namespace {

struct HandleTable {
  std::mutex lock;
  std::map<HFILE, std::shared_ptr<OpenObject>> objects;
};

constexpr HFILE kFirstHandle = 3;

// Built at first use, so it is ready even for a call made during static initialisation.
HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HFILE RegisterHandle(std::shared_ptr<OpenObject> object) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // The lowest free number, as OS/2 hands them out: a closed handle's number
  // is used again, so numbers stay small (IOCtl handles travel in 16 bits).
  HFILE handle = kFirstHandle;
  // The map is sorted, so the first gap ends the walk: with 3, 4 and 6 open the new handle is 5.
  for (auto found = table.objects.lower_bound(kFirstHandle);
       found != table.objects.end() && found->first == handle; ++found) {
    ++handle;
  }
  table.objects[handle] = std::move(object);
  return handle;
}

std::shared_ptr<OpenObject> LookupHandle(HFILE handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.objects.find(handle);
  return found == table.objects.end() ? nullptr : found->second;
}

APIRET CloseHandle(HFILE handle) {
  std::shared_ptr<OpenObject> object;
  {
    // The lock covers only the removal. Close runs after it, so a slow Close holds up no other
    // handle, and one that uses the table does not deadlock.
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(handle);
    if (found == table.objects.end()) return ERROR_INVALID_HANDLE;
    object = std::move(found->second);
    table.objects.erase(found);
  }
  return object->Close();
}

}  // namespace os2
