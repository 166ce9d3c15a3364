// One-sector reads from physical disk 0 through category 9 (PDSK_READPHYSTRACK
// with a track-layout packet), sequentially and at scattered sector numbers.
//
//   BM_PhysicalRead_IOCtl    DosDevIOCtl with one packet built beforehand:
//                            the layer's cost per sector
//   BM_PhysicalRead_Program  ReadPhysicalSector, the program's read: a new
//                            packet for every sector (the sector size read from
//                            the menu), then the same IOCtl
//   BM_ShowPhysicalDisk      the program's whole step to another sector: an
//                            IOCtl handle, the geometry, the read, the release
//
// The image lies in the page cache after the first pass, so the figures are
// those of the layer and the system calls, not of a device.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.h"
#include "bench_media.h"
#include "disk/physical_disk.h"
#include "disk/track_layout.h"
#include "program_window.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "track_packet.h"

namespace {

using namespace kelvor;

enum class Order { Sequential, Scattered };

constexpr std::size_t kScatteredCount = 4096;

std::vector<std::uint32_t> SectorOrder(Order order) {
  if (order == Order::Scattered) return bench::ScatteredSectors(bench::kDiskSectors, kScatteredCount);
  std::vector<std::uint32_t> numbers(bench::kDiskSectors);
  for (std::uint32_t i = 0; i < bench::kDiskSectors; ++i) numbers[i] = i;
  return numbers;
}

// An IOCtl handle of disk 0 for the length of a benchmark.
class DiskHandle {
 public:
  DiskHandle() {
    char disk[3] = {'1', ':', 0};
    ready_ = DosPhysicalDisk(INFO_GETIOCTLHANDLE, &handle_, sizeof handle_, disk, sizeof disk) == NO_ERROR;
  }
  ~DiskHandle() {
    if (ready_) DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &handle_, sizeof handle_);
  }
  bool Ready() const { return ready_; }
  USHORT Handle() const { return handle_; }

 private:
  USHORT handle_ = 0;
  bool ready_ = false;
};

// The editor pointed at disk 0 of the bench media, reading into its own
// buffer. The partition view reads exactly as the disk view does but leaves a
// failed read unreported (no message box can stop the benchmark); each
// benchmark checks the stamps of what it read instead.
class DiskEditor {
 public:
  DiskEditor() {
    editor.mode = EditorMode::PartitionView;
    editor.diskSpec[0] = '1';
    editor.diskSpec[1] = ':';
    editor.diskSpec[2] = 0;
    editor.diskGeometry = {static_cast<USHORT>(bench::kDiskCylinders), static_cast<USHORT>(bench::kDiskHeads),
                           static_cast<USHORT>(bench::kDiskSectorsPerTrack), bench::kDiskSectors};
    editor.activeBuffer = &buffer_;
    editor.redrawSectorView = nullptr;
  }
  ~DiskEditor() {
    FreeTrackLayout(editor.transferPacket);
    editor.activeBuffer = nullptr;
    editor.mode = EditorMode::Idle;
  }
  const unsigned char* Bytes() const { return buffer_.bytes; }

 private:
  SectorBuffer buffer_ = {};
};

bool MediaAndMenuReady(benchmark::State& state) {
  if (!bench::BenchMediaReady()) {
    state.SkipWithError("the bench media cannot be made");
    return false;
  }
  if (!bench::ProgramMenuReady()) {
    state.SkipWithError("the window system cannot be started");
    return false;
  }
  // The program's packets take their sector size from the menu.
  SetChecked(IDM_SECTOR_SIZE_1024, false);
  SetChecked(IDM_SECTOR_SIZE_512, true);
  SetChecked(IDM_SECTOR_SIZE_256, false);
  SetChecked(IDM_SECTOR_SIZE_128, false);
  return true;
}

void BM_PhysicalRead_IOCtl(benchmark::State& state, Order order) {
  if (!MediaAndMenuReady(state)) return;
  DiskHandle disk;
  if (!disk.Ready()) {
    state.SkipWithError("no IOCtl handle for disk 0");
    return;
  }
  const std::vector<std::uint32_t> sectors = SectorOrder(order);
  bench::OneSectorPacket packet;
  unsigned char data[kTransferDataLength];
  std::size_t next = 0;
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    const std::uint32_t sector = sectors[next];
    next = next + 1 == sectors.size() ? 0 : next + 1;
    packet.Aim(sector);
    ULONG parameterLength = packet.Length();
    ULONG dataLength = sizeof data;
    const APIRET rc = DosDevIOCtl(disk.Handle(), IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet.Bytes(),
                                  packet.Length(), &parameterLength, data, sizeof data, &dataLength);
    if (rc != NO_ERROR || bench::StampedSectorNumber(data) != sector) {
      state.SkipWithError("a sector read failed or gave another sector");
      break;
    }
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kSectorBytes);
}

void BM_PhysicalRead_Program(benchmark::State& state, Order order) {
  if (!MediaAndMenuReady(state)) return;
  DiskHandle disk;
  if (!disk.Ready()) {
    state.SkipWithError("no IOCtl handle for disk 0");
    return;
  }
  DiskEditor diskEditor;
  const std::vector<std::uint32_t> sectors = SectorOrder(order);
  std::size_t next = 0;
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    const std::uint32_t sector = sectors[next];
    next = next + 1 == sectors.size() ? 0 : next + 1;
    editor.diskSector = sector;
    ReadPhysicalSector(disk.Handle());
    if (bench::StampedSectorNumber(diskEditor.Bytes()) != sector) {
      state.SkipWithError("a sector read failed or gave another sector");
      break;
    }
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kSectorBytes);
}

// The layer gives an IOCtl handle the lowest free number, and every step
// releases the handle it took, so the numbers never run out. A step that left
// its handle open would use them up, and ShowPhysicalDisk would then report
// the failure in a message box, which would stop the benchmark: the number a
// new handle gets is checked now and then, and must not climb.
constexpr std::size_t kHandleCheckInterval = 4096;

USHORT NextHandleNumber() {
  DiskHandle probe;
  return probe.Ready() ? probe.Handle() : 0;
}

void BM_ShowPhysicalDisk(benchmark::State& state, Order order) {
  if (!MediaAndMenuReady(state)) return;
  const USHORT firstHandle = NextHandleNumber();
  if (firstHandle == 0) {
    state.SkipWithError("no IOCtl handle for disk 0");
    return;
  }
  HVPS space = NULLHANDLE;
  if (VioCreatePS(&space, kScreenRows, kScreenColumns, FORMAT_4BYTE, 0x1F, 0) != 0) {
    state.SkipWithError("VioCreatePS failed");
    return;
  }
  editor.presentationSpace = space;
  DiskEditor diskEditor;
  const std::vector<std::uint32_t> sectors = SectorOrder(order);
  std::size_t next = 0;
  std::size_t untilHandleCheck = kHandleCheckInterval;
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    const std::uint32_t sector = sectors[next];
    next = next + 1 == sectors.size() ? 0 : next + 1;
    if (--untilHandleCheck == 0) {
      untilHandleCheck = kHandleCheckInterval;
      if (NextHandleNumber() != firstHandle) {
        state.SkipWithError("a step left its IOCtl handle open");
        break;
      }
    }
    editor.diskSector = sector;
    ShowPhysicalDisk();
    if (bench::StampedSectorNumber(diskEditor.Bytes()) != sector) {
      state.SkipWithError("a sector read failed or gave another sector");
      break;
    }
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  editor.presentationSpace = NULLHANDLE;
  VioDestroyPS(space);
}

}  // namespace

BENCHMARK_CAPTURE(BM_PhysicalRead_IOCtl, sequential, Order::Sequential);
BENCHMARK_CAPTURE(BM_PhysicalRead_IOCtl, scattered, Order::Scattered);
BENCHMARK_CAPTURE(BM_PhysicalRead_Program, sequential, Order::Sequential);
BENCHMARK_CAPTURE(BM_PhysicalRead_Program, scattered, Order::Scattered);
// Releasing the handle flushes the image to the disk: the step waits, so it is
// timed by the clock.
BENCHMARK_CAPTURE(BM_ShowPhysicalDisk, sequential, Order::Sequential)->UseRealTime();
BENCHMARK_CAPTURE(BM_ShowPhysicalDisk, scattered, Order::Scattered)->UseRealTime();
