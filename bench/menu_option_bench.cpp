// Reading one option: several display and sector-size options are stored only
// as check marks of the main menu, and the program asks the menu for them on
// every sector drawn (seven items) and every sector read (four items).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "program_window.h"
#include "resources/resource_ids.h"
#include "core/option_items.h"

namespace {

using namespace kelvor;

void BM_MenuCheckMark(benchmark::State& state) {
  if (!bench::ProgramMenuReady()) {
    state.SkipWithError("the window system cannot be started");
    return;
  }
  SetChecked(IDM_PRINTABLE, true);
  if (!IsChecked(IDM_PRINTABLE)) {
    state.SkipWithError("the menu does not keep the check mark");
    return;
  }
  const bench::AllocationWindow allocations;
  for (auto _ : state) benchmark::DoNotOptimize(IsChecked(IDM_PRINTABLE));
  bench::ReportAllocations(state, allocations.Figures());
}

}  // namespace

BENCHMARK(BM_MenuCheckMark);
