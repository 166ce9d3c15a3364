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

// The heads and sectors per track that the CHS addresses (starts and ends)
// of the MBR's partition entries imply, when they are present and consistent
// with their LBA fields: the highest head and sector when they fit, else the
// shape that maps every address to its LBA (entries of 1 MiB-aligned
// partitions end inside a cylinder).
std::optional<Geometry> GeometryFromMbr(const std::uint8_t* sector0, std::uint64_t totalSectors);

// 16 heads (up to 504 MB) or 255 heads, 63 sectors per track.
Geometry DefaultGeometry(std::uint64_t totalSectors);

// The classic LBA-assisted translation (16, 32, 64, 128 or 255 heads x 63).
Geometry LbaAssistedGeometry(std::uint64_t totalSectors);

// The rule every geometry of the layer keeps, so that the 16-bit and 32-bit
// sector arithmetic of its callers never wraps: no figure is 0, each fits in
// 16 bits, heads x sectors per track <= 65535, and C x H x T < 2^32.
bool FollowsGeometryRule(const Geometry& geometry);

// Completes heads and sectors per track with a cylinder count in 1..65535
// that reaches every sector of the medium: a partial last cylinder counts as
// one. Where the cylinders would overflow 16 bits, sectors per track grow
// (heads x sectors per track stays <= 65535), and when even that is not
// enough the shape becomes 255 x 257 (= 65535). Only a medium of more than
// 65535 x 65535 sectors then keeps a tail beyond the last cylinder.
Geometry FitCylinders(Geometry shape, std::uint64_t totalSectors);

// The sectors of a medium of totalSectors that lie beyond the geometry's last
// cylinder (0 when every sector can be reached).
std::uint64_t UnreachableSectors(const Geometry& geometry, std::uint64_t totalSectors);

}  // namespace os2::media
