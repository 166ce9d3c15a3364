// Deciphering the message-text table, the program's start-up step. The
// program does it once, in place; here the enciphered table is copied before
// anything can decipher it, and each iteration deciphers a fresh copy of all
// texts with one running key, as UnscrambleMessages does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "resources/text_cipher.h"
#include "resources/text_table.h"
#include "shell/unscramble_messages.h"

namespace {

using namespace kelvor;

// The table as the program carries it: every entry's whole storage, one after
// the other, and where each begins.
struct StoredTable {
  std::vector<unsigned char> bytes;
  std::vector<std::size_t> starts;
  std::size_t textBytes = 0;  // stored bytes before each text's NUL, summed
};

StoredTable CopyStoredTable() {
  StoredTable table;
  for (int n = 0; n < kTextTableSize; ++n) {
    table.starts.push_back(table.bytes.size());
    const auto* text = reinterpret_cast<const unsigned char*>(textTable[n]);
    table.bytes.insert(table.bytes.end(), text, text + textTableRoom[n]);
    table.textBytes += std::strlen(textTable[n]);
  }
  return table;
}

// Taken while the benchmark executable starts, before any benchmark runs and
// so before anything has made the table plain.
const StoredTable storedTable = CopyStoredTable();

void DecipherCopy(std::vector<unsigned char>& copy) {
  std::memcpy(copy.data(), storedTable.bytes.data(), copy.size());
  unsigned char key = kTextKeyStart;
  for (const std::size_t start : storedTable.starts) UnscrambleText(copy.data() + start, key);
}

// The deciphered copy must read as the table does once the program has made
// it plain.
bool CopyMatchesProgram(const std::vector<unsigned char>& copy) {
  UnscrambleMessages();
  for (int n = 0; n < kTextTableSize; ++n) {
    const char* text = reinterpret_cast<const char*>(copy.data() + storedTable.starts[n]);
    if (std::strcmp(text, textTable[n]) != 0) return false;
  }
  return true;
}

void BM_DecipherTextTable(benchmark::State& state) {
  std::vector<unsigned char> copy(storedTable.bytes.size());
  DecipherCopy(copy);
  if (!CopyMatchesProgram(copy)) {
    state.SkipWithError("the deciphered copy differs from the program's table");
    return;
  }
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    DecipherCopy(copy);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kTextTableSize);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * storedTable.textBytes));
  state.counters["table_bytes"] = static_cast<double>(storedTable.bytes.size());
}

}  // namespace

BENCHMARK(BM_DecipherTextTable);
