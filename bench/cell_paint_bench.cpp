// Painting text cells into a shown window (offscreen unless the environment
// chooses a platform), the path of every sector step and of the volume map.
//
//   BM_FullMapPainted   2,432 single-cell VioWrtNCell calls in column order
//                       (76 columns of 32 rows) into an 80 x 32 space, then
//                       the paint that shows them
//   BM_FullMapBare      the same writes into a space shown in no window
//   BM_SectorStepPaint  one sector step as the program makes it: 32 rows of
//                       new cells written, VioShowPS, the client invalidated,
//                       and the paint; with the allocations per step
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "allocation_counter.h"
#include "os2.h"

namespace {

constexpr USHORT kRows = 32;
constexpr USHORT kColumns = 80;
constexpr USHORT kMapColumns = 76;

HVPS paintedSpace = NULLHANDLE;
int paints = 0;

MRESULT EXPENTRY CellWindowProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_PAINT) {
    RECTL invalid{};
    const HPS ps = WinBeginPaint(window, NULLHANDLE, &invalid);
    if (paintedSpace != NULLHANDLE) VioShowPS(kRows, kColumns, 0, paintedSpace);
    WinEndPaint(ps);
    ++paints;
    return 0;
  }
  if (message == WM_ERASEBACKGROUND) return (MRESULT)TRUE;
  return WinDefWindowProc(window, message, mp1, mp2);
}

// A frame with a client of 80 x 32 cells of 8 x 8 pels, shown, with its own
// presentation space.
struct CellWindow {
  HAB anchor = NULLHANDLE;
  HMQ queue = NULLHANDLE;
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  HVPS space = NULLHANDLE;

  CellWindow() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    anchor = WinInitialize(0);
    if (anchor == NULLHANDLE) return;
    queue = WinCreateMsgQueue(anchor, 0);
    WinRegisterClass(anchor, "KelvorBenchCells", CellWindowProcedure, 0, 0);
    ULONG flags = FCF_TITLEBAR;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "KelvorBenchCells", "cells", WS_VISIBLE, NULLHANDLE, 0,
                               &client);
    if (client == NULLHANDLE) return;
    if (VioCreatePS(&space, kRows, kColumns, FORMAT_4BYTE, 0x1F, 0) != 0) return;
    VioAssociate(WinOpenWindowDC(client), space);
    VioSetDeviceCellSize(8, 8, space);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, kColumns * 8, kRows * 8 + 24, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    WinShowWindow(frame, TRUE);
    paintedSpace = space;
    PaintNow();

  }

  // Runs the message loop until the window has painted (or a long while has passed).
  void PaintNow() const {
    const int before = paints;
    QMSG message{};
    for (int turn = 0; turn < 10000 && paints == before; ++turn) {
      if (WinPeekMsg(anchor, &message, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(anchor, &message);
    }
  }
  bool Ready() const { return space != NULLHANDLE; }
};

CellWindow& Window() {
  static CellWindow window;
  return window;
}

// The map's cells in the column order of the volume map: down each column.
void WriteMap(HVPS space, unsigned round) {
  for (USHORT column = 0; column < kMapColumns; ++column) {
    for (USHORT row = 0; row < kRows; ++row) {
      BYTE cell[4] = {static_cast<BYTE>("._#DRFB"[(row + column + round) % 7]),
                      static_cast<BYTE>(0x10 | ((row * 3 + column + round) & 0x0F)), 0, 0};
      VioWrtNCell(cell, 1, row, column, space);
    }
  }
}

void BM_FullMapPainted(benchmark::State& state) {
  CellWindow& window = Window();
  if (!window.Ready()) {
    state.SkipWithError("no window system");
    return;
  }
  unsigned round = 0;
  const int before = paints;
  for (auto _ : state) {
    WriteMap(window.space, ++round);
    window.PaintNow();
  }
  state.counters["paints/iter"] = benchmark::Counter(paints - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullMapPainted)->Unit(benchmark::kMillisecond);

void BM_FullMapBare(benchmark::State& state) {
  HVPS space = NULLHANDLE;
  if (VioCreatePS(&space, kRows, kColumns, FORMAT_4BYTE, 0x1F, 0) != 0) {
    state.SkipWithError("no presentation space");
    return;
  }
  unsigned round = 0;
  for (auto _ : state) WriteMap(space, ++round);
  VioDestroyPS(space);
}
BENCHMARK(BM_FullMapBare)->Unit(benchmark::kMillisecond);

// A new sector's dump: every row written with new characters, as the sector
// display writes it.
void WriteSector(HVPS space, unsigned step) {
  BYTE row[kColumns * 4];
  for (USHORT line = 0; line < kRows; ++line) {
    for (USHORT column = 0; column < 76; ++column) {
      row[column * 4] = static_cast<BYTE>("0123456789ABCDEF"[(line * 7 + column + step) & 15]);
      row[column * 4 + 1] = 0x1F;
      row[column * 4 + 2] = 0;
      row[column * 4 + 3] = 0;
    }
    VioWrtCellStr(reinterpret_cast<PCCH>(row), 76 * 4, line, 0, space);
  }
}

void BM_SectorStepPaint(benchmark::State& state) {
  CellWindow& window = Window();
  if (!window.Ready()) {
    state.SkipWithError("no window system");
    return;
  }
  unsigned step = 0;
  // Warm up: glyphs and pictures are made once.
  for (int i = 0; i < 8; ++i) {
    WriteSector(window.space, ++step);
    VioShowPS(kRows, 76, 0, window.space);
    WinInvalidateRect(window.client, nullptr, FALSE);
    window.PaintNow();
  }
  const int before = paints;
  bench::AllocationWindow allocations;
  for (auto _ : state) {
    WriteSector(window.space, ++step);
    VioShowPS(kRows, 76, 0, window.space);
    WinInvalidateRect(window.client, nullptr, FALSE);
    window.PaintNow();
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.counters["paints/iter"] = benchmark::Counter(paints - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SectorStepPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
