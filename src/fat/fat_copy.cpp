#include "fat/fat_copy.h"

#include "fat/logical_drive.h"
#include "core/sector_location.h"
#include "disk/track_layout.h"
#include "disk/volume_sector_transfer.h"
#include "core/fat_volume.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "core/editor_state.h"

namespace kelvor {

namespace {


void ShowPointer(LONG pointer) {
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, pointer, FALSE));
}

// Reads the FAT sector s into `into` (bytes per sector long): the track packet
// first, then the positioned read. False ends the loading.
bool ReadFatSector(HFILE handle, TrackLayoutPacket& packet, ULONG s, unsigned char* into) {
  const HWND frame = editor.frameWindow;
  const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  TrackPosition position = {};
  APIRET rc = ERROR_SECTOR_NOT_FOUND;
  if (packet.bytes != nullptr && LocateSector(s, bpb.cHeads, bpb.usSectorsPerTrack, position)) {
    SetTrackLayoutHeader(packet, 0, position, 1);
    ULONG parameterLength = TrackLayoutLength(packet);
    ULONG dataLength = bpb.usBytesPerSector;
    rc = DosDevIOCtl(handle, IOCTL_DISK, DSK_READTRACK, packet.bytes, TrackLayoutLength(packet),
                     &parameterLength, into, bpb.usBytesPerSector, &dataLength);
  }
  if (rc == NO_ERROR) return true;
  rc = PositionAtSector(handle, bpb, s);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationFatCopyPosition, frame);
    return false;
  }
  ULONG got = 0;
  rc = DosRead(handle, into, bpb.usBytesPerSector, &got);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationFatCopyRead, frame);
    return false;
  }
  if (got < bpb.usBytesPerSector) {
    ReportSystemError(ERROR_READ_FAULT, kLocationFatCopyRead, frame);
    DumpTrackLayout(packet);
    return false;
  }
  return true;
}

// False after warning 49: the command ends there.
bool ReadCopy(HFILE handle) {
  FatVolumeInfo& volume = editor.fatVolume;
  const BIOSPARAMETERBLOCK& bpb = volume.bpb;
  const ULONG size = FatCopySize(bpb);
  if (size > kFatCopyLimit) {
    ShowWarning(editor.frameWindow, kFatTooLargeWarning);
    volume.copyRefused = 1;
    return false;
  }
  if (!MakeFatCopy(volume, size)) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationFatCopyMemory, editor.frameWindow);
    return true;
  }
  ShowPointer(SPTR_WAIT);
  TrackLayoutPacket packet = BuildTrackLayout(bpb.usSectorsPerTrack);
  // Whole sectors of the volume's own size (IsFatVolume: one a packet carries).
  if (packet.bytes != nullptr) SetTrackLayoutSectorSize(packet, bpb.usBytesPerSector);
  ULONG s = FirstFatSector(bpb);
  for (ULONG i = 0; i < bpb.usSectorsPerFAT; ++i, ++s) {
    if (!ReadFatSector(handle, packet, s, volume.copy.data() + i * bpb.usBytesPerSector)) break;
  }
  FreeTrackLayout(packet);
  ShowPointer(SPTR_ARROW);
  return true;
}

}  // namespace

void LoadFatCopy(void (*continueWithMap)()) {
  const HWND frame = editor.frameWindow;
  HFILE handle = NULLHANDLE;
  APIRET rc = OpenDrive(false, handle);
  if (rc != NO_ERROR) {
    if (rc == ERROR_DISK_CHANGE) {
      ApplyDiskChangeRule(editor.driveSpec[0]);
    } else if (rc != ERROR_NOT_READY) {
      ReportSystemError(rc, kLocationFatCopyOpen, frame);
    }
    return;
  }
  bool goOn = true;
  if (!editor.nonDosMode) {
    // The copy is sized by the parameter block of the medium now in the
    // drive, and its entry width by that volume's cluster count.
    rc = ReadVolumeBpb(handle);
    if (rc != NO_ERROR) ReportSystemError(rc, kLocationFatCopyParameters, frame);
    // The allocation sizes the copy's entries: asked for a FAT drive's copy
    // only. For any other drive the survey that comes before (in MapDrive)
    // or after (in OpenVolume) holds it; a FAT32 volume's count of free
    // clusters reads its whole FAT.
    const char letter = editor.driveSpec[0];
    FSALLOCATE allocation = {};
    if (letter >= 'A' && letter <= 'Z' && IsFatDrive(letter) &&
        DosQueryFSInfo(static_cast<ULONG>(letter - 'A' + 1), FSIL_ALLOC, &allocation, sizeof allocation) ==
            NO_ERROR) {
      editor.fatVolume.allocation = allocation;
      editor.fatVolume.allocationDrive = letter;
    }
    if (rc == NO_ERROR && IsFat12Or16Volume() && !editor.fatVolume.loaded && !editor.fatVolume.copyRefused) {
      goOn = ReadCopy(handle);
    }
  }
  ReportSystemError(DosClose(handle), kLocationFatCopyClose, frame);
  if (goOn && editor.mode != EditorMode::Volume && continueWithMap != nullptr) continueWithMap();
}

}  // namespace kelvor
