// The file-system probe of a volume: its boot sector's parameter block, the
// signatures of the file systems, the label and the allocation.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "memory_medium.h"
#include "os2/media/file_system_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t sector[512] = {};
  std::memcpy(sector, data, size < sizeof sector ? size : sizeof sector);
  (void)os2::media::ParseFatBootSector(sector);
  (void)os2::media::LooksLikeVolumeBootSector(sector);

  MemoryMedium medium(data, size);
  if (medium.get() == nullptr) return 0;
  os2::media::VolumeSpan volume{medium.get(), 0, medium.get()->Bytes()};
  os2::media::VolumeProbe probe;
  if (os2::media::ProbeVolume(volume, probe) != 0) return 0;
  (void)os2::media::FileSystemDriverName(probe.kind);
  (void)os2::media::ReadVolumeLabel(volume, probe);
  os2::media::Allocation allocation;
  (void)os2::media::ReadAllocation(volume, probe, allocation);
  return 0;
}
