/*
 * Tells which file system a volume holds from signatures at known places, then reads its label,
 * size and free space. ProbeVolume comes first: it keeps the boot sector and, for FAT, the parsed
 * layout in a VolumeProbe, which ReadVolumeLabel and ReadAllocation take as given. For FAT these
 * two follow the layout to the root directory and the first FAT; for the others they go by the
 * kind to fields of the superblock or boot sector. Reads of the medium pass through
 * VolumeSpan::Read, which keeps them inside the volume, and no state is held between calls.
 */
#include "os2/media/file_system_probe.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "os2/internal/little_endian.h"
#include "os2/media/boot_parameter_block.h"
#include "os2/media/fat_directory_entry.h"
#include "os2/media/fat_entry.h"
#include "os2/media/medium.h"

namespace os2::media {

namespace {

bool IsPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// A failed read counts as no match, so a volume too short to hold the signature is simply not that
// file system. The text may have at most 16 characters.
bool HasBytes(const VolumeSpan& volume, std::uint64_t offset, const char* text) {
  std::size_t length = std::strlen(text);
  std::uint8_t bytes[16];
  if (length > sizeof bytes || volume.Read(offset, bytes, length) != NO_ERROR) return false;
  return std::memcmp(bytes, text, length) == 0;
}

constexpr std::uint32_t kHpfsSuperblockMagic = 0xF995E849;
constexpr std::uint32_t kHpfsSuperblockMagic2 = 0xFA53E9C5;
constexpr std::uint64_t kExtSuperblock = 1024;

bool IsHpfs(const VolumeSpan& volume) {
  std::uint8_t superblock[8];
  if (volume.Read(16 * 512, superblock, sizeof superblock) != NO_ERROR) return false;
  return Le32(superblock) == kHpfsSuperblockMagic && Le32(superblock + 4) == kHpfsSuperblockMagic2;
}

// The ext4 features are tested before the journal, because an ext4 volume usually has a journal
// too and would otherwise be named ext3.
FileSystemKind ExtKind(const VolumeSpan& volume) {
  std::uint8_t superblock[1024];
  if (volume.Read(kExtSuperblock, superblock, sizeof superblock) != NO_ERROR) return FileSystemKind::None;
  if (Le16(superblock + 56) != 0xEF53) return FileSystemKind::None;
  std::uint32_t compatible = Le32(superblock + 92);
  std::uint32_t incompatible = Le32(superblock + 96);
  std::uint32_t readOnlyCompatible = Le32(superblock + 100);
  // Extents, 64-bit, flexible groups, huge files, group checksums: ext4.
  if ((incompatible & (0x40 | 0x80 | 0x200)) != 0 || (readOnlyCompatible & (0x8 | 0x10)) != 0) {
    return FileSystemKind::Ext4;
  }
  if ((compatible & 0x4) != 0) return FileSystemKind::Ext3;  // a journal
  return FileSystemKind::Ext2;
}

// Cuts at the first NUL, then drops trailing blanks, so a field of blanks comes back empty and
// callers treat it as no label.
std::string TrimmedLabel(const std::uint8_t* bytes, std::size_t length) {
  std::string text(reinterpret_cast<const char*>(bytes), length);
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // FAT stores a leading 0xE5 as 0x05, since 0xE5 in that place marks a deleted entry; this
  // restores the real character.
  if (!text.empty() && static_cast<unsigned char>(text[0]) == 0x05) text[0] = static_cast<char>(0xE5);
  return text;
}

}  // namespace

APIRET VolumeSpan::Read(std::uint64_t offset, void* buffer, std::size_t length) const {
  // The offset is tested first so that bytes - offset cannot wrap, and no sum is formed that could
  // overflow. With 1000 bytes, offset 900 and length 200, 200 > 100 and the read is refused whole.
  if (medium == nullptr || offset > bytes || length > bytes - offset) return ERROR_SECTOR_NOT_FOUND;
  return medium->Read(firstByte + offset, buffer, length);
}

const char* FileSystemDriverName(FileSystemKind kind) {
  switch (kind) {
    case FileSystemKind::Fat12:
    case FileSystemKind::Fat16:
      return "FAT";
    case FileSystemKind::Fat32: return "FAT32";
    case FileSystemKind::Hpfs: return "HPFS";
    case FileSystemKind::Ntfs: return "NTFS";
    case FileSystemKind::ExFat: return "EXFAT";
    case FileSystemKind::Ext2: return "EXT2";
    case FileSystemKind::Ext3: return "EXT3";
    case FileSystemKind::Ext4: return "EXT4";
    case FileSystemKind::Btrfs: return "BTRFS";
    case FileSystemKind::Xfs: return "XFS";
    case FileSystemKind::Jfs: return "JFS";
    case FileSystemKind::Iso9660: return "CDFS";
    case FileSystemKind::None: break;
  }
  return "UNKNOWN";
}

bool IsFat(FileSystemKind kind) {
  return kind == FileSystemKind::Fat12 || kind == FileSystemKind::Fat16 || kind == FileSystemKind::Fat32;
}

namespace {

constexpr std::uint32_t kFat32MinimumClusters = 65525;
// The highest cluster number is the count plus 1, here 0x0FFFFFF6, which stays just below the
// bad-cluster mark 0x0FFFFFF7.
constexpr std::uint32_t kFat32MaximumClusters = 0x0FFFFFF5;  // 28-bit entries

// The layout as the parameter block gives it, with FAT32 told apart by its
// 16-bit sectors per FAT of 0 only.
std::optional<FatLayout> ParseFatLayout(const std::uint8_t* sector) {
  if (sector[0] != 0xEB && sector[0] != 0xE9) return std::nullopt;
  const BootParameterBlock block = DecodeBootParameterBlock(sector);
  FatLayout layout;
  layout.bytesPerSector = block.bytesPerSector;
  layout.sectorsPerCluster = block.sectorsPerCluster;
  layout.reservedSectors = block.reservedSectors;
  layout.fats = block.fats;
  layout.rootEntries = block.rootEntries;
  std::uint32_t total16 = block.totalSectors16;
  std::uint32_t sectorsPerFat16 = block.sectorsPerFat16;
  std::uint32_t total32 = block.totalSectors32;
  if (!IsPowerOfTwo(layout.bytesPerSector) || layout.bytesPerSector < 128 || layout.bytesPerSector > 4096) {
    return std::nullopt;
  }
  if (!IsPowerOfTwo(layout.sectorsPerCluster) || layout.sectorsPerCluster > 128) return std::nullopt;
  if (layout.reservedSectors == 0 || layout.fats == 0 || layout.fats > 4) return std::nullopt;
  // The 32-bit total counts only when the 16-bit one is 0.
  layout.totalSectors = total16 != 0 ? total16 : total32;
  bool fat32 = sectorsPerFat16 == 0;
  layout.sectorsPerFat = fat32 ? block.sectorsPerFat32 : sectorsPerFat16;
  if (layout.totalSectors == 0 || layout.sectorsPerFat == 0) return std::nullopt;
  // FAT32 keeps its root directory in a cluster chain and the other two in a fixed area, so the
  // number of root entries must agree with the kind.
  if (fat32 && layout.rootEntries != 0) return std::nullopt;
  if (!fat32 && layout.rootEntries == 0) return std::nullopt;
  // Rounded up to whole sectors: 224 entries are 7168 bytes, 14 sectors of 512. With the 0 entries
  // of FAT32 the result is 0.
  layout.rootDirectorySectors =
      (layout.rootEntries * 32 + layout.bytesPerSector - 1) / layout.bytesPerSector;
  // Summed in 64 bits, as four FATs of a 32-bit size can exceed 32. Once the data area is known to
  // start below the 32-bit total, the casts below lose nothing.
  std::uint64_t rootSector = layout.reservedSectors + std::uint64_t{layout.fats} * layout.sectorsPerFat;
  std::uint64_t dataSector = rootSector + layout.rootDirectorySectors;
  if (dataSector >= layout.totalSectors) return std::nullopt;
  layout.rootDirectorySector = static_cast<std::uint32_t>(rootSector);
  layout.firstDataSector = static_cast<std::uint32_t>(dataSector);
  // A partial cluster at the end is dropped. A 1.44 MB diskette with 1 reserved sector, 2 FATs of
  // 9 and 14 root sectors has its data at sector 33, so 2880 - 33 leaves 2847 clusters, which
  // makes it FAT12.
  layout.clusterCount = (layout.totalSectors - layout.firstDataSector) / layout.sectorsPerCluster;
  if (layout.clusterCount == 0) return std::nullopt;
  if (fat32) {
    layout.bits = 32;
    layout.rootCluster = block.rootCluster;
  } else {
    layout.bits = layout.clusterCount < 4085 ? 12 : 16;
  }
  return layout;
}

// A FAT32 layout whose cluster count is a FAT32 one, whose FAT has an entry
// for every cluster and whose root directory starts at one of them.
bool HoldsUpAsFat32(const FatLayout& layout) {
  if (layout.clusterCount < kFat32MinimumClusters || layout.clusterCount > kFat32MaximumClusters) return false;
  // Entries 0 and 1 stand for no cluster, hence the 2 added. For 65525 clusters the FAT needs
  // 65527 entries: 512 sectors of 512 bytes hold 65536 and pass, 511 hold 65408 and fail.
  if (std::uint64_t{layout.sectorsPerFat} * layout.bytesPerSector / 4 < std::uint64_t{layout.clusterCount} + 2) {
    return false;
  }
  return layout.rootCluster >= 2 && layout.rootCluster < std::uint64_t{layout.clusterCount} + 2;
}

}  // namespace

std::optional<FatLayout> ParseFatBootSector(const std::uint8_t* sector) {
  std::optional<FatLayout> layout = ParseFatLayout(sector);
  if (layout && layout->bits == 32 && !HoldsUpAsFat32(*layout)) return std::nullopt;
  return layout;
}

bool ClaimsFat32(const std::uint8_t* sector) {
  const BootParameterBlock block = DecodeBootParameterBlock(sector);
  return (sector[0] == 0xEB || sector[0] == 0xE9) && block.rootEntries == 0 && block.sectorsPerFat16 == 0;
}

// Uses the parse without the FAT32 checks, so a FAT32 block with an implausible cluster count
// still counts as a volume's boot sector and not as a partition table.
bool LooksLikeVolumeBootSector(const std::uint8_t* sector) {
  if (ParseFatLayout(sector)) return true;
  return std::memcmp(sector + 3, "NTFS    ", 8) == 0 || std::memcmp(sector + 3, "EXFAT   ", 8) == 0 ||
         std::memcmp(sector + 0x36, "HPFS    ", 8) == 0;
}

// The first match wins, so the order of the tests matters: the HPFS, NTFS and exFAT marks go
// before the FAT parse, which looks only at the parameter block. Signatures that cannot be read
// count as absent, and a volume that matches nothing gives NO_ERROR with kind None.
APIRET ProbeVolume(const VolumeSpan& volume, VolumeProbe& probe) {
  probe = VolumeProbe{};
  APIRET result = volume.Read(0, probe.bootSector.data(), probe.bootSector.size());
  if (result != NO_ERROR) return result;
  const std::uint8_t* boot = probe.bootSector.data();
  if (IsHpfs(volume)) {
    probe.kind = FileSystemKind::Hpfs;
  } else if (std::memcmp(boot + 3, "NTFS    ", 8) == 0) {
    probe.kind = FileSystemKind::Ntfs;
  } else if (std::memcmp(boot + 3, "EXFAT   ", 8) == 0) {
    probe.kind = FileSystemKind::ExFat;
  } else if ((probe.fat = ParseFatBootSector(boot))) {
    // The condition above has stored the layout in the probe; when the parse fails it stays empty,
    // so the kinds tested further down carry no layout.
    probe.kind = probe.fat->bits == 12   ? FileSystemKind::Fat12
                 : probe.fat->bits == 16 ? FileSystemKind::Fat16
                                         : FileSystemKind::Fat32;
  } else if (FileSystemKind ext = ExtKind(volume); ext != FileSystemKind::None) {
    probe.kind = ext;
  } else if (HasBytes(volume, 65536 + 64, "_BHRfS_M")) {
    // The btrfs superblock lies at 64 KiB and its magic 64 bytes into it.
    probe.kind = FileSystemKind::Btrfs;
  } else if (std::memcmp(boot, "XFSB", 4) == 0) {
    probe.kind = FileSystemKind::Xfs;
  } else if (HasBytes(volume, 32768, "JFS1")) {
    probe.kind = FileSystemKind::Jfs;
  } else if (HasBytes(volume, 32769, "CD001")) {
    // The first ISO 9660 descriptor is in sector 16 of 2048 bytes, at 32768; a type byte precedes
    // the identifier, which gives 32769.
    probe.kind = FileSystemKind::Iso9660;
  } else if (ClaimsFat32(boot)) {
    // FAT32 by its claim, with a layout that does not hold up: it is named
    // FAT32 and read as a volume of sectors, for the program to judge.
    probe.kind = FileSystemKind::Fat32;
  }
  return NO_ERROR;
}

namespace {

// Finds the label entry among directory entries; false at the end marker.
bool ScanForLabel(const std::uint8_t* entries, std::size_t count, std::optional<VolumeLabel>& label,
                  bool& ended) {
  // False has two meanings that `ended` tells apart: set, the end marker was met and no later
  // cluster matters; clear, these entries ran out and the directory may go on in the next cluster.
  for (std::size_t index = 0; index < count; ++index) {
    const FatDirectoryEntry entry = DecodeFatDirectoryEntry(entries + kDirectoryEntryBytes * index);
    if (entry.name[0] == kEndOfDirectory) {
      ended = true;
      return false;
    }
    if (entry.name[0] == kDeletedEntry) continue;
    const std::uint8_t attributes = entry.attributes;
    // A long-name entry has attributes 0x0F, which include the label bit 0x08, so it must be ruled
    // out by its full value before that bit is trusted.
    if (attributes == kLongNameAttributes || (attributes & kVolumeLabelAttribute) == 0 ||
        (attributes & kDirectoryAttribute) != 0) {
      continue;
    }
    VolumeLabel found{TrimmedLabel(entry.name, sizeof entry.name), entry.date, entry.time};
    if (found.text.empty()) continue;
    label = found;
    return true;
  }
  return false;
}

// An unreadable root directory gives no label instead of an error, which lets the caller fall back
// on the boot sector.
std::optional<VolumeLabel> RootDirectoryLabel(const VolumeSpan& volume, const FatLayout& fat) {
  std::optional<VolumeLabel> label;
  bool ended = false;
  const std::uint64_t bps = fat.bytesPerSector;
  if (fat.bits != 32) {
    std::vector<std::uint8_t> root(std::size_t{fat.rootEntries} * kDirectoryEntryBytes);
    if (volume.Read(fat.rootDirectorySector * bps, root.data(), root.size()) != NO_ERROR) return label;
    ScanForLabel(root.data(), fat.rootEntries, label, ended);
    return label;
  }
  // FAT32: the root directory is a cluster chain. A directory holds at most
  // 65536 entries, so a chain that loops ends after that many bytes.
  const std::uint64_t clusterBytes = bps * fat.sectorsPerCluster;
  // With clusters of 4096 bytes the limit is 2097152 / 4096 + 1 = 513 steps, or the cluster count
  // if that is smaller.
  const std::uint64_t maxClusters = std::min<std::uint64_t>(fat.clusterCount, 65536 * 32 / clusterBytes + 1);
  std::vector<std::uint8_t> cluster(clusterBytes);
  std::uint32_t current = fat.rootCluster;
  for (std::uint64_t step = 0; step < maxClusters; ++step) {
    // Valid numbers run from 2 to the count plus 1. This one test ends the walk at a free entry, a
    // bad-cluster mark, an end-of-chain mark or a damaged number, and keeps current - 2 below from
    // wrapping.
    if (current < 2 || current >= fat.clusterCount + 2) break;
    std::uint64_t sector = fat.firstDataSector + std::uint64_t{current - 2} * fat.sectorsPerCluster;
    if (volume.Read(sector * bps, cluster.data(), cluster.size()) != NO_ERROR) break;
    if (ScanForLabel(cluster.data(), clusterBytes / kDirectoryEntryBytes, label, ended) || ended) break;
    // Only the four bytes of this entry are read from the first FAT, since a root directory chain
    // is normally short.
    const FatEntryPlace place = PlaceOfFatEntry(32, current);
    std::uint8_t next[4];
    if (volume.Read(fat.reservedSectors * bps + place.offset, next, place.length) != NO_ERROR) break;
    current = DecodeFatEntry(32, current, next);
  }
  return label;
}

// `signatureAt` is the offset of the extended boot signature. Only 0x29 says that a label follows:
// four bytes of serial number come after it, then the 11 label bytes, hence the 5.
std::optional<VolumeLabel> BootSectorLabel(const std::uint8_t* boot, std::size_t signatureAt) {
  if (boot[signatureAt] != 0x29) return std::nullopt;
  std::string text = TrimmedLabel(boot + signatureAt + 5, 11);
  // Formatting programs write NO NAME when no label was given, so it counts as none.
  if (text.empty() || text == "NO NAME") return std::nullopt;
  return VolumeLabel{text, 0, 0};
}

}  // namespace

std::optional<VolumeLabel> ReadVolumeLabel(const VolumeSpan& volume, const VolumeProbe& probe) {
  const std::uint8_t* boot = probe.bootSector.data();
  if (probe.fat) {
    // The directory entry goes first because it also carries a date and time; labels from
    // elsewhere have 0 for both.
    if (std::optional<VolumeLabel> label = RootDirectoryLabel(volume, *probe.fat)) return label;
    // The FAT32 parameter block is 28 bytes longer than the older one, which moves the signature
    // from 0x26 to 0x42.
    return BootSectorLabel(boot, probe.fat->bits == 32 ? 0x42 : 0x26);
  }
  switch (probe.kind) {
    case FileSystemKind::Ext2:
    case FileSystemKind::Ext3:
    case FileSystemKind::Ext4: {
      std::uint8_t name[16];
      if (volume.Read(kExtSuperblock + 120, name, sizeof name) != NO_ERROR) return std::nullopt;
      std::string text = TrimmedLabel(name, sizeof name);
      // The ext name field has 16 bytes; the label is cut to the 11 that a FAT label can have.
      if (text.size() > 11) text.resize(11);
      if (text.empty()) return std::nullopt;
      return VolumeLabel{text, 0, 0};
    }
    case FileSystemKind::Hpfs:
      if (boot[0x26] == 0x28 || boot[0x26] == 0x29) return BootSectorLabel(boot, 0x26);
      return std::nullopt;
    default:
      // This also takes a volume that is FAT32 by claim alone, as it has no layout to find a root
      // directory with.
      return std::nullopt;
  }
}

// Starts from the defaults of 512-byte sectors, one per unit and nothing free; paths that learn no
// better leave them in place.
APIRET ReadAllocation(const VolumeSpan& volume, const VolumeProbe& probe, Allocation& allocation) {
  allocation = Allocation{};
  const std::uint8_t* boot = probe.bootSector.data();
  // Counts are reported in 32 bits, so larger ones stop at 0xFFFFFFFF instead of wrapping to a
  // small number.
  auto clip = [](std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFF));
  };
  if (probe.fat) {
    const FatLayout& fat = *probe.fat;
    allocation.sectorsPerUnit = fat.sectorsPerCluster;
    allocation.units = fat.clusterCount;
    allocation.bytesPerSector = fat.bytesPerSector;
    // Entries 2 .. clusters + 1 of the first FAT, as far as the FAT holds
    // them, read in chunks that end on whole FAT12 pairs and 32-bit entries.
    const std::uint64_t fatBytes = std::uint64_t{fat.sectorsPerFat} * fat.bytesPerSector;
    const std::uint64_t entriesInFat = fatBytes * 8 / static_cast<std::uint64_t>(fat.bits);
    // The end of the range, exclusive. On the diskette above, a FAT of 4608 bytes holds 3072
    // entries, but only those below 2849 belong to clusters; the rest would be counted as free
    // space that does not exist.
    const std::uint64_t lastEntry = std::min<std::uint64_t>(std::uint64_t{fat.clusterCount} + 2, entriesInFat);
    const std::uint64_t fatOffset = std::uint64_t{fat.reservedSectors} * fat.bytesPerSector;
    // 196608 bytes, a multiple of both 3 and 4, so no entry of any width straddles two chunks.
    constexpr std::uint64_t kChunk = 3 * 4 * 16384;
    // FAT12 takes three bytes for two entries, rounded up for an odd number: 2849 entries need
    // (8547 + 1) / 2 = 4274 bytes.
    const std::uint64_t usedBytes = fat.bits == 12 ? (lastEntry * 3 + 1) / 2 : lastEntry * (fat.bits / 8);
    std::vector<std::uint8_t> chunk;
    std::uint32_t free = 0;
    for (std::uint64_t chunkStart = 0; chunkStart < usedBytes; chunkStart += kChunk) {
      chunk.resize(static_cast<std::size_t>(std::min(kChunk, fatBytes - chunkStart)));
      // After a failed read the unit sizes are already filled in, but freeUnits is still 0.
      if (APIRET result = volume.Read(fatOffset + chunkStart, chunk.data(), chunk.size()); result != NO_ERROR) {
        return result;
      }
      const std::uint8_t* bytes = chunk.data();
      const std::uint64_t chunkEnd = chunkStart + chunk.size();
      if (fat.bits == 32) {
        // Whole entries only in a chunk (its start and length are multiples
        // of 4): counted over the chunk in one pass.
        const std::uint64_t first = std::max<std::uint64_t>(chunkStart / 4, 2);
        const std::uint64_t end = std::min(lastEntry, chunkEnd / 4);
        if (first < end) free += CountFreeFat32Entries(bytes + (first * 4 - chunkStart), end - first);
        continue;
      }
      // The entries whose bytes begin in this chunk.
      std::uint64_t entry = fat.bits == 12 ? chunkStart * 2 / 3 : chunkStart / (fat.bits / 8);
      // The second FAT12 chunk starts at byte 196608, so with entry 196608 * 2 / 3 = 131072, whose
      // place is again 131072 * 3 / 2 = 196608.
      for (entry = std::max<std::uint64_t>(entry, 2); entry < lastEntry; ++entry) {
        const FatEntryPlace place = PlaceOfFatEntry(fat.bits, entry);
        // Decoding reads all the bytes of the place, so they must lie within what was read.
        if (place.offset + place.length > chunkEnd) break;
        if (DecodeFatEntry(fat.bits, entry, bytes + (place.offset - chunkStart)) == 0) ++free;
      }
    }
    allocation.freeUnits = free;
    return NO_ERROR;
  }
  std::uint64_t volumeSectors = volume.bytes / 512;
  switch (probe.kind) {
    case FileSystemKind::Ext2:
    case FileSystemKind::Ext3:
    case FileSystemKind::Ext4: {
      std::uint8_t superblock[1024];
      APIRET result = volume.Read(kExtSuperblock, superblock, sizeof superblock);
      if (result != NO_ERROR) return result;
      // The block size is 1024 shifted by this value: 2 gives 4096 bytes, 8 sectors per unit. The
      // limit of 6, for 64 KiB blocks, keeps a damaged value from shifting out of range.
      std::uint32_t logBlock = std::min<std::uint32_t>(Le32(superblock + 24), 6);
      std::uint64_t blocks = Le32(superblock + 4);
      std::uint64_t freeBlocks = Le32(superblock + 12);
      if ((Le32(superblock + 96) & 0x80) != 0) {  // 64-bit counts
        blocks |= std::uint64_t{Le32(superblock + 0x150)} << 32;
        freeBlocks |= std::uint64_t{Le32(superblock + 0x158)} << 32;
      }
      allocation.sectorsPerUnit = (1024u << logBlock) / 512;
      allocation.units = clip(blocks);
      allocation.freeUnits = clip(freeBlocks);
      return NO_ERROR;
    }
    case FileSystemKind::Ntfs: {
      const BootParameterBlock block = DecodeBootParameterBlock(boot);
      std::uint32_t bps = block.bytesPerSector;
      std::uint32_t spc = block.sectorsPerCluster;
      // The power-of-two test also refuses 0, which the division below relies on. Values that fail
      // leave the volume to the plain sector count at the end.
      if (IsPowerOfTwo(bps) && bps >= 256 && bps <= 4096 && IsPowerOfTwo(spc)) {
        allocation.bytesPerSector = bps;
        allocation.sectorsPerUnit = spc;
        allocation.units = clip(Le64(boot + 0x28) / spc);
        return NO_ERROR;
      }
      break;
    }
    case FileSystemKind::ExFat: {
      std::uint32_t bytesShift = boot[0x6C];
      std::uint32_t clusterShift = boot[0x6D];
      // Both fields are shift counts: 9 to 12 means sectors of 512 to 4096 bytes, and the bounds
      // keep the shifts below inside 32 bits.
      if (bytesShift >= 9 && bytesShift <= 12 && clusterShift <= 25) {
        allocation.bytesPerSector = 1u << bytesShift;
        allocation.sectorsPerUnit = 1u << clusterShift;
        allocation.units = Le32(boot + 0x5C);
        return NO_ERROR;
      }
      break;
    }
    case FileSystemKind::Hpfs: {
      std::uint8_t superblock[20];
      if (volume.Read(16 * 512, superblock, sizeof superblock) == NO_ERROR && Le32(superblock + 16) != 0) {
        // The superblock's own sector count can only lower the size, never raise it above the
        // volume's span. If it is 0 or cannot be read, the span stands.
        volumeSectors = std::min<std::uint64_t>(volumeSectors, Le32(superblock + 16));
      }
      break;
    }
    default:
      break;
  }
  // Reached by every kind that has not returned: one unit is one 512-byte sector, with nothing
  // reported free.
  allocation.units = clip(volumeSectors);
  return NO_ERROR;
}

}  // namespace os2::media
