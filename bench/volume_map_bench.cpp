// The volume map of the largest FAT16 that is held (65524 clusters, a 128 KiB
// FAT): the cells of an 80 x 32 grid classified from the copy and written one
// VIO call each, and the loading of that volume's FAT through its drive
// (track packets, one sector a request) beside a plain read of the same bytes
// from the image file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench_media.h"
#include "core/editor_state.h"
#include "fat/fat_copy.h"
#include "fat/volume_map_cells.h"
#include "os2.h"
#include "program_window.h"

namespace {

namespace fs = std::filesystem;

constexpr ULONG kClusters = 65524;
constexpr unsigned kRows = 32;
constexpr unsigned kColumns = 80;
constexpr char kDrive = 'M';
// One sector a cluster, one reserved sector, two FATs of 256 sectors, 512
// root entries (32 sectors): 65524 clusters need 1 + 512 + 32 + 65524 sectors.
constexpr unsigned kFatSectors = 256;
constexpr unsigned kRootSectors = 32;
constexpr unsigned kFirstFat = 1;
constexpr unsigned kVolumeSectors = 1 + 2 * kFatSectors + kRootSectors + kClusters;

void PutLe16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

// The FAT: files of 1 to 64 clusters, about two thirds of the volume in use,
// a few bad clusters, the rest free; the same on every run.
std::vector<unsigned char> MadeFat() {
  std::vector<unsigned char> fat(kFatSectors * 512, 0);
  PutLe16(&fat[0], 0xFFF8);
  PutLe16(&fat[2], 0xFFFF);
  std::mt19937 random(65524);
  ULONG c = 2;
  while (c < kClusters + 2) {
    const ULONG length = 1 + random() % 64;
    const unsigned choice = random() % 12;
    for (ULONG i = 0; i < length && c < kClusters + 2; ++i, ++c) {
      if (choice < 8) PutLe16(&fat[2 * c], i + 1 == length ? 0xFFFF : static_cast<unsigned>(c + 1));
      if (choice == 8 && i == 0) PutLe16(&fat[2 * c], 0xFFF7);
    }
  }
  return fat;
}

class MapVolume {
 public:
  MapVolume() : medium_("kelvor-map-bench") {
    if (medium_.Folder().empty() || !bench::ProgramMenuReady()) return;
    image_ = (medium_.Folder() / "fat16.img").string();
    fat_ = MadeFat();
    if (!WriteImage()) return;
    medium_.Add(std::string("drive ") + kDrive + "=" + image_);
    ready_ = true;
  }
  bool Ready() const { return ready_; }
  const std::string& Image() const { return image_; }
  const std::vector<unsigned char>& Fat() const { return fat_; }

 private:
  bool WriteImage() {
    std::vector<unsigned char> boot(512, 0);
    boot[0] = 0xEB;
    boot[1] = 0x3C;
    boot[2] = 0x90;
    std::memcpy(&boot[3], "KELVORBM", 8);
    PutLe16(&boot[11], 512);
    boot[13] = 1;
    PutLe16(&boot[14], kFirstFat);
    boot[16] = 2;
    PutLe16(&boot[17], kRootSectors * 16);
    PutLe16(&boot[19], 0);
    boot[21] = 0xF8;
    PutLe16(&boot[22], kFatSectors);
    PutLe16(&boot[24], 63);
    PutLe16(&boot[26], 16);
    boot[32] = static_cast<unsigned char>(kVolumeSectors);
    boot[33] = static_cast<unsigned char>(kVolumeSectors >> 8);
    boot[34] = static_cast<unsigned char>(kVolumeSectors >> 16);
    boot[38] = 0x29;
    std::memcpy(&boot[43], "MAPBENCH   ", 11);
    std::memcpy(&boot[54], "FAT16   ", 8);
    boot[510] = 0x55;
    boot[511] = 0xAA;
    std::ofstream out(image_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(boot.data()), 512);
    for (int copy = 0; copy < 2; ++copy) out.write(reinterpret_cast<const char*>(fat_.data()), fat_.size());
    out.close();
    std::error_code error;
    fs::resize_file(image_, std::uintmax_t{kVolumeSectors} * 512, error);
    return static_cast<bool>(out) && !error;
  }

  bench::AddedMedium medium_;
  std::string image_;
  std::vector<unsigned char> fat_;
  bool ready_ = false;
};

MapVolume& Volume() {
  static MapVolume volume;
  return volume;
}

// A presentation space of the grid's size for the cell writes.
HVPS GridSpace() {
  static HVPS space = NULLHANDLE;
  if (space == NULLHANDLE && bench::ProgramMenuReady())
    VioCreatePS(&space, kRows, kColumns, FORMAT_4BYTE, 0, NULLHANDLE);
  return space;
}

kelvor::FatVolumeInfo CopyOf(const std::vector<unsigned char>& fat) {
  kelvor::FatVolumeInfo volume;
  volume.allocation.cUnit = kClusters;
  kelvor::MakeFatCopy(volume, static_cast<ULONG>(fat.size()));
  std::memcpy(volume.copy.data(), fat.data(), fat.size());
  return volume;
}

void DrawTheMapOf65524Clusters(benchmark::State& state) {
  const kelvor::FatVolumeInfo volume = CopyOf(MadeFat());
  const HVPS space = GridSpace();
  if (space == NULLHANDLE) {
    state.SkipWithError("no presentation space");
    return;
  }
  for (auto _ : state) {
    const std::vector<kelvor::MapCellKind> cells = kelvor::ClassifyVolumeMap(volume, kRows, kColumns);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == kelvor::MapCellKind::Blank) continue;
      const kelvor::MapCellLook look = kelvor::LookOf(cells[i]);
      BYTE cell[4] = {look.character, look.attribute, 0, 0};
      VioWrtNCell(cell, 1, static_cast<USHORT>(i % kRows), static_cast<USHORT>(i / kRows), space);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kColumns);
}
BENCHMARK(DrawTheMapOf65524Clusters)->Unit(benchmark::kMicrosecond);

// LoadFatCopy of drive M, as Map > Drive M and Edit > Volume > Drive M run it.
void LoadTheFatOf65524Clusters(benchmark::State& state) {
  if (!Volume().Ready()) {
    state.SkipWithError("the map volume cannot be made");
    return;
  }
  kelvor::editor.driveSpec[0] = kDrive;
  kelvor::editor.driveSpec[1] = ':';
  kelvor::editor.fileSystemTable[kDrive - 'A'] = 'F';
  kelvor::editor.mode = kelvor::EditorMode::Volume;  // no map after the load
  kelvor::editor.nonDosMode = 0;
  for (auto _ : state) {
    kelvor::ReleaseFatCopy(kelvor::editor.fatVolume);
    kelvor::LoadFatCopy();
    if (!kelvor::editor.fatVolume.loaded || kelvor::editor.fatVolume.copy != Volume().Fat()) {
      state.SkipWithError("the FAT copy differs from the volume's FAT");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFatSectors * 512);
}
BENCHMARK(LoadTheFatOf65524Clusters)->Unit(benchmark::kMicrosecond);

// The same 128 KiB read from the image file with the C++ library, for scale.
void PlainReadOfTheSameBytes(benchmark::State& state) {
  if (!Volume().Ready()) {
    state.SkipWithError("the map volume cannot be made");
    return;
  }
  std::vector<unsigned char> bytes(kFatSectors * 512);
  for (auto _ : state) {
    std::ifstream in(Volume().Image(), std::ios::binary);
    in.seekg(kFirstFat * 512);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || bytes != Volume().Fat()) {
      state.SkipWithError("the plain read gave other bytes");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFatSectors * 512);
}
BENCHMARK(PlainReadOfTheSameBytes)->Unit(benchmark::kMicrosecond);

// The same bytes read as the load reads them, one 512-byte read a sector, with
// the C++ library straight from the image file.
void PlainReadSectorBySector(benchmark::State& state) {
  if (!Volume().Ready()) {
    state.SkipWithError("the map volume cannot be made");
    return;
  }
  std::vector<unsigned char> bytes(kFatSectors * 512);
  std::ifstream in(Volume().Image(), std::ios::binary);
  for (auto _ : state) {
    for (unsigned s = 0; s < kFatSectors; ++s) {
      in.seekg((kFirstFat + s) * 512);
      in.read(reinterpret_cast<char*>(bytes.data()) + s * 512, 512);
    }
    if (!in || bytes != Volume().Fat()) {
      state.SkipWithError("the plain reads gave other bytes");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFatSectors * 512);
}
BENCHMARK(PlainReadSectorBySector)->Unit(benchmark::kMicrosecond);

}  // namespace
