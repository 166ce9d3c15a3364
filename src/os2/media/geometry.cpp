#include "os2/media/geometry.h"

#include <algorithm>

#include "os2.h"
#include "os2/media/mbr_entry.h"

namespace os2::media {

std::optional<DisketteFormat> DisketteFormatOfSize(std::uint64_t bytes) {
  struct Entry {
    std::uint64_t kib;
    Geometry geometry;
    std::uint8_t deviceType;
  };
  static constexpr Entry kFormats[] = {
      {160, {40, 1, 8}, DEVTYPE_48TPI},  {180, {40, 1, 9}, DEVTYPE_48TPI},
      {320, {40, 2, 8}, DEVTYPE_48TPI},  {360, {40, 2, 9}, DEVTYPE_48TPI},
      {720, {80, 2, 9}, DEVTYPE_35},     {1200, {80, 2, 15}, DEVTYPE_96TPI},
      {1440, {80, 2, 18}, DEVTYPE_UNKNOWN}, {2880, {80, 2, 36}, DEVTYPE_35_288M},
  };
  for (const Entry& entry : kFormats) {
    // The size must match exactly: 1440 * 1024 = 1474560 bytes, which is 80 * 2 * 18 sectors of
    // 512.
    if (bytes == entry.kib * 1024) return DisketteFormat{entry.geometry, entry.deviceType};
  }
  return std::nullopt;
}

namespace {

// A CHS address of a partition entry and the LBA it must stand for.
struct CheckedAddress {
  ChsAddress chs;
  std::uint32_t lba;
};

// Whether heads x sectors maps every address that is not clipped at
// cylinder 1023 onto its LBA; `checked` tells whether any address was.
bool Agrees(const CheckedAddress* addresses, int count, std::uint32_t heads, std::uint32_t sectors, bool& checked) {
  checked = false;
  for (int index = 0; index < count; ++index) {
    const ChsAddress& address = addresses[index].chs;
    if (address.head >= heads || address.sector > sectors) return false;
    if (address.cylinder >= 1023) continue;
    const std::uint64_t lba =
        (std::uint64_t{address.cylinder} * heads + address.head) * sectors + address.sector - 1;
    if (lba != addresses[index].lba) return false;
    checked = true;
  }
  return true;
}

}  // namespace

std::optional<Geometry> GeometryFromMbr(const std::uint8_t* sector0, std::uint64_t totalSectors) {
  if (!HasBootSignature(sector0)) return std::nullopt;
  CheckedAddress addresses[8];
  int count = 0;
  std::uint32_t heads = 0;
  std::uint32_t sectors = 0;
  for (int index = 0; index < kMbrEntryCount; ++index) {
    const MbrEntry entry = DecodeMbrEntry(sector0, index);
    if (entry.type == 0) continue;
    if (entry.start.sector == 0 || entry.end.sector == 0 || entry.sectors == 0) continue;
    const CheckedAddress start{entry.start, entry.first};
    const CheckedAddress end{entry.end, entry.first + entry.sectors - 1};
    for (const CheckedAddress& address : {start, end}) {
      heads = std::max(heads, address.chs.head + 1);
      sectors = std::max(sectors, address.chs.sector);
      addresses[count++] = address;
    }
  }
  if (count == 0) return std::nullopt;
  // The shape the highest head and sector imply (partitions that end on a
  // cylinder boundary show it); else the one shape that maps every address,
  // tried from 63 sectors and 255 heads down (partitions aligned to 1 MiB
  // end inside a cylinder, and only the arithmetic tells its size).
  bool checked = false;
  if (Agrees(addresses, count, heads, sectors, checked)) {
    if (checked || totalSectors >= std::uint64_t{1024} * heads * sectors) return Geometry{0, heads, sectors};
    return std::nullopt;
  }
  for (std::uint32_t trySectors = 63; trySectors >= sectors; --trySectors) {
    for (std::uint32_t tryHeads = 255; tryHeads >= heads; --tryHeads) {
      if (Agrees(addresses, count, tryHeads, trySectors, checked) && checked) {
        return Geometry{0, tryHeads, trySectors};
      }
    }
  }
  return std::nullopt;
}

// The limit is 1024 * 16 * 63 = 1032192 sectors; one more gives 255 heads.
Geometry DefaultGeometry(std::uint64_t totalSectors) {
  std::uint32_t heads = totalSectors <= std::uint64_t{1024} * 16 * 63 ? 16 : 255;
  return Geometry{0, heads, 63};
}

// Picks the smallest head count that keeps the disk within 1024 cylinders. 2000000 sectors exceed
// the 1032192 of 16 heads but not the 2064384 of 32, so 32 is used; past 128 heads the answer is
// 255.
Geometry LbaAssistedGeometry(std::uint64_t totalSectors) {
  static constexpr std::uint32_t kHeads[] = {16, 32, 64, 128};
  for (std::uint32_t heads : kHeads) {
    if (totalSectors <= std::uint64_t{1024} * heads * 63) return Geometry{0, heads, 63};
  }
  return Geometry{0, 255, 63};
}

bool FollowsGeometryRule(const Geometry& geometry) {
  const std::uint64_t trackSectors = geometry.TrackSectors();
  return geometry.cylinders >= 1 && geometry.heads >= 1 && geometry.sectorsPerTrack >= 1 &&
         geometry.cylinders <= 65535 && geometry.heads <= 65535 && geometry.sectorsPerTrack <= 65535 &&
         trackSectors <= 65535 && std::uint64_t{geometry.cylinders} * trackSectors < (std::uint64_t{1} << 32);
}

// The cylinders of the given shape are ignored. At 255 by 63, 2000000000 sectors would need 124495
// cylinders, so the track grows to 120 sectors and 65360 cylinders suffice.
Geometry FitCylinders(Geometry shape, std::uint64_t totalSectors) {
  Geometry result = shape;
  result.heads = std::clamp<std::uint32_t>(result.heads, 1, 65535);
  result.sectorsPerTrack = std::clamp<std::uint32_t>(result.sectorsPerTrack, 1, 65535);
  // Keeps heads times sectors within 16 bits: 255 heads allow 257 sectors. It also keeps the lower
  // bound of the later clamp from exceeding the upper one.
  const std::uint32_t maxSectorsPerTrack = std::max<std::uint32_t>(1, 65535 / result.heads);
  if (result.sectorsPerTrack > maxSectorsPerTrack) result.sectorsPerTrack = maxSectorsPerTrack;
  // Cylinders, a partial last one counted.
  auto cylindersFor = [totalSectors](std::uint64_t trackSectors) {
    return (totalSectors + trackSectors - 1) / trackSectors;
  };
  if (cylindersFor(result.TrackSectors()) > 65535) {
    const std::uint64_t wanted = cylindersFor(std::uint64_t{result.heads} * 65535);
    result.sectorsPerTrack = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(wanted, result.sectorsPerTrack, maxSectorsPerTrack));
    // Heads that do not divide 65535 leave part of it unused: take the shape
    // that uses all of it.
    if (cylindersFor(result.TrackSectors()) > 65535) {
      // 255 * 257 is exactly 65535, whereas 16 heads reach no more than 16 * 4095 = 65520.
      result.heads = 255;
      result.sectorsPerTrack = 257;
    }
  }
  // An empty medium still gets one cylinder. At the other end the count is capped, and
  // UnreachableSectors tells how much is then left out.
  const std::uint64_t cylinders = std::max<std::uint64_t>(cylindersFor(result.TrackSectors()), 1);
  result.cylinders = static_cast<std::uint32_t>(std::min<std::uint64_t>(cylinders, 65535));
  return result;
}

std::uint64_t UnreachableSectors(const Geometry& geometry, std::uint64_t totalSectors) {
  const std::uint64_t reachable = std::uint64_t{geometry.cylinders} * geometry.TrackSectors();
  // A partial last cylinder makes the shape larger than the medium, so the difference is taken
  // just when it is positive.
  return totalSectors > reachable ? totalSectors - reachable : 0;
}

}  // namespace os2::media
