// A volume sector read and written back through the program's own transfer
// (track packet at the sector's place, else by position) and the layer's
// DASD handle, for any parameter block geometry and sector size: the bytes
// moved are exactly those of that sector, at its own offset, and no byte of
// the medium outside it changes. Input: a byte of the sector size (128 << n)
// and the write flag (bit 7), heads,
// sectors per track, hidden sectors, volume sectors, the relative sector,
// then the bytes the sector holds.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "disk/track_layout.h"
#include "disk/volume_sector_transfer.h"
#include "os2.h"
#include "os2/media/media_map.h"

namespace {

constexpr std::uint64_t kMaxImageBytes = 64u << 20;  // sparse: only written pages take room
constexpr std::size_t kHeader = 17;

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Long(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutWord(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}
void PutLong(std::uint8_t* p, std::uint32_t value) {
  PutWord(p, value & 0xFFFF);
  PutWord(p + 2, value >> 16);
}

// A FAT boot sector with the given geometry, sector size and size.
std::vector<std::uint8_t> BootSector(std::uint32_t bytesPerSector, std::uint16_t heads, std::uint16_t sectorsPerTrack,
                                     std::uint32_t hidden, std::uint32_t sectors) {
  std::vector<std::uint8_t> boot(bytesPerSector, 0);
  boot[0] = 0xEB;
  boot[1] = 0x3C;
  boot[2] = 0x90;
  std::memcpy(&boot[3], "FUZZFAT ", 8);
  PutWord(&boot[11], bytesPerSector);
  boot[13] = 1;        // sectors per cluster
  PutWord(&boot[14], 1);  // reserved
  boot[16] = 1;        // FATs
  PutWord(&boot[17], 16);  // root entries
  if (sectors <= 0xFFFF) {
    PutWord(&boot[19], sectors);
  } else {
    PutLong(&boot[32], sectors);
  }
  boot[21] = 0xF8;
  PutWord(&boot[22], 1);  // sectors per FAT
  PutWord(&boot[24], sectorsPerTrack);
  PutWord(&boot[26], heads);
  PutLong(&boot[28], hidden);
  if (bytesPerSector >= 512) {
    boot[510] = 0x55;
    boot[511] = 0xAA;
  }
  return boot;
}

// The medium as it must be: the boot sector, the one sector's bytes, zeros.
struct Model {
  const std::vector<std::uint8_t>* boot;
  std::uint64_t sectorOffset;
  const std::uint8_t* sector;
  std::uint32_t sectorBytes;
  std::uint8_t At(std::uint64_t offset) const {
    if (offset >= sectorOffset && offset < sectorOffset + sectorBytes) return sector[offset - sectorOffset];
    if (offset < boot->size()) return (*boot)[offset];
    return 0;
  }
};

// Every byte the memory file holds equals the model's (holes read as zeros),
// and the sector's bytes are there.
bool MatchesModel(int fd, const Model& model, std::uint64_t size) {
  std::vector<std::uint8_t> chunk(65536);
  auto same = [&](std::uint64_t from, std::uint64_t to) {
    while (from < to) {
      const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), to - from));
      if (pread(fd, chunk.data(), length, static_cast<off_t>(from)) != static_cast<ssize_t>(length)) return false;
      for (std::size_t i = 0; i < length; ++i) {
        if (chunk[i] != model.At(from + i)) return false;
      }
      from += length;
    }
    return true;
  };
  off_t at = 0;
  while (static_cast<std::uint64_t>(at) < size) {
    const off_t data = lseek(fd, at, SEEK_DATA);
    if (data < 0) break;
    off_t hole = lseek(fd, data, SEEK_HOLE);
    if (hole < 0) hole = static_cast<off_t>(size);
    if (!same(static_cast<std::uint64_t>(data), static_cast<std::uint64_t>(hole))) return false;
    at = hole;
  }
  return same(model.sectorOffset, model.sectorOffset + model.sectorBytes) && same(0, model.boot->size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool environment = [] {
    setenv("KELVOR_JOURNAL", "off", 1);
    return true;
  }();
  (void)environment;
  if (size < kHeader) return 0;
  const std::uint32_t bytesPerSector = 128u << ((data[0] & 0x7F) % 6);  // 128 ... 4096
  const std::uint16_t heads = Word(data + 1);
  const std::uint16_t sectorsPerTrack = Word(data + 3);
  const std::uint32_t hidden = Long(data + 5);
  // Whole 512-byte units, at least a boot sector, a FAT, the root and a cluster.
  const std::uint32_t unit = bytesPerSector < 512 ? 512 / bytesPerSector : 1;
  std::uint32_t sectors = static_cast<std::uint32_t>(Long(data + 9) % (kMaxImageBytes / bytesPerSector));
  if (sectors < 8) sectors = 8;
  sectors = (sectors + unit - 1) / unit * unit;
  const std::uint32_t relative = Long(data + 13) % (sectors + 2);  // a sector or two past the end too
  const bool write = (data[0] & 0x80) != 0;
  if (std::uint64_t{hidden} + relative > 0xFFFFFFFFu) return 0;
  data += kHeader;
  size -= kHeader;

  const std::uint64_t imageBytes = std::uint64_t{sectors} * bytesPerSector;
  const int fd = memfd_create("kelvor-fuzz-volume", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(imageBytes)) != 0) {
    if (fd >= 0) close(fd);
    return 0;
  }
  const std::vector<std::uint8_t> boot = BootSector(bytesPerSector, heads, sectorsPerTrack, hidden, sectors);
  std::vector<std::uint8_t> contents(bytesPerSector);
  for (std::uint32_t i = 0; i < bytesPerSector; ++i) {
    contents[i] = size != 0 ? static_cast<std::uint8_t>(data[i % size] ^ i) : static_cast<std::uint8_t>(i * 7 + 1);
  }
  if (pwrite(fd, boot.data(), boot.size(), 0) != static_cast<ssize_t>(boot.size())) {
    close(fd);
    return 0;
  }
  const std::uint64_t sectorOffset = std::uint64_t{relative} * bytesPerSector;
  const bool inside = relative < sectors;
  // The boot sector itself is the sector when relative is 0: its bytes stay.
  if (inside && relative != 0) {
    if (pwrite(fd, contents.data(), contents.size(), static_cast<off_t>(sectorOffset)) != static_cast<ssize_t>(contents.size())) {
      close(fd);
      return 0;
    }
  }
  if (inside && relative == 0) contents = boot;

  const std::string media = "drive C=/proc/self/fd/" + std::to_string(fd);
  setenv("KELVOR_MEDIA", media.c_str(), 1);
  os2::media::RebuildMediaMap();
  HFILE handle = NULLHANDLE;
  ULONG action = 0;
  if (DosOpen("C:", &handle, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE,
              nullptr) != NO_ERROR) {
    close(fd);
    return 0;
  }
  BYTE command = 1;
  ULONG commandLength = sizeof command;
  BIOSPARAMETERBLOCK bpb = {};
  ULONG bpbLength = sizeof bpb;
  const APIRET parameters = DosDevIOCtl(handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, sizeof command,
                                        &commandLength, &bpb, sizeof bpb, &bpbLength);
  // A block the layer does not take for FAT, or one without a geometry,
  // moves nothing here (the editor refuses it before any transfer).
  if (parameters == NO_ERROR && bpb.usBytesPerSector == bytesPerSector && bpb.cHeads != 0 &&
      bpb.usSectorsPerTrack != 0) {
    const ULONG sector = bpb.cHiddenSectors + relative;
    if (bpb.cHiddenSectors != hidden) __builtin_trap();  // a volume of its own keeps its boot sector's value
    kelvor::TrackLayoutPacket packet = kelvor::BuildTrackLayout(bpb.usSectorsPerTrack);
    unsigned char buffer[kelvor::kTransferDataLength];
    std::memset(buffer, 0xEE, sizeof buffer);
    const APIRET read = kelvor::ReadVolumeSector(handle, bpb, sector, buffer, packet, nullptr);
    const ULONG moved = kelvor::PositionedLength(bpb);
    if (inside != (read == NO_ERROR)) __builtin_trap();  // every sector of the volume, and none past it
    if (read == NO_ERROR) {
      if (std::memcmp(buffer, contents.data(), moved) != 0) __builtin_trap();  // that sector, at its offset
      for (ULONG i = moved; i < sizeof buffer; ++i) {
        if (buffer[i] != 0xEE) __builtin_trap();  // no more than the sector
      }
      if (packet.trackPlace && bytesPerSector > 1024) __builtin_trap();
      if (write) {
        packet.sector = sector;
        std::vector<std::uint8_t> changed(bytesPerSector);
        for (std::uint32_t i = 0; i < bytesPerSector; ++i) changed[i] = static_cast<std::uint8_t>(~contents[i]);
        std::memcpy(buffer, changed.data(), moved);
        const bool written = kelvor::WriteVolumeSector(handle, bpb, packet, buffer, nullptr);
        const bool carried = kelvor::IsCarriedSectorSize(bytesPerSector);
        if (written != carried) __builtin_trap();  // whole sectors only
        const Model model{&boot, sectorOffset, written ? changed.data() : contents.data(), bytesPerSector};
        if (!MatchesModel(fd, model, imageBytes)) __builtin_trap();  // that sector and nothing else
      }
    }
    kelvor::FreeTrackLayout(packet);
  }
  DosClose(handle);
  close(fd);
  return 0;
}
