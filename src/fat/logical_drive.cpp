/*
 * Surveys the drive letters and takes a chosen volume from its menus to the transfer of single
 * sectors. SurveyDrives fills driveTable and fileSystemTable, on which the FAT tests rely.
 * OpenVolume sets the menus, runs SurveyVolume, has the FAT copy loaded when none is held, works
 * out the volume's size and, in Volume mode, reads volumeSector. ReadLogicalSector leaves its
 * track packet in the editor, and WriteLogicalSector writes through that packet, so a write
 * depends on the last successful read. Handles are closed in the function that opened them, and
 * driveSpec names the drive throughout.
 */
#include "fat/logical_drive.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "fat/fat32_volume.h"
#include "fat/fat_copy.h"
#include "disk/physical_disk.h"
#include "core/text_window.h"
#include "disk/track_layout.h"
#include "disk/volume_sector_transfer.h"
#include "core/fat_volume.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "fat/leave_map.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"

namespace kelvor {
namespace {

constexpr int kLineRoom = 83;
constexpr ULONG kAttachBufferSize = 1024;
constexpr ULONG kOpenAttributes = 0x27;  // archived, system, hidden, read-only

// A failed step of a sector transfer, reported to the main frame.
void ReportStep(APIRET rc, USHORT location) { ReportSystemError(rc, location, editor.frameWindow); }

// Both 'c' and 'C' give 2. Anything but a letter gives -1, which has to be ruled out before the
// result is used as an index.
int LetterIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

// The menu identifiers must run consecutively from drive A: index 2 is the item of drive C.
USHORT MapItem(int index) { return static_cast<USHORT>(IDM_MAP_DRIVE_A + index); }
USHORT EditVolumeItem(int index) { return static_cast<USHORT>(IDM_EDIT_VOLUME_A + index); }

void EnableDriveEntries(int index, bool on) {
  EnableItem(MapItem(index), on);
  EnableItem(EditVolumeItem(index), on);
}

void WriteRow(const char* line, USHORT row) {
  VioWrtCharStr(line, static_cast<USHORT>(std::strlen(line)), row, 0, editor.presentationSpace);
}

// The driver name of a DosQueryFSAttach answer, copied into `name`.
void DriverNameOf(const unsigned char* answer, ULONG answerLength, char* name, std::size_t room) {
  name[0] = 0;
  const FSQBUFFER2* buffer = reinterpret_cast<const FSQBUFFER2*>(answer);
  // The answer starts with four 16-bit fields, 8 bytes, then the drive name with its zero, then
  // the driver name. For "C:" cbName is 2, so the driver name begins at 8 + 2 + 1 = 11.
  const ULONG at = 8u + buffer->cbName + 1u;
  if (at >= answerLength) return;
  std::size_t length = buffer->cbFSDName;
  // The length is held first to the bytes the answer really has, then to what `name` can take with
  // its terminator. `room` must be at least 1.
  if (length > answerLength - at) length = answerLength - at;
  if (length >= room) length = room - 1;
  std::memcpy(name, answer + at, length);
  name[length] = 0;
}

APIRET QueryAttach(const char* driveName, unsigned char* answer, USHORT& type, char* driver, std::size_t room) {
  // The answer buffer must have kAttachBufferSize bytes, since that many are cleared and offered
  // to the system.
  std::memset(answer, 0, kAttachBufferSize);
  ULONG length = kAttachBufferSize;
  const APIRET rc = DosQueryFSAttach(driveName, 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(answer), &length);
  // Cleared before the result is looked at, so after a failed query the caller finds type 0 and an
  // empty driver name.
  type = 0;
  driver[0] = 0;
  if (rc == NO_ERROR) {
    type = reinterpret_cast<const FSQBUFFER2*>(answer)->iType;
    DriverNameOf(answer, length, driver, room);
  }
  return rc;
}

void LeaveMapAfterFailure() {
  if (editor.mode != EditorMode::Map) return;
  // LeaveMap returns at once while mapShown is 0. Setting it here makes the way back work even
  // when the failure came before the map was marked as shown.
  editor.mapShown = 1;
  LeaveMap();
}

// The volume label of an FSINFO answer.
const char* LabelOf(const FSINFO& info, char* label) {
  // The label is cut to 11 characters, so the caller's buffer needs 12 bytes with the terminator.
  std::size_t length = info.vol.cch;
  if (length > 11) length = 11;
  std::memcpy(label, info.vol.szVolLabel, length);
  label[length] = 0;
  return label;
}

// Null while there are no map text lines; the setters below then do nothing, so SurveyVolume can
// run without them.
char* MapLine(int line) { return editor.mapTextLines != nullptr ? editor.mapTextLines[line] : nullptr; }

// Some formats come from textTable, so a changed text there must keep conversions that match the
// argument types passed here.
template <typename... Arguments>
void SetMapLine(int line, const char* format, Arguments... arguments) {
  char* text = MapLine(line);
  if (text == nullptr) return;
  std::snprintf(text, kMapTextLineLength, format, arguments...);
}

void SetMapLineText(int line, const char* text) {
  char* to = MapLine(line);
  if (to == nullptr) return;
  std::snprintf(to, kMapTextLineLength, "%s", text);
}

// Lines 2-5 and 12 from the allocation record and the parameter block.
void FillAllocationLines() {
  const FSALLOCATE& allocation = editor.fatVolume.allocation;
  const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  // Bytes in one cluster: 4 sectors of 512 bytes give 2048, and 60000 such clusters make 122880000
  // bytes.
  const unsigned long unitBytes = static_cast<unsigned long>(allocation.cSectorUnit) * allocation.cbSector;
  SetMapLine(2, textTable[kTextClusters], static_cast<unsigned long>(allocation.cUnit),
             static_cast<unsigned long>(unitBytes * allocation.cUnit));
  SetMapLine(3, textTable[kTextFreeClusters], static_cast<unsigned long>(allocation.cUnitAvail),
             static_cast<unsigned long>(unitBytes * allocation.cUnitAvail));
  SetMapLine(4, textTable[kTextBytesPerSector], static_cast<unsigned>(allocation.cbSector),
             static_cast<unsigned>(bpb.usSectorsPerTrack));
  SetMapLine(5, textTable[kTextSectorsPerCluster], static_cast<unsigned long>(allocation.cSectorUnit),
             static_cast<unsigned>(bpb.cHeads));
  // The 16-bit count is 0 when the volume has too many sectors for it; the 32-bit field then holds
  // the number.
  if (bpb.cSectors != 0) {
    SetMapLine(12, textTable[kTextTotalSectors16], static_cast<unsigned>(bpb.cSectors));
  } else {
    SetMapLine(12, textTable[kTextTotalSectors32], static_cast<unsigned long>(bpb.cLargeSectors));
  }
}

int DeviceTypeEntry(BYTE type) {
  // The table runs downwards for these types: type 2 takes the entry two before
  // kTextDevice360Diskette. The entries for types 0 to 6 must therefore stay adjacent and in this
  // order.
  if (type <= 6) return kTextDevice360Diskette - type;
  if (type == 8) return kTextDeviceOptical;
  if (type == 9) return kTextDevice288Diskette;
  return kTextDeviceOther;
}

// Lines 9-11 from the parameter block. A line whose condition does not hold
// is left empty, so that no text of another volume stays in it.
void FillDeviceLines() {
  const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  SetMapLineText(9, textTable[DeviceTypeEntry(bpb.bDeviceType)]);
  SetMapLineText(10, (bpb.fsDeviceAttr & DEVATTR_NONREMOVABLE) == 0 ? textTable[kTextRemovable] : "");
  SetMapLineText(11, (bpb.fsDeviceAttr & DEVATTR_CHANGELINE) != 0 ? textTable[kTextChangeLine] : "");
}

int AttachTypeEntry(USHORT type) {
  switch (type) {
    case FSAT_CHARDEV: return kTextAttachedCharacterDevice;
    case FSAT_PSEUDODEV: return kTextAttachedPseudoDevice;
    case FSAT_LOCALDRV: return kTextAttachedLocal;
    case FSAT_REMOTEDRV: return kTextAttachedRemote;
    default: return -1;
  }
}

// The menu and button state for a volume that is, or is not, handled as FAT.
void ApplyVolumeMenuState(bool fat) {
  if (!fat) {
    EnableItem(IDM_BOOT_SECTOR, false);
    EnableItem(IDM_FIRST_FAT, false);
    EnableItem(IDM_SECOND_FAT, false);
    EnableItem(IDM_ROOT_DIRECTORY, false);
    EnableItem(IDM_CLUSTER, false);
    ShowDirectoryButtons(false);
    if (editor.assistantOpen) {
      editor.assistantOpen = 0;
      WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
    }
  } else {
    for (USHORT item = IDM_BOOT_SECTOR; item <= IDM_CLUSTER; ++item) EnableItem(item, true);
  }
  // Comes after both branches on purpose: without the non-DOS option the boot sector stays
  // reachable on a volume that is not FAT.
  if (!editor.nonDosMode) EnableItem(IDM_BOOT_SECTOR, true);
}

// Clamps volumeSector into [hidden, hidden + volumeSize - 1].
void ClampVolumeSector() {
  // The sums are made in 64 bits so that hidden sectors plus size cannot wrap. With 63 hidden
  // sectors and a size of 1000, the last sector is 1062; a size of 0 leaves only sector 63.
  const std::uint64_t hidden = editor.fatVolume.bpb.cHiddenSectors;
  std::uint64_t last = editor.volumeSize == 0 ? hidden : hidden + editor.volumeSize - 1;
  if (last > 0xFFFFFFFF) last = 0xFFFFFFFF;
  if (editor.volumeSector > last) editor.volumeSector = static_cast<ULONG>(last);
  if (editor.volumeSector < hidden) editor.volumeSector = static_cast<ULONG>(hidden);
}

}  // namespace

// 'F' is kept for the exact name "FAT". Another name starting with F, such as "FAT32", gives 'f',
// so IsFatDrive does not take it for FAT; "HPFS" gives 'H', and a missing or empty name '?'.
char FileSystemMark(const char* driverName) {
  if (driverName == nullptr || driverName[0] == 0) return '?';
  if (std::strcmp(driverName, "FAT") == 0) return 'F';
  return driverName[0] == 'F' ? 'f' : driverName[0];
}

// Asks the system anew instead of using the survey's table. The comparison respects case, and a
// failed query counts as no match.
bool DriverIsNamed(const char* name) {
  unsigned char answer[kAttachBufferSize];
  USHORT type = 0;
  char driver[16] = {};
  const char driveName[3] = {editor.driveSpec[0], ':', 0};
  return QueryAttach(driveName, answer, type, driver, sizeof driver) == NO_ERROR && std::strcmp(driver, name) == 0;
}

bool IsFatDrive(char letter) {
  const int index = LetterIndex(letter);
  // The answer rests on the mark stored for the letter, not on the medium now in the drive.
  return index >= 0 && editor.fileSystemTable[index] == 'F';
}

bool IsFat12Or16Volume() {
  // The mark belongs to the letter, the other two tests to the parameter block held. The answer
  // therefore fits the drive only once ReadVolumeBpb has run for it.
  return IsFatDrive(editor.driveSpec[0]) && !editor.nonDosMode && FatFieldsUsable(editor.fatVolume.bpb) &&
         IsCarriedSectorSize(editor.fatVolume.bpb.usBytesPerSector);
}

bool IsFatVolume() { return IsFat12Or16Volume() || EditingFat32Volume(); }

bool HasUncarriedSectorSize() {
  // A sector size of 0 is not counted as an uncarried size, so an empty parameter block gives no
  // warning.
  return !editor.nonDosMode && editor.fatVolume.bpb.usBytesPerSector != 0 &&
         !IsCarriedSectorSize(editor.fatVolume.bpb.usBytesPerSector);
}

void WarnOfUncarriedSectorSize(HWND owner) {
  char body[kWorkBodyRoom];
  std::snprintf(body, sizeof body,
                "Drive %c: has sectors of %u bytes; the sector buffers hold 1024 bytes at most.\n"
                "Each sector is shown in its first 1024 bytes only; the FAT commands and the write-back "
                "are off for this drive.",
                editor.driveSpec[0], static_cast<unsigned>(editor.fatVolume.bpb.usBytesPerSector));
  ComposedMessage hold;
  SetMessageTitle("KELVOR\nSector size");
  SetMessageBody(body);
  ShowWarning(owner, kComposedMessage);
}

void ApplyDiskChangeRule(char letter) {
  const int index = LetterIndex(letter);
  // The disabled menu entry serves as the memory that the notice was given: a second call for the
  // same drive does nothing until the entry is enabled again.
  if (index < 0 || IsDisabled(MapItem(index))) return;
  ShowNotice(editor.frameWindow, kDiskChangeNotice);
  EnableDriveEntries(index, false);
}

APIRET OpenDrive(bool forWriting, HFILE& handle) {
  handle = NULLHANDLE;
  ULONG action = 0;
  // OPEN_FLAGS_DASD opens the whole volume for direct access instead of a file on it. Sharing is
  // left open because the system and other programs may be using the drive.
  const ULONG mode = OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYNONE |
                     (forWriting ? OPEN_ACCESS_READWRITE : OPEN_ACCESS_READONLY);
  const char name[3] = {editor.driveSpec[0], ':', 0};
  return DosOpen(name, &handle, &action, 0, kOpenAttributes, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                 mode, nullptr);
}

APIRET ReadVolumeBpb(HFILE handle) {
  BYTE command = 1;
  ULONG parameterLength = sizeof command;
  // The answer goes into a local block first, so a failed request leaves the parameter block held
  // before as it was.
  BIOSPARAMETERBLOCK bpb = {};
  ULONG dataLength = sizeof bpb;
  const APIRET rc = DosDevIOCtl(handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, sizeof command,
                                &parameterLength, &bpb, sizeof bpb, &dataLength);
  if (rc == NO_ERROR) editor.fatVolume.bpb = bpb;
  return rc;
}

void SurveyDrives() {
  char* line = new (std::nothrow) char[kLineRoom];
  unsigned char* answer = new (std::nothrow) unsigned char[kAttachBufferSize];
  if (line == nullptr || answer == nullptr) {
    // Either allocation may have succeeded alone; delete[] accepts the null pointer of the other.
    delete[] line;
    delete[] answer;
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationSurveyMemory, editor.frameWindow);
    return;
  }
  // Turns off the system's error pop-ups for this process, so an empty drive comes back as a
  // return code the loop can handle.
  DosError(FERR_DISABLEHARDERR | FERR_DISABLEEXCEPTION);
  editor.diskSector = 0;
  editor.volumeSector = 0;
  CountPhysicalDisks();

  bool notReady[2] = {false, false};
  const char scope = editor.surveyScope;
  for (int i = 0; i < kDriveLetters; ++i) {
    const char letter = static_cast<char>('A' + i);
    const char driveName[3] = {letter, ':', 0};
    // Scope 'H' examines C and above, 'A' adds drive A but not B, and 'B' takes in both. With
    // another value no letter is examined.
    const bool examined = (scope == 'H' && i >= 2) || (scope == 'A' && i != 1) || scope == 'B';
    // The label part of the line: composed for this letter only.
    char labelPart[kLineRoom] = {};
    if (examined) {
      FSINFO info = {};
      // Drive numbers count from 1 here: A is 1, C is 3.
      const APIRET labelRc = DosQueryFSInfo(static_cast<ULONG>(i + 1), FSIL_VOLSER, &info, sizeof info);
      if (labelRc == NO_ERROR) {
        char label[12];
        LabelOf(info, label);
        if (label[0] == 0) {
          std::snprintf(labelPart, sizeof labelPart, "  No label");
        } else {
          std::snprintf(labelPart, sizeof labelPart, textTable[kTextLabelPart], label);
        }
      } else if (labelRc == ERROR_NO_VOLUME_LABEL) {
        std::snprintf(labelPart, sizeof labelPart, "  No label");
      } else if (labelRc == ERROR_NOT_READY && i < 2) {
        notReady[i] = true;
      }
    }
    // 255 stands for "not examined" and is handled in the same switch as the system's codes.
    APIRET attachRc = 255;
    char driver[16] = {};
    USHORT type = 0;
    if (examined) {
      // A diskette drive already found not ready is not asked a second time.
      if (i < 2 && notReady[i]) {
        attachRc = ERROR_NOT_READY;
      } else {
        attachRc = QueryAttach(driveName, answer, type, driver, sizeof driver);
      }
    }
    const bool hardDrive = i >= 2;
    switch (attachRc) {
      case NO_ERROR: {
        std::snprintf(line, kLineRoom, textTable[kTextDriveFileSystem], driveName, textTable[kTextFileSystemWord],
                      driver);
        const std::size_t used = std::strlen(line);
        // The label goes into the room left after the first part, and snprintf cuts what does not
        // fit.
        std::snprintf(line + used, kLineRoom - used, "%s", labelPart);
        WriteRow(line, static_cast<USHORT>(i));
        editor.driveTable[i] = letter;
        editor.fileSystemTable[i] = FileSystemMark(driver);
        EnableDriveEntries(i, true);
        break;
      }
      case 255:
        // The letter's table entries and menu items keep their earlier state; only the row is
        // written.
        std::snprintf(line, kLineRoom, textTable[kTextDriveNotExamined], letter);
        WriteRow(line, static_cast<USHORT>(i));
        break;
      case ERROR_INVALID_DRIVE:
        // A letter that does not exist gets no row. Its menu entries are turned off from C
        // upwards, while those of A and B are left alone.
        editor.driveTable[i] = 0;
        if (hardDrive) EnableDriveEntries(i, false);
        break;
      case ERROR_NOT_READY:
        std::snprintf(line, kLineRoom, textTable[kTextDriveNotReady], driveName);
        WriteRow(line, static_cast<USHORT>(i));
        editor.driveTable[i] = letter;
        // With this mark IsFatDrive is false for the letter, although its menu entries stay
        // available from C upwards.
        editor.fileSystemTable[i] = 'R';
        if (hardDrive) EnableDriveEntries(i, true);
        break;
      case ERROR_DISK_CHANGE:
        std::snprintf(line, kLineRoom, textTable[kTextDriveChanged], letter);
        WriteRow(line, static_cast<USHORT>(i));
        EnableDriveEntries(i, false);
        break;
      default:
        ReportSystemError(attachRc, kLocationSurveyAttach, editor.frameWindow);
        if (hardDrive) EnableDriveEntries(i, false);
        break;
    }
  }
  delete[] answer;
  delete[] line;
}

int SurveyVolume() {
  char* line = new (std::nothrow) char[kLineRoom];
  unsigned char* answer = new (std::nothrow) unsigned char[kAttachBufferSize];
  if (line == nullptr || answer == nullptr) {
    delete[] line;
    delete[] answer;
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationVolumeMemory, editor.frameWindow);
    return 1;
  }
  const HWND frame = editor.frameWindow;
  const char letter = editor.driveSpec[0];
  const int index = LetterIndex(letter);
  const ULONG driveNumber = static_cast<ULONG>(index + 1);
  // In Volume mode only the parameter block and the allocation record are refreshed; the label,
  // the attachment and the map's text lines are passed over.
  const bool volumeMode = editor.mode == EditorMode::Volume;
  const char driveName[3] = {letter, ':', 0};
  // Failure is assumed, so a break taken before the result is set makes the function return 1.
  int result = 1;
  APIRET rc = NO_ERROR;
  HFILE handle = NULLHANDLE;

  // The loop runs once; it is there so that a failing step can break out to the shared release of
  // both buffers.
  do {
    if (!editor.nonDosMode) {
      rc = OpenDrive(false, handle);
      if (rc != NO_ERROR) {
        // The notice turns the drive's entry off, so if the same failure comes again it is
        // reported as a system error instead.
        if (rc == ERROR_DISK_CHANGE && index >= 0 && !IsDisabled(MapItem(index))) {
          ApplyDiskChangeRule(letter);
        } else {
          ReportSystemError(rc, kLocationVolumeOpen, frame);
        }
        LeaveMapAfterFailure();
        break;
      }
      // A failure here does not end the survey: the parameter block held before stays in use.
      ReportSystemError(ReadVolumeBpb(handle), kLocationVolumeBpb, frame);
      ReportSystemError(DosClose(handle), kLocationVolumeClose, frame);
    }
    if (!editor.nonDosMode && !volumeMode) {
      FSINFO info = {};
      rc = DosQueryFSInfo(driveNumber, FSIL_VOLSER, &info, sizeof info);
      if (rc == NO_ERROR) {
        char label[12];
        SetMapLine(1, textTable[kTextVolumeLabel], LabelOf(info, label));
      } else if (rc == ERROR_NO_VOLUME_LABEL) {
        SetMapLineText(1, textTable[kTextNoLabel]);
      } else {
        ReportSystemError(rc, kLocationVolumeLabel, frame);
        LeaveMapAfterFailure();
        break;
      }
    }
    // While a FAT32 volume is edited its allocation is read once, when it is
    // opened: the count reads its whole FAT, and no move shows it.
    const bool allocationHeld =
        volumeMode && EditingFat32Volume() && editor.fatVolume.allocationDrive == letter;
    if (!editor.nonDosMode && !allocationHeld) {
      FSALLOCATE allocation = {};
      rc = DosQueryFSInfo(driveNumber, FSIL_ALLOC, &allocation, sizeof allocation);
      if (rc == NO_ERROR) {
        editor.fatVolume.allocation = allocation;
        // Kept with the record so that the test above can tell this drive's allocation from
        // another's.
        editor.fatVolume.allocationDrive = letter;
      }
      if (!volumeMode) {
        // Only the map treats a failed query as the end of the survey. In Volume mode it passes
        // without a report, and the earlier record stays.
        if (rc != NO_ERROR) {
          ReportSystemError(rc, kLocationVolumeAllocation, frame);
          break;
        }
        FillAllocationLines();
      }
      if (rc == NO_ERROR) CheckSectorSizeItem(allocation.cbSector);  // the check mark follows the volume
    }
    if (volumeMode) {
      result = 0;
      break;
    }
    USHORT type = 0;
    char driver[16] = {};
    rc = QueryAttach(driveName, answer, type, driver, sizeof driver);
    if (rc != NO_ERROR) {
      ReportSystemError(rc, kLocationVolumeAttach, frame);
      break;
    }
    SetMapLine(0, "DRIVE       %c", letter);
    SetMapLine(6, "File System type is    %4s", driver);
    const int attachEntry = AttachTypeEntry(type);
    if (attachEntry >= 0) {
      SetMapLineText(7, textTable[attachEntry]);
    } else if (MapLine(6) != nullptr) {
      SetMapLineText(7, MapLine(6));
    }
    if (!editor.nonDosMode) {
      ULONG maximumPath = 0;
      rc = DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, &maximumPath, sizeof maximumPath);
      if (rc != NO_ERROR) {
        ReportSystemError(rc, kLocationVolumePathLength, frame);
        break;
      }
      SetMapLine(8, "Maximum Path Length    =    %u", static_cast<unsigned>(maximumPath & 0xFFFF));
      rc = OpenDrive(false, handle);
      if (rc != NO_ERROR) {
        ReportSystemError(rc, kLocationVolumeReopen, frame);
        break;
      }
      const APIRET bpbRc = ReadVolumeBpb(handle);
      if (bpbRc != NO_ERROR) {
        ReportSystemError(bpbRc, kLocationVolumeRebpb, frame);
      } else {
        FillDeviceLines();
      }
      rc = DosClose(handle);
    }
    ReportSystemError(rc, kLocationVolumeLast, frame);
    // With the non-DOS option on, rc still holds the successful attachment query, so the result is
    // 0.
    result = rc == NO_ERROR ? 0 : 1;
  } while (false);

  delete[] answer;
  delete[] line;
  return result;
}

void OpenVolume() {
  const HWND frame = editor.frameWindow;
  const char letter = editor.driveSpec[0];
  const int index = LetterIndex(letter);
  editor.driveSpec[1] = ':';
  editor.driveSpec[2] = 0;

  // 1. Menu state.
  EnableItem(IDM_ABSOLUTE_SECTOR, false);
  EnableItem(IDM_ABSOLUTE_CYLINDER, true);
  EnableItem(IDM_HEAD, true);
  // Judged by the parameter block held before the survey; step 3 may take the FAT commands away
  // again.
  ApplyVolumeMenuState(IsFatVolume());

  // 2. View origin and cursor home.
  VioSetOrg(0, 0, editor.presentationSpace);
  VioSetCurPos(0, 0, editor.presentationSpace);

  // 3. The survey; it reads the parameter block of the medium now in the
  // drive, whose FAT fields may turn out unusable.
  if (SurveyVolume() != 0) return;
  if (IsFatDrive(letter) && !IsFatVolume()) ApplyVolumeMenuState(false);

  // 4. A test open.
  HFILE handle = NULLHANDLE;
  APIRET rc = OpenDrive(false, handle);
  if (rc != NO_ERROR) {
    // A drive that is not ready ends the opening without a message, and so does a changed disk
    // whose menu entry is already off.
    if (rc == ERROR_DISK_CHANGE) {
      if (index >= 0 && !IsDisabled(MapItem(index))) ApplyDiskChangeRule(letter);
    } else if (rc != ERROR_NOT_READY) {
      ReportSystemError(rc, kLocationOpenTest, frame);
    }
    return;
  }
  DosClose(handle);

  // 5. The FAT copy, when none is held.
  // A copy refused by warning 49 is not tried again on every move.
  if (!editor.fatVolume.loaded && !editor.fatVolume.copyRefused && !editor.nonDosMode && IsFatDrive(letter)) {
    // Without a continuation no map drawing follows, and the loading leaves volumeSector in place
    // for the read in step 9.
    LoadFatCopy();
  }

  // 6.
  SetCursorShape();
  EnableItem(IDM_PRINT_BUFFER_MENU, true);
  EnableItem(IDM_FILE_POINTER, false);

  // 7. The transfer handle.
  rc = OpenDrive(false, handle);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationOpenTest, frame);
    return;
  }

  // 8. Geometry.
  BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  if (editor.nonDosMode) {
    // With the non-DOS option on, the largest size is assumed and the clamping is skipped, so
    // volumeSector is used as it stands.
    editor.volumeSize = 0xFFFFFFFF;
    bpb.cCylinders = 0xFFFF;
  } else {
    rc = ReadVolumeBpb(handle);
    if (rc != NO_ERROR) {
      ReportSystemError(rc, kLocationOpenBpb, frame);
      DosClose(handle);
      ClearTextWindow();
      return;
    }
    editor.volumeSize = VolumeSizeOf(bpb);
    // A missing cylinder count is worked out from the size: 2880 sectors with 18 per track and 2
    // heads give 80. The field has 16 bits, so larger results are held at 65535.
    if (bpb.cCylinders == 0 && bpb.usSectorsPerTrack != 0 && bpb.cHeads != 0) {
      const ULONG cylinders = editor.volumeSize / bpb.usSectorsPerTrack / bpb.cHeads;
      bpb.cCylinders = static_cast<USHORT>(cylinders > 0xFFFF ? 0xFFFF : cylinders);
    }
    // Must follow the assignment of volumeSize, which sets the upper limit.
    ClampVolumeSector();
  }

  // 9. The read.
  editor.blockShown = 1;
  // In other modes the opening only prepares menus, size and position; the active buffer is not
  // read.
  if (editor.mode == EditorMode::Volume) ReadLogicalSector(handle);

  // 10.
  ReportSystemError(DosClose(handle), kLocationOpenClose, frame);
  WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
}

void ReadLogicalSector(HFILE handle) {
  const HWND frame = editor.frameWindow;
  const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
  const ULONG sector = editor.volumeSector;
  // Until this read succeeds nothing may be written back, nor a typed change
  // of the sector before be taken back.
  FreeTrackLayout(editor.transferPacket);
  EndTypingHistory(editor.typingHistory);
  // A zero in one of these makes the geometry unusable for locating a sector, so it is reported
  // before a packet is built.
  if (bpb.usBytesPerSector == 0 || bpb.cHeads == 0 || bpb.usSectorsPerTrack == 0) {
    ClearTextWindow();
    ReportZeroGeometry(kLocationVolumeRead, frame);
    return;
  }
  TrackLayoutPacket packet = BuildTrackLayout(bpb.usSectorsPerTrack);
  // The packet may exist although the buffer is missing, so it is freed here too. The editor's own
  // packet was released above, and nothing is left to write through.
  if (packet.bytes == nullptr || editor.activeBuffer == nullptr) {
    FreeTrackLayout(packet);
    return;
  }
  const APIRET rc = ReadVolumeSector(handle, bpb, sector, editor.activeBuffer->bytes, packet, ReportStep);
  if (rc == NO_ERROR) {
    // The packet passes to the editor, stamped with the drive and sector it was read for. The next
    // read frees it.
    packet.origin = editor.driveSpec[0];
    packet.sector = sector;
    editor.transferPacket = packet;
    RedrawAfterTransfer();
    return;
  }
  ClearTextWindow();
  ReportSystemError(rc, kLocationVolumeRead, frame);
  // Shown before it is freed, while it still holds the layout of the failed transfer.
  DumpTrackLayout(packet);
  FreeTrackLayout(packet);
}

void WriteLogicalSector() {
  const HWND frame = editor.frameWindow;
  HFILE handle = NULLHANDLE;
  APIRET rc = OpenDrive(true, handle);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationWriteOpen, frame);
    return;
  }
  // The transfer uses the packet left by ReadLogicalSector, so the target is the sector that was
  // read.
  const bool written = editor.activeBuffer != nullptr &&
                       WriteVolumeSector(handle, editor.fatVolume.bpb, editor.transferPacket, editor.activeBuffer->bytes,
                                         ReportStep);
  if (written) {
    // Takes the sector from the packet, because volumeSector need not still name the sector
    // written.
    ForgetWrittenFat32FatSector(editor.transferPacket.sector);
    ShowSectorWritten();
  }
  ReportSystemError(DosClose(handle), kLocationWriteClose, frame);
  // Both write commands go off whether or not the write succeeded; after a failed open they keep
  // their state.
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  EnableItem(IDM_WRITE_FILE_ELEMENT, false);
}

}  // namespace kelvor
