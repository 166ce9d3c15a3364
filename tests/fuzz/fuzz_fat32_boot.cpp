// The FAT32 boot sector and FSInfo decoders, program and layer side: the
// input's first 512 bytes are the boot sector, the next 512 its FSInfo
// sector. A boot sector judged FAT32 keeps its FATs and its root directory
// cluster inside the volume, on both sides alike.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/fat32_boot_sector.h"
#include "os2/media/file_system_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t bootLength = size < 512 ? size : 512;
  const kelvor::Fat32BootSector boot = kelvor::DecodeFat32BootSector(data, bootLength);
  if (kelvor::IsFat32(boot)) {
    const std::uint64_t fatsEnd = boot.reservedSectors + std::uint64_t{boot.fats} * boot.sectorsPerFat;
    if (fatsEnd != boot.firstDataSector || fatsEnd >= boot.totalSectors) __builtin_trap();
    if (boot.clusterCount < kelvor::kFat32MinimumClusters) __builtin_trap();
    if (boot.rootCluster < 2 || boot.rootCluster - 2 >= boot.clusterCount) __builtin_trap();
    if (std::uint64_t{boot.sectorsPerFat} * boot.bytesPerSector / 4 < std::uint64_t{boot.clusterCount} + 2) {
      __builtin_trap();
    }
  }
  (void)kelvor::Fat32FieldName(boot.fault);
  if (size > 512) (void)kelvor::DecodeFsInfo(data + 512, size - 512);

  std::uint8_t sector[512] = {};
  std::memcpy(sector, data, bootLength);
  const std::optional<os2::media::FatLayout> layout = os2::media::ParseFatBootSector(sector);
  (void)os2::media::ClaimsFat32(sector);
  // The two sides agree on what is FAT32 (given the bytes both read).
  if (bootLength >= kelvor::kFat32BootBytes) {
    const kelvor::Fat32BootSector whole = kelvor::DecodeFat32BootSector(sector, sizeof sector);
    const bool layerFat32 = layout && layout->bits == 32;
    if (layerFat32 && !kelvor::IsFat32(whole)) __builtin_trap();
    if (kelvor::IsFat32(whole) && layerFat32 && layout->clusterCount != whole.clusterCount) __builtin_trap();
  }
  return 0;
}
