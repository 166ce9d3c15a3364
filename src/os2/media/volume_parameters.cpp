#include "os2/media/volume_parameters.h"

#include <algorithm>

#include "os2/media/boot_parameter_block.h"
#include "os2/media/file_system_probe.h"
#include "os2/media/media_map.h"

namespace os2::media {

namespace {

USHORT Clip16(std::uint64_t value) { return static_cast<USHORT>(std::min<std::uint64_t>(value, 0xFFFF)); }

// Cylinders the volume spans with this geometry, a partial one counted.
USHORT CylindersOf(std::uint64_t sectors, std::uint32_t heads, std::uint32_t sectorsPerTrack) {
  std::uint64_t perCylinder = std::uint64_t{heads} * sectorsPerTrack;
  return Clip16((sectors + perCylinder - 1) / perCylinder);
}

}  // namespace

APIRET ReadVolumeParameters(const DriveEntry& drive, VolumeParameters& parameters) {
  parameters = VolumeParameters{};
  if (!drive.medium) return ERROR_NOT_READY;
  VolumeSpan span{drive.medium.get(), drive.firstSector * kSectorBytes, drive.sectors * kSectorBytes};
  VolumeProbe probe;
  if (APIRET result = ProbeVolume(span, probe); result != NO_ERROR) return result;
  if (probe.kind == FileSystemKind::None) return ERROR_NOT_DOS_DISK;

  BIOSPARAMETERBLOCK& bpb = parameters.bpb;
  const std::uint8_t* boot = probe.bootSector.data();
  bpb.bDeviceType = drive.diskette ? drive.diskette->deviceType : DEVTYPE_FIXED;
  bpb.fsDeviceAttr = drive.diskette ? DEVATTR_CHANGELINE : DEVATTR_NONREMOVABLE;
  std::uint64_t volumeSectors = 0;
  std::uint32_t bytesPerSector = kSectorBytes;
  if (probe.fat) {
    const FatLayout& fat = *probe.fat;
    bytesPerSector = fat.bytesPerSector;
    bpb.usBytesPerSector = static_cast<USHORT>(fat.bytesPerSector);
    bpb.bSectorsPerCluster = static_cast<BYTE>(fat.sectorsPerCluster);
    bpb.usReservedSectors = static_cast<USHORT>(fat.reservedSectors);
    bpb.cFATs = static_cast<BYTE>(fat.fats);
    bpb.cRootEntries = static_cast<USHORT>(fat.rootEntries);
    const BootParameterBlock block = DecodeBootParameterBlock(boot);
    bpb.cSectors = block.totalSectors16;
    bpb.bMedia = block.media;
    bpb.usSectorsPerFAT = block.sectorsPerFat16;
    bpb.usSectorsPerTrack = block.sectorsPerTrack;
    bpb.cHeads = block.heads;
    bpb.cLargeSectors = block.totalSectors32;
    bpb.cHiddenSectors = static_cast<ULONG>(drive.absoluteFirstSector.value_or(block.hiddenSectors));
    volumeSectors = fat.totalSectors;
  } else {
    // Not FAT, but a file system we know: a block for the partition, with the
    // disk's geometry, so that its sectors can be read as a FAT volume's.
    std::uint32_t sectorsPerCluster = 1;
    if (probe.kind == FileSystemKind::Ntfs) {
      const BootParameterBlock block = DecodeBootParameterBlock(boot);
      std::uint32_t ntfsBytes = block.bytesPerSector;
      if (ntfsBytes >= 256 && ntfsBytes <= 4096 && (ntfsBytes & (ntfsBytes - 1)) == 0) bytesPerSector = ntfsBytes;
      if (block.sectorsPerCluster != 0 && block.sectorsPerCluster <= 128) sectorsPerCluster = block.sectorsPerCluster;
    }
    volumeSectors = span.bytes / bytesPerSector;
    bpb.usBytesPerSector = static_cast<USHORT>(bytesPerSector);
    bpb.bSectorsPerCluster = static_cast<BYTE>(sectorsPerCluster);
    bpb.bMedia = drive.diskette ? 0xF0 : 0xF8;
    if (volumeSectors <= 0xFFFF) {
      bpb.cSectors = static_cast<USHORT>(volumeSectors);
    } else {
      bpb.cLargeSectors = static_cast<ULONG>(std::min<std::uint64_t>(volumeSectors, 0xFFFFFFFF));
    }
    bpb.cHiddenSectors = static_cast<ULONG>(drive.absoluteFirstSector.value_or(0));
  }
  // A boot sector that stores no heads or no sectors per track (damaged, or
  // never filled in) gets the geometry of its disk or medium instead: the
  // volume's other figures stay usable, and no division sees a zero.
  // So does one whose heads x sectors per track break the geometry rule.
  if (bpb.usSectorsPerTrack == 0 || bpb.cHeads == 0 || std::uint32_t{bpb.usSectorsPerTrack} * bpb.cHeads > 65535) {
    bpb.usSectorsPerTrack = Clip16(std::max<std::uint32_t>(drive.geometry.sectorsPerTrack, 1));
    bpb.cHeads = Clip16(std::max<std::uint32_t>(drive.geometry.heads, 1));
  }
  bpb.cCylinders = CylindersOf(volumeSectors, bpb.cHeads, bpb.usSectorsPerTrack);
  parameters.geometry = Geometry{bpb.cCylinders, bpb.cHeads, bpb.usSectorsPerTrack};
  parameters.originBytes = std::uint64_t{bpb.cHiddenSectors} * bytesPerSector;
  return NO_ERROR;
}

}  // namespace os2::media
