// The whole program on a desktop: Xvfb with openbox (started by the
// benchmark on a free display; skipped with a message when they are missing).
//
//   BM_PageDownDesktop/scale:1, /scale:2
//        `kelvor --script` pressing Page Down 5,000 times against the same
//        script without them, run alternately; "sectors/s" is the median rate
//   BM_PeakMemoryDesktop/scale:1, /scale:2
//        the program's largest resident set over 20,000 Page Down steps
//        ("peak_MB", the median run) and at the start alone ("start_MB")
//   BM_KeyToPaintDesktop/scale:2
//        2,000 Page Down keys from the X server (xdotool, as fast as it sends
//        them, far faster than frames) into a window of the layer that writes
//        a new sector's cells for each key and paints them: the time from each key's X time stamp
//        to the end of the paint that shows it (median and 99th percentile),
//        the keys, the steps done and the paints
//   BM_StartUpDesktop/scale:0, /scale:1, BM_StartUpOffscreen
//        the program from its start to its end by a script that lets the
//        message loop turn for a millisecond, then quits (the drive check, the
//        survey, the profile, the main window and its first paint, then the
//        Exit question answered), against a bare Qt 6
//        Widgets program that quits on its first paint; "ratio" is the median
//        of the program's times over the median of the bare program's. At
//        scale:0 the program measures the screen to choose its scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "virtual_desktop.h"

namespace {

namespace fs = std::filesystem;
using bench::PagingSetting;
using bench::RunResult;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The environment of a run on the desktop at the scale, with the program's
// settings and cache in the setting's folder.
std::vector<std::string> DesktopEnvironment(const PagingSetting& setting, int scale) {
  return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + bench::Desktop().display,
          "KELVOR_SCALE=" + std::to_string(scale),
          "XDG_CONFIG_HOME=" + (setting.Folder() / "config").string(),
          "XDG_CACHE_HOME=" + (setting.Folder() / "cache").string()};
}

bool DesktopReady(benchmark::State& state) {
  if (!bench::Desktop().ready) {
    state.SkipWithError(bench::Desktop().problem.c_str());
    return false;
  }
  return true;
}

void BM_PageDownDesktop(benchmark::State& state) {
  constexpr int kSteps = 5000;
  const int scale = static_cast<int>(state.range(0));
  if (!DesktopReady(state)) return;
  PagingSetting setting;
  const std::vector<std::string> environment = DesktopEnvironment(setting, scale);
  if (!setting.Ready() || !setting.Run(0, environment).ok) {
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  std::vector<double> rates;
  for (auto _ : state) {
    const RunResult base = setting.Run(0, environment);
    const RunResult paged = setting.Run(kSteps, environment);
    if (!base.ok || !paged.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    const double stepping = std::max(1e-9, paged.seconds - base.seconds);
    state.SetIterationTime(stepping);
    rates.push_back(kSteps / stepping);
  }
  state.counters["sectors/s"] = benchmark::Counter(Median(rates));
}
BENCHMARK(BM_PageDownDesktop)->ArgName("scale")->Arg(1)->Arg(2)->UseManualTime()->Iterations(5)->Unit(
    benchmark::kMillisecond);

void BM_PeakMemoryDesktop(benchmark::State& state) {
  constexpr int kSteps = 20000;
  const int scale = static_cast<int>(state.range(0));
  if (!DesktopReady(state)) return;
  PagingSetting setting;
  const std::vector<std::string> environment = DesktopEnvironment(setting, scale);
  if (!setting.Ready() || !setting.Run(0, environment).ok) {
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  std::vector<double> peaks;
  std::vector<double> starts;
  for (auto _ : state) {
    const RunResult base = setting.Run(0, environment);
    const RunResult paged = setting.Run(kSteps, environment);
    if (!base.ok || !paged.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    starts.push_back(base.peakBytes / 1e6);
    peaks.push_back(paged.peakBytes / 1e6);
  }
  state.counters["peak_MB"] = benchmark::Counter(Median(peaks));
  state.counters["start_MB"] = benchmark::Counter(Median(starts));
}
BENCHMARK(BM_PeakMemoryDesktop)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_KeyToPaintDesktop(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  if (!DesktopReady(state)) return;
  const std::string program = bench::BesideBenchmark("kelvor_key_latency");
  if (!fs::exists(program)) {
    state.SkipWithError("no kelvor_key_latency beside the benchmark");
    return;
  }
  PagingSetting setting;
  const std::string report = (setting.Folder() / "latency.txt").string();
  std::vector<std::string> environment = DesktopEnvironment(setting, scale);
  std::vector<double> medians, tails, keys, steps, paints;
  for (auto _ : state) {
    const RunResult run = PagingSetting::RunProgram(program, {"2000", "0", report}, environment);
    std::ifstream in(report);
    double figures[5] = {};
    for (double& figure : figures) in >> figure;
    if (!run.ok || !in) {
      state.SkipWithError("the key latency run failed (was the window given the focus?)");
      return;
    }
    state.SetIterationTime(run.seconds);
    keys.push_back(figures[0]);
    steps.push_back(figures[1]);
    paints.push_back(figures[2]);
    medians.push_back(figures[3]);
    tails.push_back(figures[4]);
  }
  state.counters["keys"] = benchmark::Counter(Median(keys));
  state.counters["steps"] = benchmark::Counter(Median(steps));
  state.counters["paints"] = benchmark::Counter(Median(paints));
  state.counters["median_ms"] = benchmark::Counter(Median(medians));
  state.counters["p99_ms"] = benchmark::Counter(Median(tails));
}
BENCHMARK(BM_KeyToPaintDesktop)->ArgName("scale")->Arg(2)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

// Alternate runs of the program (a script that quits after its first paint) and of the bare program.
void StartUp(benchmark::State& state, const std::vector<std::string>& platform) {
  const std::string bare = bench::BesideBenchmark("kelvor_bare_window");
  if (!fs::exists(bare)) {
    state.SkipWithError("no kelvor_bare_window beside the benchmark");
    return;
  }
  PagingSetting setting;
  const std::string script = (setting.Folder() / "quit.txt").string();
  // The first turn of the script comes before the window's first paint,
  // which a millisecond's turn of the message loop lets through.
  std::ofstream(script) << "wait 1\nquit\n";
  std::vector<std::string> environment = platform;
  environment.push_back("XDG_CONFIG_HOME=" + (setting.Folder() / "config").string());
  environment.push_back("XDG_CACHE_HOME=" + (setting.Folder() / "cache").string());
  const std::vector<std::string> arguments{"--script", script, "--profile",
                                           (setting.Folder() / "os2.ini").string()};
  if (!PagingSetting::RunProgram(bench::ProgramPath(), arguments, environment).ok) {  // writes the profile
    state.SkipWithError("the program did not run (is it built next to the benchmark?)");
    return;
  }
  std::vector<double> programTimes, bareTimes;
  for (auto _ : state) {
    const RunResult program = PagingSetting::RunProgram(bench::ProgramPath(), arguments, environment);
    const RunResult yardstick = PagingSetting::RunProgram(bare, {}, environment);
    if (!program.ok || !yardstick.ok) {
      state.SkipWithError("a run failed");
      return;
    }
    state.SetIterationTime(program.seconds);
    programTimes.push_back(program.seconds * 1e3);
    bareTimes.push_back(yardstick.seconds * 1e3);
  }
  state.counters["program_ms"] = benchmark::Counter(Median(programTimes));
  state.counters["bare_ms"] = benchmark::Counter(Median(bareTimes));
  state.counters["ratio"] = benchmark::Counter(Median(programTimes) / Median(bareTimes));
}

// scale:0 leaves the scale to the program, which measures the screen first
// (from the X server; through a child Qt process elsewhere); scale:1 chooses it with KELVOR_SCALE.
void BM_StartUpDesktop(benchmark::State& state) {
  if (!DesktopReady(state)) return;
  std::vector<std::string> environment{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + bench::Desktop().display};
  environment.push_back(state.range(0) == 0 ? "KELVOR_SCALE=" : "KELVOR_SCALE=" + std::to_string(state.range(0)));
  StartUp(state, environment);
}
BENCHMARK(BM_StartUpDesktop)->ArgName("scale")->Arg(0)->Arg(1)->UseManualTime()->Iterations(21)->Unit(
    benchmark::kMillisecond);

void BM_StartUpOffscreen(benchmark::State& state) { StartUp(state, {"QT_QPA_PLATFORM=offscreen"}); }
BENCHMARK(BM_StartUpOffscreen)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
