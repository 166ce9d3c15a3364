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

}  // namespace bench
