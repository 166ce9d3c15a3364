// One-sector reads from drive D: opened for direct access, through category 8
// (DSK_READTRACK with a track-layout packet in the volume's own geometry, as
// its boot sector gives it), sequentially and at scattered sector numbers.
// The handle stays open for the whole benchmark; the image lies in the page
// cache after the first pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.h"
#include "bench_media.h"
#include "os2.h"
#include "track_packet.h"

namespace {

enum class Order { Sequential, Scattered };

constexpr std::size_t kScatteredCount = 4096;

// The volume's sectors in the order read. Sector 0 (the boot sector) carries
// no stamp to check, so it is left out.
std::vector<std::uint32_t> SectorOrder(Order order) {
  std::vector<std::uint32_t> numbers;
  if (order == Order::Scattered) {
    for (std::uint32_t sector : bench::ScatteredSectors(bench::kVolumeSectors - 1, kScatteredCount)) {
      numbers.push_back(sector + 1);
    }
    return numbers;
  }
  for (std::uint32_t sector = 1; sector < bench::kVolumeSectors; ++sector) numbers.push_back(sector);
  return numbers;
}

class DasdHandle {
 public:
  DasdHandle() {
    const char name[3] = {bench::kVolumeDrive, ':', 0};
    ULONG action = 0;
    ready_ = DosOpen(name, &handle_, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                     OPEN_FLAGS_DASD | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr) == NO_ERROR;
  }
  ~DasdHandle() {
    if (ready_) DosClose(handle_);
  }
  bool Ready() const { return ready_; }
  HFILE Handle() const { return handle_; }

 private:
  HFILE handle_ = NULLHANDLE;
  bool ready_ = false;
};

// The volume's geometry as the drive reports it must be the one the packet
// is built for.
bool GeometryAsBuilt(HFILE handle) {
  BYTE command = BUILD_BPB_FROM_MEDIUM;
  ULONG parameterLength = sizeof command;
  BIOSPARAMETERBLOCK bpb = {};
  ULONG dataLength = sizeof bpb;
  if (DosDevIOCtl(handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, sizeof command, &parameterLength, &bpb,
                  sizeof bpb, &dataLength) != NO_ERROR) {
    return false;
  }
  return bpb.usSectorsPerTrack == bench::kDiskSectorsPerTrack && bpb.cHeads == bench::kDiskHeads &&
         bpb.cHiddenSectors == 0 && bpb.usBytesPerSector == bench::kSectorBytes;
}

void BM_DasdRead_IOCtl(benchmark::State& state, Order order) {
  if (!bench::BenchMediaReady()) {
    state.SkipWithError("the bench media cannot be made");
    return;
  }
  DasdHandle volume;
  if (!volume.Ready()) {
    state.SkipWithError("drive D: cannot be opened for direct access");
    return;
  }
  if (!GeometryAsBuilt(volume.Handle())) {
    state.SkipWithError("drive D: reports another geometry");
    return;
  }
  const std::vector<std::uint32_t> sectors = SectorOrder(order);
  bench::OneSectorPacket packet;
  unsigned char data[1025];
  std::size_t next = 0;
  const bench::AllocationWindow allocations;
  for (auto _ : state) {
    const std::uint32_t sector = sectors[next];
    next = next + 1 == sectors.size() ? 0 : next + 1;
    packet.Aim(sector);
    ULONG parameterLength = packet.Length();
    ULONG dataLength = sizeof data;
    const APIRET rc = DosDevIOCtl(volume.Handle(), IOCTL_DISK, DSK_READTRACK, packet.Bytes(), packet.Length(),
                                  &parameterLength, data, sizeof data, &dataLength);
    if (rc != NO_ERROR || bench::StampedSectorNumber(data) != sector) {
      state.SkipWithError("a sector read failed or gave another sector");
      break;
    }
  }
  bench::ReportAllocations(state, allocations.Figures());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kSectorBytes);
}

}  // namespace

BENCHMARK_CAPTURE(BM_DasdRead_IOCtl, sequential, Order::Sequential);
BENCHMARK_CAPTURE(BM_DasdRead_IOCtl, scattered, Order::Scattered);
