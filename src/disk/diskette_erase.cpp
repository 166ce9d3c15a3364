/*
 * Erases a diskette in place by rewriting its FATs and root directory; the data sectors are not
 * touched. ZapDiskette asks the user, opens the drive, reads its parameter block, checks the
 * medium and locks the drive before the first write. One EraseRun carries the handle and the block
 * through these steps, and the sector transfers share one static packet. A step that fails before
 * the lock closes what it opened and shows the early abort line; after the lock, a failed table
 * rewrite or media check goes through AbortZap, which also unlocks.
 */
#include "disk/diskette_erase.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "disk/erase_tables.h"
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

namespace kelvor {
namespace {

constexpr USHORT kTableEntries = 64;
constexpr ULONG kPacketLength = 9 + 4 * kTableEntries;  // 265 bytes
// Spare bytes allocated behind the FAT. ClearFat gets the length without them, so they are never
// taken for entries.
constexpr ULONG kFatSlack = 16;
constexpr USHORT kProgressRow = 4;
constexpr USHORT kFirstDotColumn = 5;
constexpr USHORT kAbortRow = 15;
constexpr USHORT kLineColumn = 25;

// The erase's own state, for one run in the window thread.
struct EraseRun {
  char driveName[3] = {0, ':', 0};
  HFILE handle = 0;
  // Set from the lock until the handle is closed; AbortZap unlocks and closes only while it is
  // true.
  bool locked = false;
  BIOSPARAMETERBLOCK bpb = {};
  USHORT nextDotColumn = kFirstDotColumn;
};

// The transfer packet with its fixed table of 64 sectors (entry k: sector
// k + 1 of the medium's size), kept for the program's lifetime.
unsigned char packetBytes[kPacketLength];
// The packet points at the static array, so it must not go to FreeTrackLayout, which would call
// delete[] on memory that new[] did not supply.
TrackLayoutPacket packet{packetBytes, kTableEntries};

// Writes exactly `length` characters without looking for a terminator, so the text must be at
// least that long. A failure is reported, but the erase goes on.
void WriteAt(const char* text, USHORT length, USHORT row, USHORT column, USHORT location) {
  const APIRET rc = VioWrtCharStr(text, length, row, column, editor.presentationSpace);
  if (rc != NO_ERROR) ReportSystemError(rc, location, editor.frameWindow);
}

void WriteDot(EraseRun& run, USHORT location) {
  WriteAt(".", 1, kProgressRow, run.nextDotColumn++, location);
}

// The early end, before the drive is locked: the window cleared and the
// short abort line.
void ShowEarlyAbort(USHORT location) {
  ClearTextWindow();
  WriteAt(textTable[kTextEraseNotBegun], 16, kAbortRow, kLineColumn, location);
}

// For a refusal after the drive was opened but before it was locked: closing is enough, with
// nothing to unlock.
void CloseAndAbortEarly(EraseRun& run, USHORT location) {
  DosClose(run.handle);
  ShowEarlyAbort(location);
}

// Lock, unlock and redetermine all take a one-byte parameter of 0 and one data byte, so a single
// call form serves them. The error is returned unreported, because each caller names its own
// location.
APIRET DriveCommand(const EraseRun& run, ULONG function) {
  BYTE parameter = 0;
  BYTE data = 0;
  ULONG parameterLength = sizeof parameter;
  ULONG dataLength = sizeof data;
  return DosDevIOCtl(run.handle, IOCTL_DISK, function, &parameter, sizeof parameter, &parameterLength, &data,
                     sizeof data, &dataLength);
}

// Ends a run that failed after the lock. A failed unlock is reported, yet the handle is still
// closed. Sectors already written stay as they are; nothing is restored.
void AbortZap(EraseRun& run) {
  if (run.locked) {
    const APIRET rc = DriveCommand(run, DSK_UNLOCKDRIVE);
    if (rc != NO_ERROR) ReportSystemError(rc, kLocationEraseAbort, editor.frameWindow);
    DosClose(run.handle);
    run.locked = false;
  }
  ClearTextWindow();
  WriteAt("Z A P  Aborted !", 16, kAbortRow, kLineColumn, kLocationEraseAbort);
}

// Moves `count` consecutive sectors from logical sector `first` on, track by
// track: 0 on success, 1 after reporting a failure.
int TransferSectors(const EraseRun& run, unsigned char* buffer, ULONG count, ULONG first, ULONG function) {
  const USHORT sectorSize = run.bpb.usBytesPerSector;
  const ULONG perTrack = run.bpb.usSectorsPerTrack;
  // EraseRefusal has ruled out 0 sectors per track and 0 heads, so neither division below is by
  // zero. Its limit of 36 sectors per track also keeps each transfer within the 64 table entries.
  const ULONG perCylinder = perTrack * run.bpb.cHeads;
  SetTrackLayoutSectorSize(packet, sectorSize);
  ULONG moved = 0;
  while (count != 0) {
    const ULONG cylinder = first / perCylinder;
    const ULONG remainder = first % perCylinder;
    const ULONG head = remainder / perTrack;
    const ULONG index = remainder % perTrack;
    // A packet names one cylinder and head, so a transfer stops at the end of the track. With 18
    // sectors per track and 2 heads, 20 sectors from sector 19 start at cylinder 0, head 1, index
    // 1: 17 are moved, then 3 from sector 36, which is cylinder 1, head 0, index 0.
    ULONG sectors = perTrack - index;
    if (sectors > count) sectors = count;
    count -= sectors;
    SetTrackLayoutHeader(packet, 1,
                         TrackPosition{static_cast<USHORT>(cylinder), static_cast<USHORT>(head),
                                       static_cast<USHORT>(index)},
                         static_cast<USHORT>(sectors));
    ULONG parameterLength = kPacketLength;
    ULONG dataLength = sectors * sectorSize;
    const APIRET rc = DosDevIOCtl(run.handle, IOCTL_DISK, function, packetBytes, kPacketLength, &parameterLength,
                                  buffer + moved, sectors * sectorSize, &dataLength);
    if (rc != NO_ERROR) {
      ReportSystemError(rc, kLocationEraseTransfer, editor.frameWindow);
      return 1;
    }
    moved += sectors * sectorSize;
    first += sectors;
  }
  return 0;
}

int ClearRootDirectory(const EraseRun& run, bool saveLabel) {
  const BIOSPARAMETERBLOCK& bpb = run.bpb;
  // The root directory follows the reserved sectors and the FATs: 1 reserved sector and 2 FATs of
  // 9 sectors put it at logical sector 19.
  const ULONG first = bpb.usReservedSectors + static_cast<ULONG>(bpb.cFATs) * bpb.usSectorsPerFAT;
  const ULONG sectors = (bpb.cRootEntries + 15u) / 16u;
  const ULONG length = static_cast<ULONG>(bpb.usBytesPerSector) * sectors;
  unsigned char* root = new (std::nothrow) unsigned char[length + 1];
  if (root == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationEraseRootMemory, editor.frameWindow);
    return 1;
  }
  // Without a label to save, these zeros are written as they are and the old directory is not
  // read.
  std::memset(root, 0, length);
  if (saveLabel) {
    // The FATs are already cleared by now; if this read fails, the directory on the diskette keeps
    // its old entries.
    if (TransferSectors(run, root, sectors, first, DSK_READTRACK) != 0) {
      delete[] root;
      return 1;
    }
    KeepOnlyVolumeLabel(root, length);
  }
  const int result = TransferSectors(run, root, sectors, first, DSK_WRITETRACK);
  delete[] root;
  return result;
}

// Rewrites every FAT copy with its clusters freed: 0 when done.
int ClearFats(EraseRun& run) {
  const BIOSPARAMETERBLOCK& bpb = run.bpb;
  const ULONG length = static_cast<ULONG>(bpb.usBytesPerSector) * bpb.usSectorsPerFAT;
  unsigned char* fat = new (std::nothrow) unsigned char[length + kFatSlack];
  if (fat == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationEraseStart, editor.frameWindow);
    return 1;
  }
  // Only the first copy is read. If that fails, nothing has been written yet.
  int failed = TransferSectors(run, fat, bpb.usSectorsPerFAT, bpb.usReservedSectors, DSK_READTRACK);
  if (failed == 0) {
    WriteDot(run, kLocationEraseFatReadDot);
    ClearFat(fat, length, EraseUses16BitEntries(bpb));
    WriteDot(run, kLocationEraseFatClearedDot);
    failed = TransferSectors(run, fat, bpb.usSectorsPerFAT, bpb.usReservedSectors, DSK_WRITETRACK);
  }
  // The second copy receives the cleared first one, so both end up with the bad-cluster marks of
  // the first.
  if (failed == 0 && bpb.cFATs == 2) {
    failed = TransferSectors(run, fat, bpb.usSectorsPerFAT, bpb.usReservedSectors + bpb.usSectorsPerFAT,
                             DSK_WRITETRACK);
    if (failed != 0) DosBeep(200, 200);
  }
  delete[] fat;
  if (failed == 0) WriteDot(run, kLocationEraseFatsWrittenDot);
  return failed;
}

bool Confirmed(char letter) {
  ComposedMessage composing;
  FormatMessageBody("%s %c ?", textTable[kTextEraseQuestion], letter);
  SetMessageTitle(textTable[kTextZapTitle]);
  return AskYesNo(editor.frameWindow, kComposedMessage) != 0;
}

// OPEN_FLAGS_DASD opens the drive as a whole instead of a file on it, which the sector transfers
// need. The handle stays open on success, and the later steps must close it.
bool OpenDiskette(EraseRun& run) {
  ULONG flags = OPEN_FLAGS_DASD | OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYWRITE |
                OPEN_ACCESS_READWRITE;
  if ((editor.osVersion & 0xFF) != 10) flags |= OPEN_FLAGS_NO_CACHE;
  ULONG action = 0;
  const APIRET rc = DosOpen(run.driveName, &run.handle, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, flags, nullptr);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationEraseOpen, editor.frameWindow);
    ShowEarlyAbort(kLocationEraseOpen);
    return false;
  }
  return true;
}

// Later sector positions and buffer sizes are computed from the block filled here. On failure the
// handle is closed, so the caller only has to return.
bool ReadParameterBlock(EraseRun& run) {
  BYTE parameters[2] = {1, 0};
  ULONG parameterLength = sizeof parameters;
  ULONG dataLength = sizeof run.bpb;
  const APIRET rc = DosDevIOCtl(run.handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, parameters, sizeof parameters,
                                &parameterLength, &run.bpb, sizeof run.bpb, &dataLength);
  if (rc != NO_ERROR) {
    DosClose(run.handle);
    ReportSystemError(rc, kLocationEraseParameters, editor.frameWindow);
    ShowEarlyAbort(kLocationEraseParameters);
    return false;
  }
  return true;
}

// The media checks before anything is locked or written.
bool IsErasable(EraseRun& run) {
  // Must come before the first transfer, since TransferSectors relies on the limits checked here.
  const USHORT refusal = EraseRefusal(run.bpb);
  if (refusal == 0) return true;
  ShowWarning(editor.frameWindow, refusal);
  if (refusal != kEraseNotDisketteWarning) DosBeep(100, 200);
  CloseAndAbortEarly(run, kLocationEraseOpen);
  return false;
}

bool LockDrive(EraseRun& run) {
  const APIRET rc = DriveCommand(run, DSK_LOCKDRIVE);
  if (rc != NO_ERROR) {
    DosClose(run.handle);
    ReportSystemError(rc, kLocationEraseLock, editor.frameWindow);
    ShowEarlyAbort(kLocationEraseLockAbortLine);
    return false;
  }
  // From here on a failure must end in AbortZap, or the drive would stay locked.
  run.locked = true;
  return true;
}

}  // namespace

void ZapDiskette() {
  if (!WinSetWindowText(editor.frameWindow, textTable[kTextEraseTitle])) {
    ReportWindowError(kLocationEraseTitle, editor.frameWindow);
  }
  const bool saveLabel = IsChecked(IDM_SAVE_LABEL);
  EraseRun run;
  run.driveName[0] = editor.zapDrive;
  // After a No the drive has not been opened and the text window is unchanged.
  if (!Confirmed(editor.zapDrive)) return;

  ClearTextWindow();
  WriteAt(textTable[kTextErasing], 23, 2, 5, kLocationEraseStart);
  if (!OpenDiskette(run)) return;
  WriteDot(run, kLocationEraseStart);
  if (!ReadParameterBlock(run)) return;
  WriteDot(run, kLocationEraseStart);
  if (!IsErasable(run)) return;
  if (!LockDrive(run)) return;
  WriteDot(run, kLocationEraseStart);

  // The FATs come first, and a failure there skips the root directory.
  if (ClearFats(run) != 0 || ClearRootDirectory(run, saveLabel) != 0) {
    AbortZap(run);
    return;
  }
  // Makes the system look at the medium afresh, so that it does not go on using what it knew of
  // the old contents. This needs the handle, so it comes before the close.
  const APIRET redetermined = DriveCommand(run, DSK_REDETERMINEMEDIA);
  if (redetermined != NO_ERROR) {
    ReportSystemError(redetermined, kLocationEraseRedetermine, editor.frameWindow);
    AbortZap(run);
    return;
  }
  WriteDot(run, kLocationEraseRedeterminedDot);
  // The tables are already written, so a failed unlock or close is only reported and the run still
  // ends with the success line.
  const APIRET unlocked = DriveCommand(run, DSK_UNLOCKDRIVE);
  if (unlocked != NO_ERROR) ReportSystemError(unlocked, kLocationEraseUnlock, editor.frameWindow);
  WriteDot(run, kLocationEraseUnlockedDot);
  const APIRET closed = DosClose(run.handle);
  if (closed != NO_ERROR) ReportSystemError(closed, kLocationEraseClose, editor.frameWindow);
  WriteDot(run, kLocationEraseClosedDot);
  run.locked = false;
  DosBeep(1500, 120);
  WriteAt("E R A S E D !", 13, 17, kLineColumn, kLocationEraseDoneLine);
}

}  // namespace kelvor
