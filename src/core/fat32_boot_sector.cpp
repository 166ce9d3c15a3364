/*
 * Decodes the bytes of a boot sector and of an FSInfo sector into plain structs, and converts
 * between cluster numbers and disk-absolute sectors. DecodeFat32BootSector copies the fields and,
 * for a claim, has CheckFields judge them and derive firstDataSector and clusterCount. Both
 * conversions rest on those derived values, so they need a struct that was decoded without a
 * fault.
 */
#include "core/fat32_boot_sector.h"

#include "core/little_endian.h"

namespace kelvor {
namespace {

constexpr std::uint32_t kFsInfoLeadSignature = 0x41615252;
constexpr std::uint32_t kFsInfoStructureSignature = 0x61417272;
constexpr std::uint32_t kFsInfoTrailSignature = 0xAA550000;

// Zero needs its own test: 0 & (0 - 1) is 0 and would pass as a power of two.
bool IsPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The first field that breaks the claim, with the data area and the cluster
// count filled in when none does.
Fat32Field CheckFields(Fat32BootSector& boot) {
  if (!IsPowerOfTwo(boot.bytesPerSector) || boot.bytesPerSector < 128 || boot.bytesPerSector > 4096) {
    return Fat32Field::BytesPerSector;
  }
  // Ruling out 0 here also keeps the division by sectorsPerCluster below defined.
  if (!IsPowerOfTwo(boot.sectorsPerCluster) || boot.sectorsPerCluster > 128) return Fat32Field::SectorsPerCluster;
  if (boot.reservedSectors == 0) return Fat32Field::ReservedSectors;
  if (boot.fats == 0 || boot.fats > 4) return Fat32Field::NumberOfFats;
  if (boot.totalSectors == 0) return Fat32Field::TotalSectors;
  if (boot.sectorsPerFat == 0) return Fat32Field::SectorsPerFat;
  // Worked in 64 bits because up to four FATs of a 32-bit size can pass 32 bits. For example, 32
  // reserved sectors and 2 FATs of 1000 put the data area at sector 2032.
  const std::uint64_t dataSector = boot.reservedSectors + std::uint64_t{boot.fats} * boot.sectorsPerFat;
  if (dataSector >= boot.totalSectors) return Fat32Field::SectorsPerFat;  // the FATs reach past the volume
  // The check above keeps the subtraction from wrapping; leftover sectors that do not fill a
  // cluster are dropped.
  const std::uint64_t clusters = (boot.totalSectors - dataSector) / boot.sectorsPerCluster;
  if (clusters < kFat32MinimumClusters || clusters > kFat32MaximumClusters) return Fat32Field::ClusterCount;
  // Four bytes an entry, entries 0 and 1 included.
  if (std::uint64_t{boot.sectorsPerFat} * boot.bytesPerSector / 4 < clusters + 2) return Fat32Field::SectorsPerFat;
  if (boot.rootCluster < 2 || boot.rootCluster >= clusters + 2) return Fat32Field::RootCluster;
  // Both values are below the 32-bit totalSectors, so the casts lose nothing; a fault returns
  // earlier and leaves them 0.
  boot.firstDataSector = static_cast<std::uint32_t>(dataSector);
  boot.clusterCount = static_cast<std::uint32_t>(clusters);
  return Fat32Field::None;
}

}  // namespace

const char* Fat32FieldName(Fat32Field field) {
  switch (field) {
    case Fat32Field::BytesPerSector: return "bytes per sector";
    case Fat32Field::SectorsPerCluster: return "sectors per cluster";
    case Fat32Field::ReservedSectors: return "reserved sectors";
    case Fat32Field::NumberOfFats: return "number of FATs";
    case Fat32Field::TotalSectors: return "total sectors";
    case Fat32Field::SectorsPerFat: return "sectors per FAT";
    case Fat32Field::ClusterCount: return "cluster count";
    case Fat32Field::RootCluster: return "root directory cluster";
    case Fat32Field::None: break;
  }
  return "";
}

Fat32BootSector DecodeFat32BootSector(const unsigned char* sector, std::size_t length) {
  Fat32BootSector boot;
  if (sector == nullptr || length < kFat32BootBytes) return boot;
  boot.claimed = (sector[0] == 0xEB || sector[0] == 0xE9) && Le16(sector + 17) == 0 && Le16(sector + 22) == 0;
  boot.bytesPerSector = Le16(sector + 11);
  boot.sectorsPerCluster = sector[13];
  boot.reservedSectors = Le16(sector + 14);
  boot.fats = sector[16];
  const std::uint32_t total16 = Le16(sector + 19);
  boot.totalSectors = total16 != 0 ? total16 : Le32(sector + 32);
  boot.sectorsPerFat = Le32(sector + 36);
  boot.extendedFlags = Le16(sector + 40);
  boot.version = Le16(sector + 42);
  boot.rootCluster = Le32(sector + 44);
  boot.fsInfoSector = Le16(sector + 48);
  boot.backupBootSector = Le16(sector + 50);
  // Without a claim the fault stays None, so None alone does not mean FAT32; IsFat32 tests both.
  if (boot.claimed) boot.fault = CheckFields(boot);
  return boot;
}

std::uint32_t Fat32ClusterToSector(const Fat32BootSector& boot, std::uint32_t hidden, std::uint32_t cluster) {
  const std::uint64_t index = cluster >= 2 ? cluster - 2 : 0;
  // With hidden 2048, firstDataSector 2032 and 8 sectors a cluster, cluster 5 starts at 2048 +
  // 2032 + 3 * 8 = 4104.
  const std::uint64_t sector = std::uint64_t{hidden} + boot.firstDataSector + index * boot.sectorsPerCluster;
  return sector > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(sector);
}

std::uint32_t Fat32SectorToCluster(const Fat32BootSector& boot, std::uint32_t hidden, std::uint32_t sector) {
  // Also keeps a sectorsPerCluster of 0 from reaching the division.
  if (!IsFat32(boot)) return 0;
  const std::uint64_t start = std::uint64_t{hidden} + boot.firstDataSector;
  if (sector < start) return 0;
  // Rounds down, so a sector inside a cluster gives that cluster: with hidden 2048,
  // firstDataSector 2032 and 8 sectors a cluster, sector 4111 gives 31 / 8 = 3, which is cluster
  // 5.
  const std::uint64_t index = (sector - start) / boot.sectorsPerCluster;
  return index < boot.clusterCount ? static_cast<std::uint32_t>(index + 2) : 0;
}

FsInfo DecodeFsInfo(const unsigned char* sector, std::size_t length) {
  FsInfo info;
  if (sector == nullptr || length < kFsInfoBytes) return info;
  info.signaturesGood = Le32(sector) == kFsInfoLeadSignature && Le32(sector + 484) == kFsInfoStructureSignature &&
                        Le32(sector + 508) == kFsInfoTrailSignature;
  // The counts are copied even when the signatures are bad, so callers must look at signaturesGood
  // first.
  info.freeClusters = Le32(sector + 488);
  info.nextFree = Le32(sector + 492);
  return info;
}

}  // namespace kelvor
