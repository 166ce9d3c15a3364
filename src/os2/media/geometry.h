// Cylinders, heads and sectors per track of a medium, and the rules that
// choose them when the medium does not say.
#pragma once

#include <cstdint>
#include <optional>

namespace os2::media {

inline constexpr std::uint32_t kSectorBytes = 512;

struct Geometry {
  std::uint32_t cylinders = 0;
  std::uint32_t heads = 0;
  std::uint32_t sectorsPerTrack = 0;
  std::uint64_t TrackSectors() const { return std::uint64_t{heads} * sectorsPerTrack; }
  bool operator==(const Geometry&) const = default;
};

// A diskette of one of the standard PC sizes (160K, 180K, 320K, 360K, 720K,
// 1.2M, 1.44M, 2.88M), by its size in bytes.
struct DisketteFormat {
  Geometry geometry;
  std::uint8_t deviceType;  // DEVTYPE_*
};
std::optional<DisketteFormat> DisketteFormatOfSize(std::uint64_t bytes);

// The heads and sectors per track that the CHS ends of the MBR's partition
// entries imply, when they are present and consistent with their LBA fields.
std::optional<Geometry> GeometryFromMbr(const std::uint8_t* sector0, std::uint64_t totalSectors);

// 16 heads (up to 504 MB) or 255 heads, 63 sectors per track.
Geometry DefaultGeometry(std::uint64_t totalSectors);

// The classic LBA-assisted translation (16, 32, 64, 128 or 255 heads x 63).
Geometry LbaAssistedGeometry(std::uint64_t totalSectors);

// Completes heads and sectors per track with a cylinder count in 1..65535:
// where the cylinders would overflow 16 bits, sectors per track grow (heads x
// sectors per track stays <= 65535), so that every sector below 2^32 stays
// reachable. Heads and sectors per track are kept within 1..65535.
Geometry FitCylinders(Geometry shape, std::uint64_t totalSectors);

}  // namespace os2::media
