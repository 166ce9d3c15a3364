// Reading a record from a large user profile: every query reads and parses
// the whole file, so the parse must be linear in the profile's size. The
// profile here has one application with many keys (about 1 MB in all).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "os2.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

void BM_QueryRecordOfLargeProfile(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelvor-bench-profile";
  std::filesystem::create_directories(folder / "kelvor");
  {
    std::ofstream out(folder / "kelvor" / "os2.ini");
    out << "[BIG]\n";
    for (int key = 0; key < keys; ++key) out << "KEY" << key << "=" << Hex(std::to_string(key)) << "\n";
    out << "[KELVOR]\nOPTIONS=" << Hex("12345678901234") << "\n";
  }
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  char buffer[32];
  for (auto _ : state) {
    ULONG length = sizeof buffer;
    BOOL found = PrfQueryProfileData(HINI_USERPROFILE, "KELVOR", "OPTIONS", buffer, &length);
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(keys);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_QueryRecordOfLargeProfile)->RangeMultiplier(4)->Range(1024, 65536)->Complexity();

}  // namespace
