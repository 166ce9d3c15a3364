// The whole program paging through a disk: `kelvor --script` opens disk 0 of a
// 64 MiB image and presses Page Down N times; the same script without the key
// presses runs alternately with it, so the rate is N / (time(N) - time(0)).
// The program is found next to the benchmark's folder (or KELVOR_PROGRAM);
// the platform is offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   BM_PageDownEndToEnd/2000, /20000   the time per N steps beyond the start;
//                                      "sectors/s" is the rate
//   BM_PageDownAllocations/2000, /20000
//                                      the whole program's heap allocations
//                                      (its libraries' included) per step,
//                                      (count(N) - count(0)) / N, counted by
//                                      kelvor_allocation_count.so loaded with
//                                      LD_PRELOAD; equal figures for both N
//                                      mean that none grow with the steps
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using bench::PagingSetting;

void BM_PageDownEndToEnd(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  PagingSetting setting;
  if (!setting.Ready() || !setting.Run(0).ok) {  // the first run also writes the profile
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  double stepping = 0;
  for (auto _ : state) {
    const double base = setting.Run(0).seconds;
    const double paged = setting.Run(steps).seconds;
    if (base <= 0 || paged <= 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(std::max(1e-9, paged - base));
    stepping += paged - base;
  }
  state.counters["sectors/s"] =
      benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()) / stepping);
}
BENCHMARK(BM_PageDownEndToEnd)->Arg(2000)->Arg(20000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The counter library beside the benchmark (or KELVOR_ALLOCATION_COUNTER).
std::string CounterPath() {
  if (const char* chosen = std::getenv("KELVOR_ALLOCATION_COUNTER")) return chosen;
  return bench::BesideBenchmark("kelvor_allocation_count.so");
}

// The count a preloaded run left in its file, or -1.
double CountedAllocations(const PagingSetting& setting, int steps) {
  const std::string file = (setting.Folder() / "allocations.txt").string();
  std::error_code error;
  fs::remove(file, error);
  if (!setting.Run(steps, {"LD_PRELOAD=" + CounterPath(), "KELVOR_ALLOCATION_COUNT=" + file}).ok) return -1;
  std::ifstream in(file);
  double count = -1;
  if (!(in >> count)) return -1;
  return count;
}

void BM_PageDownAllocations(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  PagingSetting setting;
  if (!fs::exists(CounterPath())) {
    state.SkipWithError("no kelvor_allocation_count.so beside the benchmark");
    return;
  }
  if (!setting.Ready() || !setting.Run(0).ok) {
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  double perStep = 0;
  double atStart = 0;
  for (auto _ : state) {
    const double base = CountedAllocations(setting, 0);
    const double paged = CountedAllocations(setting, steps);
    if (base < 0 || paged < 0) {
      state.SkipWithError("the counted run failed");
      return;
    }
    perStep += (paged - base) / steps;
    atStart += base;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = benchmark::Counter(perStep / runs);
  state.counters["allocs_at_start"] = benchmark::Counter(atStart / runs);
}
BENCHMARK(BM_PageDownAllocations)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
