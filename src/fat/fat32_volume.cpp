/*
 * Reads the boot sector, FSInfo sector and FAT of a FAT32 volume, and answers cluster and sector
 * questions about it from the shared facts in editor.fatVolume. ReadFat32Facts has to run first:
 * it fills fat32 and gives fat32Cache its shape, and the other functions rely on both. FAT sectors
 * are read in ReadFat32FatSectors, which is reached either through the cache for single entries or
 * through Fat32FatRuns for long runs. Failures come back as 0, false or nullopt instead of being
 * reported here.
 */
#include "fat/fat32_volume.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/editor_state.h"
#include "core/fat32_chain.h"
#include "core/fat_volume.h"
#include "core/little_endian.h"
#include "core/option_items.h"
#include "core/sector_size_option.h"
#include "disk/track_layout.h"
#include "disk/volume_sector_transfer.h"
#include "fat/logical_drive.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_table.h"

namespace kelvor {
namespace {

// A failed step of these reads is not reported: the facts stay unread, and
// the sector view reports the drive's errors itself.
void IgnoreStep(APIRET, USHORT) {}

// The track packet is built for this one read and freed on the way out. Failing to get one counts
// as a failed read.
bool ReadSector(HFILE handle, ULONG sector, SectorBuffer& into) {
  const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  TrackLayoutPacket packet = BuildTrackLayout(bpb.usSectorsPerTrack);
  if (packet.bytes == nullptr) return false;
  const APIRET rc = ReadVolumeSector(handle, bpb, sector, into.bytes, packet, IgnoreStep);
  FreeTrackLayout(packet);
  return rc == NO_ERROR;
}

// Sectors [first, first + count) of the FAT in use, through a handle of its
// own for each read.
std::uint32_t ReadFatSectors(std::uint32_t first, std::uint32_t count, unsigned char* into) {
  HFILE handle = NULLHANDLE;
  if (OpenDrive(false, handle) != NO_ERROR) return 0;
  const std::uint32_t got = ReadFat32FatSectors(handle, editor.fatVolume.bpb, editor.fatVolume.fat32.boot, first, count,
                                                into);
  DosClose(handle);
  return got;
}

}  // namespace

// `into` must have room for count x bytesPerSector bytes. A result of 0 covers a range past the
// FAT as well as a failed seek or read.
std::uint32_t ReadFat32FatSectors(HFILE handle, const BIOSPARAMETERBLOCK& bpb, const Fat32BootSector& boot,
                                  std::uint32_t first, std::uint32_t count, unsigned char* into) {
  if (boot.bytesPerSector == 0 || first >= boot.sectorsPerFat) return 0;
  // Cannot wrap, since first < sectorsPerFat was checked above. With 1000 sectors per FAT, first
  // 998 and count 8, the count becomes 2.
  if (count > boot.sectorsPerFat - first) count = boot.sectorsPerFat - first;
  // The active FAT when mirroring is off (one the volume has), else the first.
  const std::uint32_t active = ActiveFat(boot.extendedFlags);
  const std::uint32_t fat = FatMirroringOff(boot.extendedFlags) && active < boot.fats ? active : 0;
  // Summed in 64 bits so that the check below can see an overflow. With the boot sector at 63, 32
  // reserved sectors, the second FAT active, 1000 sectors per FAT and first 5: 63 + 32 + 1000 + 5
  // = 1100.
  const std::uint64_t sector = std::uint64_t{BootSectorOf(bpb)} + boot.reservedSectors +
                               std::uint64_t{fat} * boot.sectorsPerFat + first;
  if (sector > 0xFFFFFFFF) return 0;
  const std::uint64_t bytes = std::uint64_t{count} * boot.bytesPerSector;
  if (bytes > 0xFFFFFFFF) return 0;
  ULONG got = 0;
  if (PositionAtSector(handle, bpb, static_cast<ULONG>(sector)) != NO_ERROR ||
      DosRead(handle, into, static_cast<ULONG>(bytes), &got) != NO_ERROR) {
    got = 0;
  }
  // A sector read only in part is dropped: 1300 bytes of 512-byte sectors count as 2.
  return got / boot.bytesPerSector;
}

void ReadFat32Facts() {
  Fat32Facts& facts = editor.fatVolume.fat32;
  // Cleared before the early returns below, so that no facts or cached sectors of an earlier drive
  // outlive a refused or failed read.
  facts = Fat32Facts{};
  editor.fatVolume.fat32Cache.Clear();
  const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  if (editor.nonDosMode || bpb.usBytesPerSector == 0 || bpb.cHeads == 0 || bpb.usSectorsPerTrack == 0) return;
  if (!DriverIsNamed("FAT32")) return;
  HFILE handle = NULLHANDLE;
  if (OpenDrive(false, handle) != NO_ERROR) return;
  facts.drive = editor.driveSpec[0];
  SectorBuffer sector = {};
  const ULONG carried = PositionedLength(bpb);
  if (ReadSector(handle, BootSectorOf(bpb), sector)) {
    // Decoded before the next ReadSector, which reuses the same buffer for the FSInfo sector.
    facts.boot = DecodeFat32BootSector(sector.bytes, carried);
    facts.read = 1;
    if (IsFat32(facts.boot) && NamesReservedSector(facts.boot.fsInfoSector, facts.boot.reservedSectors) &&
        ReadSector(handle, BootSectorOf(bpb) + facts.boot.fsInfoSector, sector)) {
      facts.fsInfo = DecodeFsInfo(sector.bytes, carried);
      facts.fsInfoRead = 1;
    }
  }
  DosClose(handle);
  // The FAT's sectors are read whole by position: a sector size the
  // parameter block and the boot sector agree on.
  if (IsFat32(facts.boot) && facts.boot.bytesPerSector == bpb.usBytesPerSector) {
    editor.fatVolume.fat32Cache.Reset(facts.boot.bytesPerSector, facts.boot.sectorsPerFat);
  }
}

std::optional<ULONG> Fat32LandmarkSector(USHORT command) {
  const Fat32Facts& facts = editor.fatVolume.fat32;
  // The facts may still be those of another drive, hence the comparison with driveSpec.
  if (editor.mode != EditorMode::Volume || editor.nonDosMode || !facts.read || facts.drive != editor.driveSpec[0] ||
      !IsFat32(facts.boot)) {
    return std::nullopt;
  }
  const std::uint16_t sector = command == IDM_FSINFO_SECTOR        ? facts.boot.fsInfoSector
                               : command == IDM_BACKUP_BOOT_SECTOR ? facts.boot.backupBootSector
                                                                   : 0;
  if (!NamesReservedSector(sector, facts.boot.reservedSectors)) return std::nullopt;
  // The boot sector counts these sectors from itself: sector 6 of a volume starting at 63 is disk
  // sector 69.
  const std::uint64_t absolute = std::uint64_t{BootSectorOf(editor.fatVolume.bpb)} + sector;
  if (absolute > 0xFFFFFFFF) return std::nullopt;
  return static_cast<ULONG>(absolute);
}

void ApplyFat32Landmarks() {
  for (USHORT command : {IDM_FSINFO_SECTOR, IDM_BACKUP_BOOT_SECTOR}) {
    EnableItem(command, Fat32LandmarkSector(command).has_value());
  }
}

std::optional<std::uint32_t> ReadFat32Entry(std::uint32_t cluster) {
  FatSectorCache& cache = editor.fatVolume.fat32Cache;
  if (cache.BytesPerSector() == 0) return std::nullopt;
  return cache.ReadEntry(cluster, ReadFatSectors);
}

bool EditingFat32Volume() {
  return !editor.nonDosMode && HoldsFat32Facts(editor.fatVolume, editor.driveSpec[0]) &&
         editor.fatVolume.fat32Cache.BytesPerSector() != 0 &&
         IsCarriedSectorSize(editor.fatVolume.fat32Cache.BytesPerSector());
}

void ForgetWrittenFat32FatSector(ULONG sector) {
  if (!EditingFat32Volume()) return;
  const Fat32BootSector& boot = editor.fatVolume.fat32.boot;
  const std::uint64_t first = std::uint64_t{BootSectorOf(editor.fatVolume.bpb)} + boot.reservedSectors;
  // The range takes in every FAT copy, not just the one in use; a write to another copy costs no
  // more than reading the FAT again. From first = 95 with 2 FATs of 1000 sectors it covers 95 to
  // 2094.
  if (sector < first || sector >= first + std::uint64_t{boot.fats} * boot.sectorsPerFat) return;
  editor.fatVolume.fat32Cache.Reset(boot.bytesPerSector, boot.sectorsPerFat);
}

ULONG Fat32SectorOf(std::uint32_t cluster) {
  return Fat32ClusterToSector(editor.fatVolume.fat32.boot, BootSectorOf(editor.fatVolume.bpb), cluster);
}

std::uint32_t Fat32ClusterOf(ULONG sector) {
  return Fat32SectorToCluster(editor.fatVolume.fat32.boot, BootSectorOf(editor.fatVolume.bpb), sector);
}

// Entries are 4 bytes, so a run may start and end inside a sector. With 512-byte sectors, first
// 130 and count 200 span bytes 520 to 1319: sectors 1 and 2 are read, and the entries start 8
// bytes into the buffer.
std::uint32_t Fat32FatRuns::operator()(std::uint32_t first, std::uint32_t count, std::uint32_t* into) {
  const std::uint32_t bytesPerSector = boot_.bytesPerSector;
  // Also keeps the divisions below from dividing by zero.
  if (bytesPerSector < 4) return 0;
  const std::uint64_t firstByte = std::uint64_t{first} * 4;
  const std::uint64_t endByte = (std::uint64_t{first} + count) * 4;
  const std::uint64_t firstSector = firstByte / bytesPerSector;
  const std::uint64_t sectors = (endByte + bytesPerSector - 1) / bytesPerSector - firstSector;
  if (firstSector > 0xFFFFFFFF || sectors > 0xFFFFFFFF) return 0;
  // The buffer is a member so that later runs can reuse its memory.
  sectorBytes_.resize(static_cast<std::size_t>(sectors * bytesPerSector));
  const std::uint32_t got = ReadFat32FatSectors(handle_, bpb_, boot_, static_cast<std::uint32_t>(firstSector),
                                                static_cast<std::uint32_t>(sectors), sectorBytes_.data());
  const std::uint64_t readEnd = (firstSector + got) * bytesPerSector;
  // When no sector was read, readEnd is not past firstByte and the subtraction would wrap. If only
  // sector 1 of the run above arrives, readEnd is 1024 and (1024 - 520) / 4 = 126 entries are
  // given. The minimum drops entries after the run that share its last sector.
  const std::uint32_t entries = readEnd <= firstByte ? 0
                                                     : static_cast<std::uint32_t>(
                                                           std::min<std::uint64_t>(count, (readEnd - firstByte) / 4));
  const unsigned char* at = sectorBytes_.data() + (firstByte - firstSector * bytesPerSector);
  // FAT entries are stored little-endian, so a little-endian machine can copy them as they are.
  // All 32 bits are passed on; the top four are not masked here.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(into, at, std::size_t{entries} * 4);
  } else {
    for (std::uint32_t i = 0; i < entries; ++i) into[i] = Le32(at + 4 * i);
  }
  return entries;
}

// A drive that cannot be opened gives 0, the same answer as no predecessor.
std::uint32_t FindPreviousFat32Cluster(std::uint32_t cluster) {
  HFILE handle = NULLHANDLE;
  if (OpenDrive(false, handle) != NO_ERROR) return 0;
  Fat32FatRuns runs(handle, editor.fatVolume.bpb, editor.fatVolume.fat32.boot);
  // std::ref lets the search use this one reader and its buffer instead of a copy. The handle must
  // stay open until the search returns.
  const std::uint32_t previous = FindFat32Predecessor(cluster, editor.fatVolume.fat32.boot.clusterCount,
                                                      std::ref(runs));
  DosClose(handle);
  return previous;
}

bool HasRefusedFat32Claim() {
  const Fat32Facts& facts = editor.fatVolume.fat32;
  return facts.read && facts.boot.claimed && facts.boot.fault != Fat32Field::None;
}

void WarnOfRefusedFat32Claim(HWND owner) {
  if (!HasRefusedFat32Claim()) return;
  char body[kWorkBodyRoom];
  std::snprintf(body, sizeof body,
                "Drive %c: claims FAT32, but its boot sector's %s does not hold up.\n"
                "The drive is shown sector by sector; the FAT commands are off for it.",
                editor.driveSpec[0], Fat32FieldName(editor.fatVolume.fat32.boot.fault));
  // Declared before the title and body are set, and in scope until ShowWarning has returned.
  ComposedMessage hold;
  SetMessageTitle("KELVOR\nFAT32");
  SetMessageBody(body);
  ShowWarning(owner, kComposedMessage);
}

}  // namespace kelvor
