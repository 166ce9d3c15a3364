#include "disk/physical_disk.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/text_window.h"
#include "disk/track_layout.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"

namespace kelvor {

namespace {

constexpr int kMaxPhysicalDisks = 4;
constexpr int kGeometryLineRoom = 83;

void RedrawSectorView() {
  if (editor.redrawSectorView != nullptr) editor.redrawSectorView();
}


// The format string comes from textTable, so the argument type has to match its conversion: this
// overload serves entries that take an unsigned long, the next one those that take an unsigned.
// Text beyond 82 characters is cut, which keeps strlen within the buffer.
void WriteGeometryLine(USHORT row, int entry, unsigned long value, char* line) {
  std::snprintf(line, kGeometryLineRoom, textTable[entry], value);
  VioWrtCharStr(line, static_cast<USHORT>(std::strlen(line)), row, 0, editor.presentationSpace);
}

void WriteGeometryLine(USHORT row, int entry, unsigned value, char* line) {
  std::snprintf(line, kGeometryLineRoom, textTable[entry], value);
  VioWrtCharStr(line, static_cast<USHORT>(std::strlen(line)), row, 0, editor.presentationSpace);
}

}  // namespace

ULONG DiskTotalSectors(const DEVICEPARAMETERBLOCK& device) {
  const unsigned long long product =
      static_cast<unsigned long long>(device.cCylinders) * device.cHeads * device.cSectorsPerTrack;
  if (device.cTotalSectors != 0 && device.cTotalSectors < product) return device.cTotalSectors;
  return product > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(product);
}

// A handle obtained here has to go back through ReleaseDiskHandle. It is 0 until the call fills it
// in.
APIRET RequestDiskHandle(USHORT& handle) {
  handle = 0;
  return DosPhysicalDisk(INFO_GETIOCTLHANDLE, &handle, sizeof handle, editor.diskSpec, sizeof editor.diskSpec);
}

// For this function the handle travels as the parameter, not as the data, hence the null data
// pointer.
APIRET ReleaseDiskHandle(USHORT handle) {
  return DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &handle, sizeof handle);
}

void RedrawAfterTransfer() { RedrawSectorView(); }

void ShowSectorWritten() {
  editor.clean = 1;
  EndTypingHistory(editor.typingHistory);
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  EnableItem(IDM_WRITE_FILE_ELEMENT, false);
  ClearTextWindow();
  VioSetOrg(0, 0, editor.presentationSpace);
  RedrawAfterTransfer();
}

namespace {

// Whether a disk below the count can be opened: a machine's disks need not be
// numbered without a gap, and a disk that is not there gets no command.
bool DiskAnswers(USHORT disk) {
  char unit[3] = {static_cast<char>('1' + disk), ':', 0};
  USHORT handle = 0;
  if (DosPhysicalDisk(INFO_GETIOCTLHANDLE, &handle, sizeof handle, unit, sizeof unit) != NO_ERROR) return false;
  DosPhysicalDisk(INFO_FREEIOCTLHANDLE, nullptr, 0, &handle, sizeof handle);
  return true;
}

}  // namespace

void CountPhysicalDisks() {
  USHORT count = 0;
  const APIRET rc = DosPhysicalDisk(INFO_COUNT_PARTITIONABLE_DISKS, &count, sizeof count, nullptr, 0);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationDiskCount, editor.frameWindow);
    return;
  }
  for (USHORT disk = 0; disk < kMaxPhysicalDisks; ++disk) {
    const bool present = disk < count && DiskAnswers(disk);
    EnableItem(static_cast<USHORT>(IDM_DISK_FORMAT_0 + disk), present);
    EnableItem(static_cast<USHORT>(IDM_EDIT_DISK_0 + disk), present);
    EnableItem(static_cast<USHORT>(IDM_SURFACE_DISK_0 + disk), present);
  }
}

void ShowPhysicalDisk() {
  const HWND owner = editor.frameWindow;
  if (!WinSetWindowText(editor.frameWindow, textTable[kTextPhysicalDiskTitle])) {
    ReportWindowError(kLocationPhysicalDiskTitle, owner);
  }
  char* line = new (std::nothrow) char[kGeometryLineRoom];
  if (line == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationDiskLineMemory, owner);
    return;
  }
  USHORT handle = 0;
  APIRET rc = RequestDiskHandle(handle);
  SetCursorShape();
  EnableItem(IDM_PRINT_BUFFER_MENU, true);
  if (rc != NO_ERROR) ReportSystemError(rc, kLocationDiskGeometryHandle, owner);

  BYTE command = 0;
  ULONG parameterLength = sizeof command;
  DEVICEPARAMETERBLOCK device = {};
  ULONG dataLength = sizeof device;
  const APIRET parametersRc = DosDevIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_GETPHYSDEVICEPARAMS, &command,
                                          sizeof command, &parameterLength, &device, sizeof device, &dataLength);
  if (parametersRc == NO_ERROR) {
    editor.diskGeometry.cylinders = device.cCylinders;
    editor.diskGeometry.heads = device.cHeads;
    editor.diskGeometry.sectorsPerTrack = device.cSectorsPerTrack;
    editor.diskGeometry.totalSectors = DiskTotalSectors(device);
  }
  const DiskGeometry& geometry = editor.diskGeometry;
  if (editor.diskSector >= geometry.totalSectors) {
    editor.diskSector = geometry.totalSectors == 0 ? 0 : geometry.totalSectors - 1;
  }
  editor.blockShown = 1;
  if (parametersRc != NO_ERROR) {
    ReportSystemError(parametersRc, kLocationDiskParameters, owner);
  } else if (editor.mode == EditorMode::Idle) {
    WriteGeometryLine(3, kTextCylindersLine, static_cast<unsigned>(geometry.cylinders), line);
    WriteGeometryLine(4, kTextHeadsLine, static_cast<unsigned>(geometry.heads), line);
    WriteGeometryLine(5, kTextSectorsPerTrackLine, static_cast<unsigned>(geometry.sectorsPerTrack), line);
    WriteGeometryLine(6, kTextTotalSectorsLine, static_cast<unsigned long>(geometry.totalSectors), line);
  }
  if (IsDiskMode(editor.mode) || editor.mode == EditorMode::PartitionView) ReadPhysicalSector(handle);

  rc = ReleaseDiskHandle(handle);
  if (rc != NO_ERROR) ReportSystemError(rc, kLocationDiskGeometryRelease, owner);
  delete[] line;
}

void ReadPhysicalSector(USHORT handle) {
  const bool reportFailures = IsDiskMode(editor.mode);
  const DiskGeometry& geometry = editor.diskGeometry;
  // Until this read succeeds the buffer holds no sector of the position the
  // status line names: nothing may be written back, and no typed change of
  // the sector before may be taken back into it.
  FreeTrackLayout(editor.transferPacket);
  EndTypingHistory(editor.typingHistory);
  TrackPosition position = {};
  // A device that answers no heads or no sectors per track gives no place to
  // read: refuse before any division.
  if (geometry.heads == 0 || geometry.sectorsPerTrack == 0) {
    if (reportFailures) ReportZeroGeometry(kLocationDiskRead, editor.frameWindow);
    return;
  }
  // A sector whose cylinder does not fit the packet is not read: a disk has
  // no positioned read to fall back on.
  if (!LocateSector(editor.diskSector, geometry.heads, geometry.sectorsPerTrack, position)) {
    if (reportFailures) {
      ClearTextWindow();
      ReportSystemError(ERROR_SECTOR_NOT_FOUND, kLocationDiskRead, editor.frameWindow);
    }
    return;
  }
  TrackLayoutPacket packet = BuildTrackLayout(geometry.sectorsPerTrack);
  if (packet.bytes == nullptr) return;  // reported; the previous packet stays
  SetTrackLayoutHeader(packet, 0, position, 1);
  if (editor.activeBuffer == nullptr) {
    FreeTrackLayout(packet);
    return;
  }

  ULONG parameterLength = TrackLayoutLength(packet);
  ULONG dataLength = kTransferDataLength;
  const APIRET rc = DosDevIOCtl(handle, IOCTL_PHYSICALDISK, PDSK_READPHYSTRACK, packet.bytes,
                                TrackLayoutLength(packet), &parameterLength, editor.activeBuffer->bytes,
                                kTransferDataLength, &dataLength);
  // The packet of a good read becomes the transfer packet. After a failed
  // read there is none: the status line names the sector that failed, so no
  // write-back may go to the sector read before it.
  if (rc == NO_ERROR) {
    packet.origin = editor.diskSpec[0];
    packet.sector = editor.diskSector;
    packet.trackPlace = true;
    editor.transferPacket = packet;
  }
  // In the partition view the result is left for the viewer, unreported.
  if (!reportFailures) {
    if (rc != NO_ERROR) FreeTrackLayout(packet);
    return;
  }
  if (rc == NO_ERROR) {
    RedrawSectorView();
  } else {
    // No row of the sector shown before stays beside the packet: the status
    // line names the sector that failed.
    ClearTextWindow();
    DumpTrackLayout(packet);
    FreeTrackLayout(packet);
    ReportSystemError(rc, kLocationDiskRead, editor.frameWindow);
  }
}

}  // namespace kelvor
