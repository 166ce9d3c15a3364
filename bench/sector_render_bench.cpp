// The sector display: drawing one sector as the hexadecimal and character dump
// into a text-cell presentation space, the work of every move through a disk.
//
//   BM_RenderSector  RenderSector('V') as the program calls it: the options
//                    come from the check marks of the program's own menu
//   BM_RenderDump    the same drawing with the options given (no menu reads)
//   BM_FormatDumpRow the row builder alone, 16 bytes into 69 characters
//
// The presentation space is as wide as the program's and deep enough for the
// 64 rows of a 1024-byte sector, so that every row is really drawn (the
// program's own 32-row space leaves rows 32-63 off).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "program_window.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/dump_line.h"
#include "view/sector_display.h"

namespace {

using namespace kelvor;

enum class Style { Normal, Printable, Ebcdic };

constexpr USHORT kDeepRows = 64;

// A sector image that holds every byte value, in no simple order.
void FillSector(SectorBuffer& buffer) {
  unsigned value = 0x5A;
  for (unsigned i = 0; i < kSectorBufferSize; ++i) {
    value = (value * 73 + 41) & 0xFF;
    buffer.bytes[i] = static_cast<unsigned char>(value ^ i);
  }
}

// The editor drawing a disk sector of the given buffer into a new space.
class SectorScreen {
 public:
  SectorScreen() {
    FillSector(buffer_);
    ready_ = VioCreatePS(&space_, kDeepRows, kScreenColumns, FORMAT_4BYTE, 0x1F, 0) == 0;
    editor.presentationSpace = space_;
    editor.textAttribute = 0x1F;
    editor.mode = EditorMode::Disk0;
    editor.entryIndex = 0;
    editor.secondHalfShown = 0;
    editor.rootSelected = 0;
    editor.activeBuffer = &buffer_;
  }
  ~SectorScreen() {
    editor.activeBuffer = nullptr;
    editor.presentationSpace = NULLHANDLE;
    if (ready_) VioDestroyPS(space_);
  }
  bool Ready() const { return ready_; }

 private:
  SectorBuffer buffer_;
  HVPS space_ = NULLHANDLE;
  bool ready_ = false;
};

// Puts the display options on the program's menu as the user would choose them.
void ChooseOnMenu(unsigned sectorSize, Style style) {
  SetChecked(IDM_SECTOR_SIZE_1024, sectorSize == 1024);
  SetChecked(IDM_SECTOR_SIZE_512, sectorSize == 512);
  SetChecked(IDM_SECTOR_SIZE_256, false);
  SetChecked(IDM_SECTOR_SIZE_128, false);
  SetChecked(IDM_FULL_SECTOR, true);
  SetChecked(IDM_HALF_SECTOR, false);
  SetChecked(IDM_PRINTABLE, style == Style::Printable);
  SetChecked(IDM_NORMAL, style != Style::Printable);
  SetChecked(IDM_EBCDIC, style == Style::Ebcdic);
}

void BM_RenderSector(benchmark::State& state, unsigned sectorSize, Style style) {
  if (!bench::ProgramMenuReady()) {
    state.SkipWithError("the window system cannot be started");
    return;
  }
  SectorScreen screen;
  if (!screen.Ready()) {
    state.SkipWithError("VioCreatePS failed");
    return;
  }
  ChooseOnMenu(sectorSize, style);
  const DumpOptions chosen = CurrentDumpOptions();
  if (chosen.sectorSize != sectorSize || chosen.printable != (style == Style::Printable) ||
      chosen.ebcdic != (style == Style::Ebcdic) || chosen.halfSector) {
    state.SkipWithError("the menu does not give the chosen options");
    return;
  }
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    RenderSector('V');
    benchmark::ClobberMemory();
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * sectorSize);
}

void BM_RenderDump(benchmark::State& state, unsigned sectorSize, Style style) {
  SectorScreen screen;
  if (!screen.Ready()) {
    state.SkipWithError("VioCreatePS failed");
    return;
  }
  DumpOptions options = {};
  options.sectorSize = sectorSize;
  options.printable = style == Style::Printable;
  options.ebcdic = style == Style::Ebcdic;
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    RenderDump(options, 'V');
    benchmark::ClobberMemory();
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * sectorSize);
}

void BM_FormatDumpRow(benchmark::State& state, Style style) {
  SectorBuffer buffer;
  FillSector(buffer);
  const bool printable = style == Style::Printable;
  const bool ebcdic = style == Style::Ebcdic;
  char line[kDumpLineLength];
  unsigned offset = 0;
  for (auto _ : state) {
    FormatDumpRow(line, buffer.bytes + offset, kDumpBytesPerRow, offset, ' ', ' ', ebcdic, printable);
    benchmark::DoNotOptimize(line);
    benchmark::ClobberMemory();
    offset = (offset + kDumpBytesPerRow) & 511;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDumpBytesPerRow);
}

}  // namespace

BENCHMARK_CAPTURE(BM_RenderSector, 512_Normal, 512u, Style::Normal);
BENCHMARK_CAPTURE(BM_RenderSector, 512_Printable, 512u, Style::Printable);
BENCHMARK_CAPTURE(BM_RenderSector, 512_EBCDIC, 512u, Style::Ebcdic);
BENCHMARK_CAPTURE(BM_RenderSector, 1024_Normal, 1024u, Style::Normal);
BENCHMARK_CAPTURE(BM_RenderSector, 1024_Printable, 1024u, Style::Printable);
BENCHMARK_CAPTURE(BM_RenderSector, 1024_EBCDIC, 1024u, Style::Ebcdic);
BENCHMARK_CAPTURE(BM_RenderDump, 512_Normal, 512u, Style::Normal);
BENCHMARK_CAPTURE(BM_RenderDump, 1024_Normal, 1024u, Style::Normal);
BENCHMARK_CAPTURE(BM_FormatDumpRow, Normal, Style::Normal);
BENCHMARK_CAPTURE(BM_FormatDumpRow, Printable, Style::Printable);
BENCHMARK_CAPTURE(BM_FormatDumpRow, EBCDIC, Style::Ebcdic);
