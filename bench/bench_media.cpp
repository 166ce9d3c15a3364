/*
 * Writes two stamped image files into a fresh temporary folder, names them in the KELVOR_MEDIA
 * environment variable and has DosPhysicalDisk count the disks to see whether they took effect.
 * One static object owns these images until the process ends. AddedMedium lengthens the same
 * variable and later restores the value it saved when constructed. That variable is process-wide
 * state, so AddedMedium objects whose statements overlap must end in reverse order of
 * construction.
 */
#include "bench_media.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "os2.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

void PutLe16(unsigned char* bytes, unsigned value) {
  bytes[0] = static_cast<unsigned char>(value & 0xFF);
  bytes[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void PutLe32(unsigned char* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// A FAT12 boot sector for a volume of kVolumeSectors sectors: 4 sectors a
// cluster, one reserved sector, two FATs of 6 sectors, 512 root entries.
void WriteBootSector(unsigned char* sector) {
  // Fields not set below stay zero, among them the 32-bit sector total at offset 32, since the
  // 8192 sectors fit the 16-bit one.
  std::memset(sector, 0, kSectorBytes);
  sector[0] = 0xEB;
  sector[1] = 0x3C;
  sector[2] = 0x90;
  std::memcpy(sector + 3, "KELVORBN", 8);
  PutLe16(sector + 11, kSectorBytes);
  sector[13] = 4;
  PutLe16(sector + 14, 1);
  sector[16] = 2;
  PutLe16(sector + 17, 512);
  PutLe16(sector + 19, kVolumeSectors);
  sector[21] = 0xF8;
  // The sizes depend on each other: 1 reserved + 12 FAT + 32 root sectors leave 8147, or 2036
  // clusters. With the two reserved entries, 2038 entries of 12 bits take 3057 bytes, just within
  // 6 sectors (3072).
  PutLe16(sector + 22, 6);
  PutLe16(sector + 24, kDiskSectorsPerTrack);
  PutLe16(sector + 26, kDiskHeads);
  PutLe32(sector + 28, 0);  // hidden sectors: the volume is a medium of its own
  sector[38] = 0x29;
  std::memcpy(sector + 43, "BENCH      ", 11);
  std::memcpy(sector + 54, "FAT12   ", 8);
  sector[510] = 0x55;
  sector[511] = 0xAA;
}

// Writes the image sector by sector, each stamped with its number; sector 0
// of a volume carries the boot sector instead of a stamp.
bool WriteImage(const fs::path& path, std::uint32_t sectors, bool volume) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  unsigned char sector[kSectorBytes];
  for (std::uint32_t number = 0; number < sectors && out; ++number) {
    if (volume && number == 0) {
      WriteBootSector(sector);
    } else {
      std::memset(sector, 0, sizeof sector);
      PutLe32(sector, number);
    }
    out.write(reinterpret_cast<const char*>(sector), sizeof sector);
  }
  // Closing flushes what is still buffered, so a late write failure shows in the state returned.
  out.close();
  return static_cast<bool>(out);
}

class BenchMedia {
 public:
  BenchMedia() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "kelvor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    // Set only once mkdtemp has made the folder and filled in its name, so the destructor removes
    // nothing else, yet still cleans up after a failed image write.
    folder_ = pattern;
    const fs::path disk = folder_ / "disk0.img";
    const fs::path volume = folder_ / "volume.img";
    if (!WriteImage(disk, kDiskSectors, false) || !WriteImage(volume, kVolumeSectors, true)) return;
    const std::string statements = "disk 0=" + disk.string() + ",chs=" + std::to_string(kDiskCylinders) + "/" +
                                   std::to_string(kDiskHeads) + "/" + std::to_string(kDiskSectorsPerTrack) + ";drive " +
                                   kVolumeDrive + "=" + volume.string();
    setenv("KELVOR_MEDIA", statements.c_str(), 1);
    USHORT count = 0;
    ready_ = DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0) == NO_ERROR &&
             count >= 1;
  }
  ~BenchMedia() {
    if (folder_.empty()) return;
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  bool Ready() const { return ready_; }

 private:
  fs::path folder_;
  bool ready_ = false;
};

}  // namespace

bool BenchMediaReady() {
  // Built on the first call only; a failure is remembered, not retried.
  static BenchMedia media;
  return media.Ready();
}

std::uint32_t StampedSectorNumber(const unsigned char* sector) {
  // The top byte is widened first because shifting an int of 0x80 or more by 24 would overflow.
  return sector[0] | (sector[1] << 8) | (sector[2] << 16) | (std::uint32_t{sector[3]} << 24);
}

std::vector<std::uint32_t> ScatteredSectors(std::uint32_t sectors, std::size_t count) {
  std::vector<std::uint32_t> numbers;
  numbers.reserve(count);
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // Takes the high bits, as the low bits of such a generator repeat after short periods. Numbers
    // may recur, and `sectors` must not be zero.
    numbers.push_back(static_cast<std::uint32_t>((state >> 33) % sectors));
  }
  return numbers;
}

namespace {

unsigned CountDisks() {
  USHORT count = 0;
  return DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0) == NO_ERROR ? count : 0;
}

}  // namespace

AddedMedium::AddedMedium(const char* prefix) {
  // Must precede the getenv, so that the saved value already holds the bench media's statements.
  if (!BenchMediaReady()) return;
  const char* media = std::getenv("KELVOR_MEDIA");
  savedMedia_ = media != nullptr ? media : "";
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / (std::string(prefix) + "-XXXXXX")).string();
  if (error || mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
}

AddedMedium::~AddedMedium() {
  if (added_) {
    // Restored and recounted before the folder goes, while the image still exists.
    setenv("KELVOR_MEDIA", savedMedia_.c_str(), 1);
    CountDisks();
  }
  std::error_code error;
  if (!folder_.empty()) fs::remove_all(folder_, error);
}

unsigned AddedMedium::Add(const std::string& statement) {
  // Builds on the saved value, not the current one, so a second call replaces the first statement.
  setenv("KELVOR_MEDIA", (savedMedia_ + ";" + statement).c_str(), 1);
  added_ = true;
  return CountDisks();
}

}  // namespace bench
