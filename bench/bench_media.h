// The media the disk benchmarks read: two images in a temporary folder of
// their own, made on first use and removed when the benchmark ends.
//
//   disk 0    a zero-filled image of kDiskCylinders x kDiskHeads x
//             kDiskSectorsPerTrack sectors (no partition table)
//   drive D:  a FAT volume image of kVolumeSectors sectors whose boot sector
//             gives the same heads and sectors per track
//
// In both, the first four bytes of every 512-byte sector hold the sector's own
// number (little-endian), so that a benchmark can check what it read; only the
// volume's sector 0, its boot sector, has no stamp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

inline constexpr unsigned kSectorBytes = 512;
inline constexpr unsigned kDiskCylinders = 64;
inline constexpr unsigned kDiskHeads = 4;
inline constexpr unsigned kDiskSectorsPerTrack = 32;
inline constexpr unsigned kDiskSectors = kDiskCylinders * kDiskHeads * kDiskSectorsPerTrack;
inline constexpr unsigned kVolumeSectors = kDiskSectors;
inline constexpr char kVolumeDrive = 'D';

// Makes the images and puts the media statements for them in force (through
// KELVOR_MEDIA, surveyed again by counting the disks). False when the images
// cannot be written or the layer does not see disk 0.
bool BenchMediaReady();

// The number stamped at the start of a sector image.
std::uint32_t StampedSectorNumber(const unsigned char* sector);

// Sector numbers below `sectors` in a fixed scattered order (the same on every
// run), `count` of them.
std::vector<std::uint32_t> ScatteredSectors(std::uint32_t sectors, std::size_t count);

// A temporary folder of its own for an image a benchmark makes, and a media
// statement naming the image put in force after the bench media's for as long
// as the object lives: the bench media are made first, and the disks are
// counted again at both ends so that the layer reads the media map afresh.
class AddedMedium {
 public:
  // Makes the folder, named after `prefix`, once the bench media are ready.
  explicit AddedMedium(const char* prefix);
  ~AddedMedium();
  AddedMedium(const AddedMedium&) = delete;
  AddedMedium& operator=(const AddedMedium&) = delete;

  // The folder was made (empty when it was not).
  const std::filesystem::path& Folder() const { return folder_; }
  // Puts `statement` in force; the number of disks the layer then counts.
  unsigned Add(const std::string& statement);

 private:
  std::filesystem::path folder_;
  std::string savedMedia_;
  bool added_ = false;
};

}  // namespace bench
