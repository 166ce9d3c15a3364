/*
 * Converts between sector counts and disk geometry by plain division, without reading a disk.
 */
#include "core/sector_location.h"

namespace kelvor {

bool LocateSector(ULONG sector, USHORT heads, USHORT sectorsPerTrack, TrackPosition& position) {
  if (heads == 0 || sectorsPerTrack == 0) return false;
  // Two 16-bit factors multiply to at most 65535 x 65535, which fits in 32 bits.
  const ULONG sectorsPerCylinder = static_cast<ULONG>(heads) * sectorsPerTrack;
  if (sector / sectorsPerCylinder > 0xFFFF) return false;
  // rest < heads x sectors per track: the head is below heads and fits.
  const ULONG rest = sector % sectorsPerCylinder;
  // With 16 heads and 63 sectors per track, sector 2000 is in cylinder 1 with 992 left: head 15,
  // position 47.
  position.cylinder = static_cast<USHORT>(sector / sectorsPerCylinder);
  position.head = static_cast<USHORT>(rest / sectorsPerTrack);
  position.firstSector = static_cast<USHORT>(rest % sectorsPerTrack);
  return true;
}

USHORT CylindersHolding(ULONG totalSectors, USHORT heads, USHORT sectorsPerTrack, USHORT cylinders) {
  const unsigned long long perCylinder = static_cast<unsigned long long>(heads) * sectorsPerTrack;
  if (perCylinder == 0) return 0;
  // Rounds up, in 64 bits so that the sum cannot overflow: 2000 sectors at 1008 a cylinder need 2.
  const unsigned long long holding = (totalSectors + perCylinder - 1) / perCylinder;
  return holding < cylinders ? static_cast<USHORT>(holding) : cylinders;
}

}  // namespace kelvor
