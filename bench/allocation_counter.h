// Counts the program's heap use while a benchmark runs: every replaceable
// operator new / delete of the benchmark executable goes through this
// counter, which keeps the number of allocations, the bytes asked for and the
// live bytes (for the peak).
#pragma once

#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

struct AllocationFigures {
  std::uint64_t allocations = 0;  // operator new calls
  std::uint64_t bytes = 0;        // bytes asked for by those calls
  std::uint64_t peakBytes = 0;    // highest live bytes above the level at the start
};

// Measures the allocations between its construction and Figures().
class AllocationWindow {
 public:
  AllocationWindow();
  AllocationFigures Figures() const;

 private:
  std::uint64_t allocationsAtStart_;
  std::uint64_t bytesAtStart_;
  std::uint64_t liveAtStart_;
};

// Adds the counters "allocs/iter", "alloc_bytes/iter" (averaged over the
// iterations) and "peak_alloc_bytes" (the highest level reached) to the state.
void ReportAllocations(benchmark::State& state, const AllocationFigures& figures);

}  // namespace bench
