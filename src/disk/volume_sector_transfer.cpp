/*
 * Moves one sector between a buffer and a volume handle, first by track IOCtl and then by file
 * pointer. ReadVolumeSector works out the sector's place and leaves it in the packet's header and
 * trackPlace; WriteVolumeSector computes no place of its own, so it needs the packet of the read
 * before it. Its fallback takes the number from packet.sector, which is not set here and is the
 * caller's to fill.
 */
#include "disk/volume_sector_transfer.h"

#include <cstdint>

#include "core/sector_location.h"
#include "core/editor_state.h"
#include "messages/location_codes.h"

namespace kelvor {
namespace {


void Report(StepReport report, APIRET rc, USHORT location) {
  // Success and a null callback are both ignored, so callers pass each result without testing it.
  if (rc != NO_ERROR && report != nullptr) report(rc, location);
}

// The category-8 lock and unlock of the drive (parameter and data 1 byte).
APIRET LockCommand(HFILE handle, ULONG function) {
  BYTE command = 0;
  ULONG commandLength = sizeof command;
  BYTE reply = 0;
  ULONG replyLength = sizeof reply;
  return DosDevIOCtl(handle, IOCTL_DISK, function, &command, sizeof command, &commandLength, &reply, sizeof reply,
                     &replyLength);
}

// The positioned write of the sector under the drive's lock; true when the
// whole sector was written.
bool WriteByPosition(HFILE handle, const BIOSPARAMETERBLOCK& bpb, ULONG sector, const unsigned char* buffer,
                     StepReport report) {
  APIRET rc = PositionAtSector(handle, bpb, sector);
  Report(report, rc, kLocationWritePosition);
  ULONG count = 0;
  if (rc == NO_ERROR) {
    rc = LockCommand(handle, DSK_LOCKDRIVE);
    Report(report, rc, kLocationWriteLock);
    if (rc == NO_ERROR) {
      rc = DosWrite(handle, buffer, PositionedLength(bpb), &count);
      Report(report, rc, kLocationWriteFallback);
      // Runs after a failed write too, so that the drive does not stay locked. A failed unlock is
      // reported but does not change the result.
      Report(report, LockCommand(handle, DSK_UNLOCKDRIVE), kLocationWriteUnlock);
    }
  }
  // count is still 0 when positioning or locking failed, so those cases also end as not written
  // and add a write fault to the report.
  const bool written = count == bpb.usBytesPerSector && count != 0;
  if (!written) Report(report, ERROR_WRITE_FAULT, kLocationWriteShort);
  return written;
}

}  // namespace

APIRET PositionAtSector(HFILE handle, const BIOSPARAMETERBLOCK& bpb, ULONG sector) {
  // Tested before the subtraction, which would wrap round in unsigned arithmetic.
  if (sector < bpb.cHiddenSectors || bpb.usBytesPerSector == 0) return ERROR_SECTOR_NOT_FOUND;
  // With 63 hidden sectors of 512 bytes, sector 100 lies at 37 x 512 = 18944. The product needs 64
  // bits: from 8388608 sectors on it passes 32.
  std::uint64_t offset = std::uint64_t{sector - bpb.cHiddenSectors} * bpb.usBytesPerSector;
  ULONG actual = 0;
  // DosSetFilePtr takes a signed 32-bit distance: larger offsets go in steps.
  constexpr std::uint64_t kStep = 0x40000000;
  std::uint64_t first = offset < kStep ? offset : kStep;
  APIRET rc = DosSetFilePtr(handle, static_cast<LONG>(first), FILE_BEGIN, &actual);
  offset -= first;
  // The first step counts from the start, the others from where the last one ended: 0x90000000
  // goes as 0x40000000 twice, then 0x10000000. A failed step ends the loop and leaves the pointer
  // part of the way.
  while (rc == NO_ERROR && offset > 0) {
    const std::uint64_t step = offset < kStep ? offset : kStep;
    rc = DosSetFilePtr(handle, static_cast<LONG>(step), FILE_CURRENT, &actual);
    offset -= step;
  }
  return rc;
}

ULONG PositionedLength(const BIOSPARAMETERBLOCK& bpb) {
  const ULONG size = bpb.usBytesPerSector;
  return size < kSectorBufferSize ? size : kSectorBufferSize - 1;
}

APIRET ReadVolumeSector(HFILE handle, const BIOSPARAMETERBLOCK& bpb, ULONG sector, unsigned char* buffer,
                        TrackLayoutPacket& packet, StepReport report) {
  TrackPosition position = {};
  // trackPlace says that the packet can address the sector, not that the IOCtl worked. It stays
  // true when the positioned read had to help, so a later write tries the track first again.
  packet.trackPlace = packet.bytes != nullptr && IsCarriedSectorSize(bpb.usBytesPerSector) &&
                      LocateSector(sector, bpb.cHeads, bpb.usSectorsPerTrack, position);
  // This starting value sends a sector without a track place on to the positioned read.
  APIRET rc = ERROR_SECTOR_NOT_FOUND;
  if (packet.trackPlace) {
    // The packet may have been built for another sector size, so its table is set to the volume's
    // own.
    SetTrackLayoutSectorSize(packet, bpb.usBytesPerSector);
    SetTrackLayoutHeader(packet, 0, position, 1);
    ULONG parameterLength = TrackLayoutLength(packet);
    ULONG dataLength = kTransferDataLength;
    rc = DosDevIOCtl(handle, IOCTL_DISK, DSK_READTRACK, packet.bytes, TrackLayoutLength(packet), &parameterLength,
                     buffer, kTransferDataLength, &dataLength);
  }
  if (rc == NO_ERROR) return rc;
  // The positioned read, not reported on its own when it works.
  rc = PositionAtSector(handle, bpb, sector);
  Report(report, rc, kLocationReadPosition);
  if (rc != NO_ERROR) return rc;
  ULONG got = 0;
  rc = DosRead(handle, buffer, PositionedLength(bpb), &got);
  Report(report, rc, kLocationReadFallback);
  // DosRead can succeed with fewer bytes than asked, so the count is compared as well. This fault
  // is returned but not passed to report.
  if (rc == NO_ERROR && got != PositionedLength(bpb)) rc = ERROR_READ_FAULT;
  return rc;
}

bool WriteVolumeSector(HFILE handle, const BIOSPARAMETERBLOCK& bpb, const TrackLayoutPacket& packet,
                       const unsigned char* buffer, StepReport report) {
  if (packet.bytes == nullptr || !IsCarriedSectorSize(bpb.usBytesPerSector)) return false;
  if (packet.trackPlace) {
    ULONG parameterLength = TrackLayoutLength(packet);
    ULONG dataLength = kTransferDataLength;
    const APIRET rc = DosDevIOCtl(handle, IOCTL_DISK, DSK_WRITETRACK, packet.bytes, TrackLayoutLength(packet),
                                  &parameterLength, const_cast<unsigned char*>(buffer), kTransferDataLength,
                                  &dataLength);
    if (rc == NO_ERROR) return true;
  }
  // The failed track write is not reported; only the steps of this second attempt are.
  return WriteByPosition(handle, bpb, packet.sector, buffer, report);
}

}  // namespace kelvor
