// Memory: DosAllocMem / DosFreeMem, and the 16-bit build's segments
// (DosAllocSeg / DosFreeSeg, MAKEP).
//
// DosAllocMem hands out zeroed memory in whole pages, as OS/2 commits it;
// access flags are checked but not enforced (every block is readable and
// writable). Segments are zeroed blocks of exactly the size asked for; their
// selectors are numbers of this layer (LDT-style: index * 8 + 7) that MAKEP
// turns into the block's address.
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "os2.h"

namespace {

constexpr ULONG kKnownFlags = PAG_READ | PAG_WRITE | PAG_EXECUTE | PAG_GUARD | PAG_COMMIT | OBJ_TILE;

struct MemoryTable {
  std::mutex lock;
  std::set<void*> blocks;
  std::vector<void*> segments = std::vector<void*>(1, nullptr);  // index 0 is never handed out
};

MemoryTable& Memory() {
  static MemoryTable table;
  return table;
}

constexpr std::size_t kMostSegments = 8191;

SEL SelectorOf(std::size_t index) { return static_cast<SEL>(index << 3 | 7); }

bool IndexOf(SEL selector, std::size_t& index) {
  if ((selector & 7) != 7) return false;
  index = selector >> 3;
  return index != 0;
}

}  // namespace

APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag) {
  if (ppb == nullptr || cb == 0) return ERROR_INVALID_PARAMETER;
  if ((flag & ~kKnownFlags) != 0 || (flag & (PAG_READ | PAG_WRITE | PAG_EXECUTE)) == 0)
    return ERROR_INVALID_PARAMETER;
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t size = (static_cast<std::size_t>(cb) + page - 1) / page * page;
  void* block = std::calloc(size, 1);
  if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> guard(table.lock);
  table.blocks.insert(block);
  *ppb = block;
  return NO_ERROR;
}

APIRET APIENTRY DosFreeMem(PVOID pb) {
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> guard(table.lock);
  if (table.blocks.erase(pb) == 0) return ERROR_INVALID_ADDRESS;
  std::free(pb);
  return NO_ERROR;
}

APIRET16 APIENTRY16 DosAllocSeg(USHORT usSize, PSEL pSel, USHORT fsAlloc) {
  if (pSel == nullptr) return ERROR_INVALID_PARAMETER;
  if ((fsAlloc & ~(SEG_GIVEABLE | SEG_GETTABLE | SEG_DISCARDABLE)) != 0) return ERROR_INVALID_PARAMETER;
  std::size_t size = usSize == 0 ? 65536 : usSize;
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> guard(table.lock);
  std::size_t index = 1;
  while (index < table.segments.size() && table.segments[index] != nullptr) ++index;
  if (index > kMostSegments) return ERROR_NOT_ENOUGH_MEMORY;
  void* block = std::calloc(size, 1);
  if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  if (index == table.segments.size()) table.segments.push_back(nullptr);
  table.segments[index] = block;
  *pSel = SelectorOf(index);
  return NO_ERROR;
}

APIRET16 APIENTRY16 DosFreeSeg(SEL sel) {
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> guard(table.lock);
  std::size_t index = 0;
  if (!IndexOf(sel, index) || index >= table.segments.size() || table.segments[index] == nullptr)
    return ERROR_ACCESS_DENIED;
  std::free(table.segments[index]);
  table.segments[index] = nullptr;
  return NO_ERROR;
}

PVOID KvrSelectorBase(SEL sel) {
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> guard(table.lock);
  std::size_t index = 0;
  if (!IndexOf(sel, index) || index >= table.segments.size()) return nullptr;
  return table.segments[index];
}
