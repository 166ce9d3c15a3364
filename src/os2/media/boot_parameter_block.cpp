/*
 * Copies the parameter block fields of a raw boot sector from their fixed offsets into a struct,
 * without judging them.
 */
#include "os2/media/boot_parameter_block.h"

#include "os2/internal/little_endian.h"

namespace os2::media {

BootParameterBlock DecodeBootParameterBlock(const std::uint8_t* sector) {
  BootParameterBlock block;
  block.bytesPerSector = Le16(sector + 11);
  block.sectorsPerCluster = sector[13];
  block.reservedSectors = Le16(sector + 14);
  block.fats = sector[16];
  block.rootEntries = Le16(sector + 17);
  block.totalSectors16 = Le16(sector + 19);
  block.media = sector[21];
  block.sectorsPerFat16 = Le16(sector + 22);
  block.sectorsPerTrack = Le16(sector + 24);
  block.heads = Le16(sector + 26);
  block.hiddenSectors = Le32(sector + 28);
  block.totalSectors32 = Le32(sector + 32);
  // This and the root cluster are read for any volume; without FAT32 other data lies at these
  // offsets, so the values then mean nothing.
  block.sectorsPerFat32 = Le32(sector + 36);
  block.rootCluster = Le32(sector + 44);
  return block;
}

}  // namespace os2::media
