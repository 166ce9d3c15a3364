// Event semaphores with OS/2's post count: posting a posted semaphore counts
// on and answers ERROR_ALREADY_POSTED, resetting hands the count back, and a
// wait returns as soon as the semaphore is posted. A semaphore created posted
// starts with a count of 1. Named semaphores ("\SEM32\...") and DC_SEM_SHARED
// are known inside this process only.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "os2.h"

namespace {

// DosPostEventSem refuses at this count, so posts stays within 0 to 65535.
constexpr ULONG kMostPosts = 65535;

// The lock guards posts, waiters and opens; name is set before the semaphore enters the table and
// then stays. Code that needs both locks takes the table's first and this one second, and has to
// keep to that order or two threads could block each other.
struct EventSemaphore {
  std::mutex lock;
  std::condition_variable posted;
  ULONG posts = 0;
  ULONG waiters = 0;
  ULONG opens = 1;
  std::string name;
};

// One lock covers both maps and the handle counter. A named semaphore is entered in both maps and
// leaves both under that lock, so a name found in names leads to a live handle.
struct SemaphoreTable {
  std::mutex lock;
  std::map<HEV, std::shared_ptr<EventSemaphore>> semaphores;
  std::map<std::string, HEV> names;
  HEV next = 0x10001;
};

SemaphoreTable& Table() {
  static SemaphoreTable table;
  return table;
}

// Hands out a shared reference, so the semaphore outlives its removal from the table for as long
// as a caller still works with it. The table lock is released on return, which lets a wait sleep
// without blocking other semaphores.
std::shared_ptr<EventSemaphore> Find(HEV hev) {
  SemaphoreTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.semaphores.find(hev);
  return found == table.semaphores.end() ? nullptr : found->second;
}

// Names compare without case, as OS/2 names do.
std::string NameKey(const char* name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Expects a key that NameKey has already put in upper case. The prefix is 7 characters long, so
// the bare prefix is refused and one more character is enough.
bool IsSemaphoreName(const std::string& key) { return key.rfind("\\SEM32\\", 0) == 0 && key.size() > 7; }

}  // namespace

APIRET APIENTRY DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL32 fState) {
  if (phev == nullptr || (flAttr & ~static_cast<ULONG>(DC_SEM_SHARED)) != 0) return ERROR_INVALID_PARAMETER;
  std::string key;
  if (pszName != nullptr && pszName[0] != '\0') {
    key = NameKey(pszName);
    if (!IsSemaphoreName(key)) return ERROR_INVALID_NAME;
  }
  auto semaphore = std::make_shared<EventSemaphore>();
  semaphore->posts = fState ? 1 : 0;
  semaphore->name = key;
  SemaphoreTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // The check and the insertion below share one hold of the table lock, so two threads creating
  // the same name cannot both succeed.
  if (!key.empty() && table.names.count(key) != 0) return ERROR_DUPLICATE_NAME;
  HEV handle = table.next++;
  table.semaphores[handle] = semaphore;
  if (!key.empty()) table.names[key] = handle;
  *phev = handle;
  return NO_ERROR;
}

APIRET APIENTRY DosOpenEventSem(PCSZ pszName, PHEV phev) {
  if (phev == nullptr) return ERROR_INVALID_PARAMETER;
  SemaphoreTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // The incoming handle counts only when the name is null or empty; otherwise the name's handle
  // replaces it.
  HEV handle = *phev;
  if (pszName != nullptr && pszName[0] != '\0') {
    std::string key = NameKey(pszName);
    if (!IsSemaphoreName(key)) return ERROR_INVALID_NAME;
    auto named = table.names.find(key);
    if (named == table.names.end()) return ERROR_SEM_NOT_FOUND;
    handle = named->second;
  }
  auto found = table.semaphores.find(handle);
  if (found == table.semaphores.end()) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> semaphoreGuard(found->second->lock);
  // An open gives back the creator's handle and adds one to the closes needed before the semaphore
  // goes away.
  ++found->second->opens;
  *phev = handle;
  return NO_ERROR;
}

APIRET APIENTRY DosPostEventSem(HEV hev) {
  auto semaphore = Find(hev);
  if (!semaphore) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> guard(semaphore->lock);
  if (semaphore->posts >= kMostPosts) return ERROR_TOO_MANY_POSTS;
  ++semaphore->posts;
  // Waiting does not use up the post, so every waiter is woken rather than one.
  semaphore->posted.notify_all();
  // The first post makes the count 1 and answers NO_ERROR; a second makes it 2 and is counted
  // although the answer is ERROR_ALREADY_POSTED.
  return semaphore->posts > 1 ? ERROR_ALREADY_POSTED : NO_ERROR;
}

APIRET APIENTRY DosResetEventSem(HEV hev, PULONG pulPostCt) {
  auto semaphore = Find(hev);
  if (!semaphore) return ERROR_INVALID_HANDLE;
  if (pulPostCt == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(semaphore->lock);
  *pulPostCt = semaphore->posts;
  if (semaphore->posts == 0) return ERROR_ALREADY_RESET;
  semaphore->posts = 0;
  return NO_ERROR;
}

APIRET APIENTRY DosWaitEventSem(HEV hev, ULONG ulTimeout) {
  auto semaphore = Find(hev);
  if (!semaphore) return ERROR_INVALID_HANDLE;
  std::unique_lock<std::mutex> guard(semaphore->lock);
  auto isPosted = [&] { return semaphore->posts > 0; };
  if (isPosted()) return NO_ERROR;
  if (ulTimeout == SEM_IMMEDIATE_RETURN) return ERROR_TIMEOUT;
  // Counted under the semaphore's lock, which the wait gives up while it sleeps: posts can get in,
  // and DosCloseEventSem sees that somebody is waiting.
  ++semaphore->waiters;
  bool posted = true;
  // Both waits recheck the predicate after each wakeup, so a spurious one does not end them. The
  // timed form answers with the predicate's value at the deadline.
  if (ulTimeout == SEM_INDEFINITE_WAIT)
    semaphore->posted.wait(guard, isPosted);
  else
    posted = semaphore->posted.wait_for(guard, std::chrono::milliseconds(ulTimeout), isPosted);
  --semaphore->waiters;
  return posted ? NO_ERROR : ERROR_TIMEOUT;
}

APIRET APIENTRY DosQueryEventSem(HEV hev, PULONG pulPostCt) {
  auto semaphore = Find(hev);
  if (!semaphore) return ERROR_INVALID_HANDLE;
  if (pulPostCt == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(semaphore->lock);
  *pulPostCt = semaphore->posts;
  return NO_ERROR;
}

APIRET APIENTRY DosCloseEventSem(HEV hev) {
  SemaphoreTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.semaphores.find(hev);
  if (found == table.semaphores.end()) return ERROR_INVALID_HANDLE;
  // This reference keeps the mutex alive past the erase below. It is declared before the guard, so
  // the guard unlocks first and the semaphore is destroyed afterwards.
  std::shared_ptr<EventSemaphore> semaphore = found->second;
  std::lock_guard<std::mutex> semaphoreGuard(semaphore->lock);
  if (semaphore->waiters > 0) return ERROR_SEM_BUSY;
  // Created and then opened once, opens is 2: the first close leaves 1 and the semaphore stays,
  // the second reaches 0 and removes its name and handle.
  if (--semaphore->opens > 0) return NO_ERROR;
  if (!semaphore->name.empty()) table.names.erase(semaphore->name);
  table.semaphores.erase(found);
  return NO_ERROR;
}
