#include "fat/write_back.h"

#include "fat/logical_drive.h"
#include "disk/physical_disk.h"
#include "core/text_window.h"
#include "disk/track_layout.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "view/status_bar.h"

namespace kelvor {
namespace {


// The sector the editor now shows on its current target.
ULONG CurrentSector() { return editor.mode == EditorMode::Volume ? editor.volumeSector : editor.diskSector; }

// The packet holds the sector now shown, read from the disk or drive shown.
bool PacketIsOfCurrentTarget() {
  const char origin = CurrentTransferOrigin();
  if (editor.transferPacket.bytes == nullptr || origin == 0 || editor.transferPacket.origin != origin) return false;
  if (IsDiskMode(editor.mode) && editor.diskSpec[0] != origin) return false;
  return editor.transferPacket.sector == CurrentSector();
}

void WritePhysicalSector() {
  const HWND frame = editor.frameWindow;
  USHORT handle = 0;
  APIRET rc = RequestDiskHandle(handle);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationDiskHandle, frame);
    return;
  }
  if (editor.activeBuffer != nullptr) {
    ULONG parameterLength = TrackLayoutLength(editor.transferPacket);
    ULONG dataLength = kTransferDataLength;
    rc = DosDevIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_WRITEPHYSTRACK, editor.transferPacket.bytes,
                     TrackLayoutLength(editor.transferPacket), &parameterLength, editor.activeBuffer->bytes,
                     kTransferDataLength, &dataLength);
    if (rc == NO_ERROR) {
      ShowSectorWritten();
    } else {
      ReportSystemError(rc, kLocationDiskWrite, frame);
    }
  }
  rc = ReleaseDiskHandle(handle);
  if (rc != NO_ERROR) ReportSystemError(rc, kLocationDiskRelease, frame);
}

}  // namespace

void WriteBackSector(HWND owner) {
  // Part of a sector is never written.
  if (editor.mode == EditorMode::Volume && HasUncarriedSectorSize()) {
    WarnOfUncarriedSectorSize(owner);
    return;
  }
  if (!PacketIsOfCurrentTarget()) {
    ReportNothingRead(editor.mode == EditorMode::Volume ? kLocationVolumeRefused : kLocationDiskWrite,
                      editor.frameWindow);
    return;
  }
  // Both questions name the sector the bytes go to: the one read last, which
  // the status line shows. After a switch of buffers it is not the sector
  // the buffer was read from (that is how a sector is copied onto another).
  const unsigned long target = ShownSectorNumber();
  {
    ComposedMessage hold;
    SetMessageTitle(textTable[kTextWriteBackTitle]);
    FormatMessageBody(textTable[kTextWriteBackFirstQuestion], target);
    if (AskYesNo(owner, kComposedMessage) == 0) return;
  }
  {
    ComposedMessage hold;
    SetMessageTitle(textTable[kTextWriteBackTitle]);
    if (IsDiskMode(editor.mode)) {
      FormatMessageBody(textTable[kTextWriteBackDisk0 - DiskNumberOf(editor.mode)], textTable[kTextWriteBackLead],
                        target);
    } else {
      const char drive[3] = {editor.driveSpec[0], ':', 0};
      FormatMessageBody(textTable[kTextWriteBackVolume], textTable[kTextWriteBackLead], target, drive);
    }
    if (AskYesNo(owner, kComposedMessage) == 0) return;
  }
  if (IsDiskMode(editor.mode)) {
    WritePhysicalSector();
  } else {
    WriteLogicalSector();
  }
}

}  // namespace kelvor
