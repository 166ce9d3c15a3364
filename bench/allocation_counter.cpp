/*
 * Replaces the global operator new and delete with forms that store each block's size in front of
 * it and keep running totals in four atomics. Allocation adds to the totals and raises the peak;
 * delete reads the size back and lowers the live bytes. An AllocationWindow remembers the totals
 * at its construction and Figures() subtracts them, so other threads' allocations count too. The
 * peak is shared and restarted by each new window, so windows must not overlap where peaks matter.
 */
#include "allocation_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

// Every block carries its size in front of it, so that delete knows how many
// live bytes it gives back. 16 bytes keep the block as aligned as malloc's.
constexpr std::size_t kHeaderBytes = 16;
static_assert(kHeaderBytes >= sizeof(std::size_t) && kHeaderBytes % alignof(std::max_align_t) == 0);

// Constant-initialised, so they are ready for allocations made by static constructors before main.
// The totals order no other data, hence the relaxed operations.
std::atomic<std::uint64_t> allocationCount{0};
std::atomic<std::uint64_t> allocatedBytes{0};
std::atomic<std::uint64_t> liveBytes{0};
std::atomic<std::uint64_t> peakLiveBytes{0};

void RaisePeak(std::uint64_t live) {
  std::uint64_t peak = peakLiveBytes.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this level is stored or another thread
  // has stored one at least as high.
  while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void* CountedAllocate(std::size_t size) noexcept {
  for (;;) {
    if (void* block = std::malloc(size + kHeaderBytes)) {
      *static_cast<std::size_t*>(block) = size;
      allocationCount.fetch_add(1, std::memory_order_relaxed);
      allocatedBytes.fetch_add(size, std::memory_order_relaxed);
      // fetch_add gives the level before this block: with 100 bytes live and a size of 40, 140 is
      // offered as the peak.
      RaisePeak(liveBytes.fetch_add(size, std::memory_order_relaxed) + size);
      return static_cast<char*>(block) + kHeaderBytes;
    }
    // A new-handler may release memory, so malloc is tried again after each call; with none
    // installed the caller gets null.
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) return nullptr;
    handler();
  }
}

void* CountedAllocateOrThrow(std::size_t size) {
  if (void* block = CountedAllocate(size)) return block;
  throw std::bad_alloc();
}

void CountedFree(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeaderBytes;
  liveBytes.fetch_sub(*static_cast<std::size_t*>(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

AllocationWindow::AllocationWindow()
    : allocationsAtStart_(allocationCount.load(std::memory_order_relaxed)),
      bytesAtStart_(allocatedBytes.load(std::memory_order_relaxed)),
      liveAtStart_(liveBytes.load(std::memory_order_relaxed)) {
  peakLiveBytes.store(liveAtStart_, std::memory_order_relaxed);
}

AllocationFigures AllocationWindow::Figures() const {
  AllocationFigures figures;
  figures.allocations = allocationCount.load(std::memory_order_relaxed) - allocationsAtStart_;
  figures.bytes = allocatedBytes.load(std::memory_order_relaxed) - bytesAtStart_;
  const std::uint64_t peak = peakLiveBytes.load(std::memory_order_relaxed);
  // A later window may have restarted the peak below this start level; zero then replaces an
  // unsigned wrap.
  figures.peakBytes = peak > liveAtStart_ ? peak - liveAtStart_ : 0;
  return figures;
}

void ReportAllocations(benchmark::State& state, const AllocationFigures& figures) {
  using benchmark::Counter;
  state.counters["allocs/iter"] = Counter(static_cast<double>(figures.allocations), Counter::kAvgIterations);
  state.counters["alloc_bytes/iter"] = Counter(static_cast<double>(figures.bytes), Counter::kAvgIterations);
  // A level, not a sum, so it is not divided by the iterations.
  state.counters["peak_alloc_bytes"] = Counter(static_cast<double>(figures.peakBytes));
}

}  // namespace bench

// The replaceable allocation functions. The aligned forms are left to the
// library: they are a separate family with their own delete, so nothing
// allocated there ever reaches CountedFree.
void* operator new(std::size_t size) { return bench::CountedAllocateOrThrow(size); }
void* operator new[](std::size_t size) { return bench::CountedAllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench::CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench::CountedAllocate(size); }
void operator delete(void* pointer) noexcept { bench::CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { bench::CountedFree(pointer); }
// The size passed in is ignored, as the header already holds it.
void operator delete(void* pointer, std::size_t) noexcept { bench::CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { bench::CountedFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { bench::CountedFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { bench::CountedFree(pointer); }
