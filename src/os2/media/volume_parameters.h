// The BIOS parameter block of the medium in a drive (DSK_GETDEVICEPARAMS),
// and the numbering its geometry gives to the volume's sectors.
#pragma once

#include <cstdint>

#include "os2.h"
#include "os2/media/geometry.h"

namespace os2::media {

struct DriveEntry;

struct VolumeParameters {
  BIOSPARAMETERBLOCK bpb{};
  // Heads and sectors per track of the block: they decode the volume's track
  // packets. Sector cHiddenSectors of that numbering is the volume's first.
  Geometry geometry;
  std::uint64_t originBytes = 0;  // cHiddenSectors x bytes per sector
};

// From a FAT boot sector; synthesized from the partition and the disk's
// geometry for other recognised file systems. cHiddenSectors is the volume's
// first sector on its disk when the map knows it (the boot sector's value for
// a volume of its own). Device type and attributes follow the medium.
// Answers ERROR_NOT_DOS_DISK (26) when the volume has no usable block, and
// the read error when its boot sector cannot be read.
APIRET ReadVolumeParameters(const DriveEntry& drive, VolumeParameters& parameters);

}  // namespace os2::media
