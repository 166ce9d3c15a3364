// The FAT operations over any parameter block and FAT copy: the first 31
// bytes of the input are a boot sector's parameter block (from offset 11 of
// the sector), the next four the cluster count, the rest the first FAT.
// Every entry is read, chains are walked back, and the landmarks and the
// cluster-sector arithmetic are taken: first over a copy of exactly the bytes
// given, whatever size the parameter block asks for, then over the copy the
// block describes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/fat_volume.h"
#include "core/little_endian.h"

namespace {

using kelvor::Le16;
using kelvor::Le32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 35;
  if (size < kHeader) return 0;
  kelvor::FatVolumeInfo volume;
  BIOSPARAMETERBLOCK& bpb = volume.bpb;
  bpb.usBytesPerSector = Le16(data + 0);
  bpb.bSectorsPerCluster = data[2];
  bpb.usReservedSectors = Le16(data + 3);
  bpb.cFATs = data[5];
  bpb.cRootEntries = Le16(data + 6);
  bpb.cSectors = Le16(data + 8);
  bpb.bMedia = data[10];
  bpb.usSectorsPerFAT = Le16(data + 11);
  bpb.usSectorsPerTrack = Le16(data + 13);
  bpb.cHeads = Le16(data + 15);
  bpb.cHiddenSectors = Le32(data + 17);
  bpb.cLargeSectors = Le32(data + 21);
  volume.allocation.cUnit = Le32(data + 31) & 0x1FFFF;  // cluster numbers are 16 bits
  volume.allocation.cSectorUnit = bpb.bSectorsPerCluster;
  const ULONG anySector = Le32(data + 27);  // the serial number's bytes
  data += kHeader;
  size -= kHeader;

  // A copy shorter or longer than its parameter block says, with any fields:
  // no cluster number reads outside it, and no sector arithmetic overflows.
  {
    kelvor::FatVolumeInfo given = volume;
    if (!kelvor::MakeFatCopy(given, static_cast<ULONG>(size))) return 0;
    if (size != 0) std::memcpy(given.copy.data(), data, size);
    const bool fat16 = kelvor::IsFat16(given);
    for (ULONG cluster = 0; cluster <= 0xFFFF; ++cluster) {
      const USHORT entry = kelvor::ReadFatEntry(given, static_cast<USHORT>(cluster));
      if (!fat16 && entry > 0xFFF) __builtin_trap();
      (void)kelvor::ClusterToSector(bpb, static_cast<USHORT>(cluster));
    }
    const USHORT wanted = static_cast<USHORT>(size >= 2 ? data[0] | data[1] << 8 : 0xFFFF);
    (void)kelvor::FindPreviousCluster(given, wanted);
    for (ULONG sector : {ULONG{0}, bpb.cHiddenSectors, anySector, 0xFFFFFFFFu}) {
      (void)kelvor::SectorToCluster(bpb, sector);
    }
  }

  (void)kelvor::VolumeSizeOf(bpb);
  if (!kelvor::FatFieldsUsable(bpb)) {
    // Without usable fields no copy is made, and every entry reads as an end.
    if (kelvor::ReadFatEntry(volume, 2) != 0xFFF && kelvor::ReadFatEntry(volume, 2) != 0xFFFF) __builtin_trap();
    return 0;
  }
  const ULONG copySize = kelvor::FatCopySize(bpb);
  if (copySize == 0 || copySize > kelvor::kFatCopyLimit) return 0;
  if (!kelvor::MakeFatCopy(volume, copySize)) return 0;
  std::memcpy(volume.copy.data(), data, size < copySize ? size : copySize);
  const bool fat16 = kelvor::IsFat16(volume);

  const ULONG clusters = volume.allocation.cUnit + 2 > 0xFFFF ? 0xFFFF : volume.allocation.cUnit + 2;
  // Every entry of the bytes given (the rest of the copy is zeros), and a few
  // past the copy's end, which read as ends.
  const ULONG given = size < copySize ? static_cast<ULONG>(size) : copySize;
  const ULONG held = (fat16 ? given / 2 : given * 2 / 3) + 4;
  for (ULONG cluster = copySize * 2 / 3; cluster < copySize * 2 / 3 + 4 && cluster < 0x10000; ++cluster) {
    const USHORT entry = kelvor::ReadFatEntry(volume, static_cast<USHORT>(cluster));
    if (!fat16 && entry > 0xFFF) __builtin_trap();
  }
  for (ULONG cluster = 0; cluster < clusters && cluster < held; ++cluster) {
    const USHORT entry = kelvor::ReadFatEntry(volume, static_cast<USHORT>(cluster));
    if (!fat16 && entry > 0xFFF) __builtin_trap();
    (void)kelvor::IsEndOfChain(entry, fat16);
  }
  // The chain walked back from a cluster the input names.
  const USHORT wanted = static_cast<USHORT>(size >= 2 ? Le16(data) : 2);
  const USHORT previous = kelvor::FindPreviousCluster(volume, wanted);
  if (previous != 0 && kelvor::ReadFatEntry(volume, previous) != wanted) __builtin_trap();
  (void)kelvor::BootSectorOf(bpb);
  (void)kelvor::FirstFatSector(bpb);
  (void)kelvor::SecondFatSector(bpb);
  (void)kelvor::RootDirectorySector(bpb);
  (void)kelvor::RootDirectorySectors(bpb);
  const ULONG firstData = kelvor::FirstDataSector(bpb);
  for (USHORT cluster : {USHORT{2}, USHORT{3}, static_cast<USHORT>(clusters - 1), USHORT{0xFFFF}}) {
    if (cluster < 2) continue;
    const ULONG sector = kelvor::ClusterToSector(bpb, cluster);
    // A cluster's first sector lies in that cluster, unless held at the limit.
    if (sector != 0xFFFFFFFFu && sector >= firstData && kelvor::SectorToCluster(bpb, sector) != cluster)
      __builtin_trap();
  }
  (void)kelvor::SectorToCluster(bpb, 0);
  (void)kelvor::SectorToCluster(bpb, 0xFFFFFFFFu);
  kelvor::ReleaseFatCopy(volume);
  return 0;
}
