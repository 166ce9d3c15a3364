#include "shell/go_to_offset.h"

#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "core/sector_size_option.h"
#include "disk/disk_views.h"
#include "fat/file_element.h"
#include "fat/volume_navigation.h"
#include "messages/byte_offset_entry.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "view/dump_cells.h"
#include "view/sector_editor.h"
#include "view/status_bar.h"

namespace kelvor {
namespace {

constexpr ULONG kElementSize = 512;

void NoTargetBeep() { DosBeep(300, 100); }

bool HalfSectorDisplay() { return IsChecked(IDM_HALF_SECTOR); }

// The byte of the sector under the cursor: in half-sector display the rows
// count from the half shown.
ULONG CursorByteInSector(ULONG sectorSize) {
  ULONG byte = editor.cursorOffset;
  if (HalfSectorDisplay() && editor.secondHalfShown) byte += sectorSize / 2;
  return byte < sectorSize ? byte : sectorSize - 1;
}

// The cursor on the high digit of byte `byte` of the block drawn, with the
// view scrolled to its row when it lies outside.
void PlaceCursorOnByte(HWND client, ULONG byte) {
  const LONG row = static_cast<LONG>(byte / kDumpBytesPerRow);
  const LONG column = static_cast<LONG>(3 * (byte % kDumpBytesPerRow));
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  if (row < originRow || row >= originRow + editor.visibleRows) {
    ScrollView(static_cast<SHORT>(-originColumn), static_cast<SHORT>(row - originRow));
  }
  VioSetCurPos(static_cast<USHORT>(row), static_cast<USHORT>(column), editor.presentationSpace);
  UpdateCursorOffset();
  WinInvalidateRect(client, nullptr, FALSE);
  InvalidateStatus();
}

// A sector of a disk or a volume: `first` is the target's first sector
// (disk-absolute), `count` its sectors, `current` the one shown.
struct SectorTarget {
  ULONG first;
  ULONG count;
  ULONG current;
  USHORT prompt;
};

// Asks for the offset; true with the sector (disk-absolute) and the byte in
// the block drawn, and whether the second half is to be shown.
bool AskSectorPlace(const SectorTarget& target, ULONG& sector, ULONG& byte, BOOL& secondHalf) {
  const ULONG size = ChosenSectorSize();
  if (target.count == 0) {
    NoTargetBeep();
    return false;
  }
  const unsigned long long relative = target.current >= target.first ? target.current - target.first : 0;
  const ByteOffsetOffer offer = {relative * size + CursorByteInSector(size),
                                 static_cast<unsigned long long>(target.count) * size - 1, target.prompt};
  unsigned long long offset = 0;
  if (!EnterByteOffset(editor.frameWindow, offer, offset)) return false;
  sector = static_cast<ULONG>(target.first + offset / size);
  byte = static_cast<ULONG>(offset % size);
  secondHalf = 0;
  if (HalfSectorDisplay() && byte >= size / 2) {
    secondHalf = 1;
    byte -= size / 2;
  }
  return true;
}

// Whether the sector and half asked for are the ones shown: then only the
// cursor moves, and nothing typed is dropped.
bool AlreadyShown(ULONG sector, ULONG current, BOOL secondHalf) {
  return editor.blockShown && sector == current && (!HalfSectorDisplay() || secondHalf == editor.secondHalfShown);
}

void GoOnDisk(HWND client) {
  const SectorTarget target = {0, editor.diskGeometry.totalSectors, editor.diskSector, IDS_OFFSET_ON_DISK};
  ULONG sector = 0;
  ULONG byte = 0;
  BOOL secondHalf = 0;
  if (!AskSectorPlace(target, sector, byte, secondHalf)) return;
  if (!AlreadyShown(sector, editor.diskSector, secondHalf)) {
    if (!ConfirmDiscard()) return;
    editor.diskSector = sector;
    editor.secondHalfShown = secondHalf;
    ShowPhysicalEdit();
    ShowPresentationSpace();
  }
  PlaceCursorOnByte(client, byte);
}

void GoOnVolume(HWND client) {
  const ULONG hidden = editor.fatVolume.bpb.cHiddenSectors;
  const SectorTarget target = {hidden, editor.volumeSize, editor.volumeSector, IDS_OFFSET_IN_VOLUME};
  ULONG sector = 0;
  ULONG byte = 0;
  BOOL secondHalf = 0;
  if (!AskSectorPlace(target, sector, byte, secondHalf)) return;
  if (!AlreadyShown(sector, editor.volumeSector, secondHalf)) {
    if (!ConfirmDiscard()) return;
    editor.secondHalfShown = secondHalf;
    GoVolumeSector(sector);
  }
  PlaceCursorOnByte(client, byte);
}

void GoInFile(HWND client) {
  ULONG size = 0;
  const APIRET rc = QueryElementFileSize(size);
  if (rc != NO_ERROR) {
    ReportSystemError(rc, kLocationGoToOffsetFileSize, editor.frameWindow);
    return;
  }
  if (size == 0) {
    NoTargetBeep();
    return;
  }
  const ByteOffsetOffer offer = {editor.cursorOffset < size ? editor.cursorOffset : size - 1, size - 1,
                                 IDS_OFFSET_IN_FILE};
  unsigned long long offset = 0;
  if (!EnterByteOffset(editor.frameWindow, offer, offset)) return;
  const ULONG byte = static_cast<ULONG>(offset);
  if (byte >= editor.fileOffset && byte - editor.fileOffset < editor.blockLength) {
    PlaceCursorOnByte(client, byte - editor.fileOffset);
    return;
  }
  // The element that holds the byte, counted in whole elements from the
  // start of the file as Page Down counts them.
  const ULONG start = byte - byte % kElementSize;
  editor.fileOffset = start;
  editor.mode = EditorMode::FilePointerSet;
  ShowFileElement();
  if (IsFileMode(editor.mode) && editor.fileOffset == start && byte - start < editor.blockLength) {
    PlaceCursorOnByte(client, byte - start);
  }
}

}  // namespace

void GoToOffset(HWND client) {
  if (IsDiskMode(editor.mode)) {
    GoOnDisk(client);
  } else if (editor.mode == EditorMode::Volume) {
    GoOnVolume(client);
  } else if (IsFileMode(editor.mode)) {
    GoInFile(client);
  } else {
    NoTargetBeep();
  }
}

}  // namespace kelvor
