/*
 * Hands out blocks whose addresses fit in 32 bits, each followed by an inaccessible page.
 * AllocateLowMemory rounds the length up to whole pages, adds the guard page and has
 * MapBelowFourGigabytes find a place; the data is then pushed up against the guard. The block
 * keeps the whole mapping, since FreeLowMemory must unmap from its start and not from the data
 * pointer.
 */
#include "os2/vio/low_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace os2::vio {
namespace {

constexpr std::uintptr_t kFourGigabytes = std::uintptr_t{1} << 32;

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// The end is exclusive, so a mapping may finish exactly at 4 GB: its last byte is then 0xFFFFFFFF.
bool EndsBelowFourGigabytes(void* mapping, std::size_t length) {
  return reinterpret_cast<std::uintptr_t>(mapping) + length <= kFourGigabytes;
}

void* MapBelowFourGigabytes(std::size_t mappingLength) {
#ifdef MAP_32BIT
  void* mapping = mmap(nullptr, mappingLength, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (mapping != MAP_FAILED) {
    if (EndsBelowFourGigabytes(mapping, mappingLength)) {
      return mapping;
    }
    munmap(mapping, mappingLength);
  }
#endif
  // Without MAP_32BIT: try free addresses below 4 GB one after the other.
  for (std::uintptr_t hint = 0x10000000; hint + mappingLength <= kFourGigabytes;
       hint += 0x01000000) {
    void* placed = mmap(reinterpret_cast<void*>(hint), mappingLength, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (placed == MAP_FAILED) {
      continue;
    }
    // A kernel that doesn't know MAP_FIXED_NOREPLACE takes the address as a mere hint and may map
    // elsewhere, so the result is checked again.
    if (EndsBelowFourGigabytes(placed, mappingLength)) {
      return placed;
    }
    munmap(placed, mappingLength);
  }
  return nullptr;
}

}  // namespace

LowMemoryBlock AllocateLowMemory(std::size_t length) {
  LowMemoryBlock block;
  if (length == 0) {
    return block;
  }
  const std::size_t page = PageSize();
  // Whole pages for the data, then one guard page.
  const std::size_t mappingLength = ((length + page - 1) / page + 1) * page;
  void* mapping = MapBelowFourGigabytes(mappingLength);
  if (mapping == nullptr) {
    return block;
  }
  auto* base = static_cast<unsigned char*>(mapping);
  unsigned char* guard = base + mappingLength - page;
  if (mprotect(guard, page, PROT_NONE) != 0) {
    munmap(mapping, mappingLength);
    return block;
  }
  // The data ends at the guard page; its start stays 4-byte aligned.
  const std::size_t start = (static_cast<std::size_t>(guard - base) - length) & ~std::size_t{3};
  block.data = base + start;
  block.mapping = mapping;
  block.mappingLength = mappingLength;
  return block;
}

void FreeLowMemory(LowMemoryBlock& block) {
  if (block.mapping != nullptr) {
    munmap(block.mapping, block.mappingLength);
  }
  // Clearing the block makes a second call do nothing.
  block = LowMemoryBlock{};
}

}  // namespace os2::vio
