#include "find/find_command.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "core/trim_system_menu.h"
#include "disk/disk_views.h"
#include "disk/worker_progress.h"
#include "fat/file_element.h"
#include "fat/logical_drive.h"
#include "find/byte_pattern.h"
#include "find/search_worker.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/find_ids.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "view/sector_editor.h"
#include "view/status_bar.h"

namespace kelvor {
namespace {

// The room of the Find dialog's entry field, and of the text read from it.
constexpr USHORT kTypedRoom = 256;
// A file is searched in the units its elements have.
constexpr ULONG kFileUnit = 512;

HWND Frame() { return editor.frameWindow; }

bool HalfSectorShown() { return IsChecked(IDM_HALF_SECTOR) && editor.secondHalfShown; }

// The byte under the text cursor, counted in the sector (or the file).
ULONG CursorByte() {
  USHORT row = 0;
  USHORT column = 0;
  VioGetCurPos(&row, &column, editor.presentationSpace);
  ULONG byte = CursorOffsetOfCell(row, column);
  if (!IsFileMode(editor.mode) && HalfSectorShown()) byte += 256;
  return byte;
}

// The pattern of the last search, or nothing when its bytes are no pattern.
std::optional<BytePattern> LastPattern() {
  if (editor.findAsText) {
    if (editor.findTyped.empty() || editor.findTyped.size() > kLongestPattern) return std::nullopt;
    return TextPattern(editor.findTyped, editor.findIgnoreCase != 0, IsChecked(IDM_EBCDIC));
  }
  const auto bytes = ParseHexPairs(editor.findTyped);
  if (!bytes) return std::nullopt;
  return HexPattern(*bytes);
}

// ---- the Find dialog ----

bool ButtonChecked(HWND dialog, USHORT id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}
void CheckButton(HWND dialog, USHORT id, bool on) {
  WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), MPVOID);
}

// Takes the dialog's choice as the last search; false, with the dialog kept,
// when the bytes are no pattern.
bool TakeChoice(HWND dialog) {
  char typed[kTypedRoom] = {};
  WinQueryDlgItemText(dialog, ID_FIND_BYTES, sizeof typed, typed);
  const bool asText = ButtonChecked(dialog, ID_FIND_TEXT);
  const bool usable = asText ? typed[0] != 0 && std::strlen(typed) <= kLongestPattern
                             : ParseHexPairs(typed).has_value();
  if (!usable) {
    ShowWarning(dialog, kNotHexPairsWarning);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, ID_FIND_BYTES));
    return false;
  }
  editor.findTyped = typed;
  editor.findAsText = asText;
  editor.findIgnoreCase = ButtonChecked(dialog, ID_FIND_IGNORE_CASE);
  editor.findBackward = ButtonChecked(dialog, ID_FIND_BACKWARD);
  return true;
}

MRESULT EXPENTRY FindProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      WinSendDlgItemMsg(dialog, ID_FIND_BYTES, EM_SETTEXTLIMIT, MPFROMSHORT(kTypedRoom - 1), MPVOID);
      WinSetDlgItemText(dialog, ID_FIND_BYTES, editor.findTyped.c_str());
      CheckButton(dialog, editor.findAsText ? ID_FIND_TEXT : ID_FIND_HEX, true);
      CheckButton(dialog, ID_FIND_IGNORE_CASE, editor.findIgnoreCase != 0);
      CheckButton(dialog, ID_FIND_BACKWARD, editor.findBackward != 0);
      TrimSystemMenu(dialog, false);
      return MRFROMSHORT(FALSE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
          if (TakeChoice(dialog)) WinDismissDlg(dialog, DID_OK);
          return MRFROMSHORT(TRUE);
        case DID_CANCEL:
          WinDismissDlg(dialog, DID_CANCEL);
          return MRFROMSHORT(TRUE);
        default:
          return MRFROMSHORT(TRUE);
      }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

// ---- the progress window ----

struct ProgressState {
  SearchRecord* record;
  std::uint64_t shownUnit;
  bool lineShown;
};

void ShowUnitReached(HWND dialog, ProgressState& state) {
  const std::uint64_t unit = state.record->unitReached.load();
  if (state.lineShown && unit == state.shownUnit) return;
  state.shownUnit = unit;
  state.lineShown = true;
  char line[96];
  if (state.record->kind == SearchTargetKind::File) {
    std::snprintf(line, sizeof line, textTable[kTextFindByteReached], static_cast<unsigned long>(unit * kFileUnit));
  } else {
    std::snprintf(line, sizeof line, textTable[kTextFindSectorReached], static_cast<unsigned long>(unit));
  }
  WinSetDlgItemText(dialog, ID_FIND_PROGRESS_LINE, line);
}

// ---- the target and the search ----

// Fills the record with the target shown and where the cursor is in it;
// opens what the worker reads through. False when there is nothing to search
// (after a report where something failed).
bool DescribeTarget(SearchRecord& record, std::uint64_t& cursor) {
  if (IsDiskMode(editor.mode)) {
    record.kind = SearchTargetKind::Disk;
    std::memcpy(record.diskSpec, editor.diskSpec, sizeof record.diskSpec);
    record.diskSpec[1] = ':';
    record.heads = editor.diskGeometry.heads;
    record.sectorsPerTrack = editor.diskGeometry.sectorsPerTrack;
    record.unitSize = 512;
    record.units = editor.diskGeometry.totalSectors;
    cursor = std::uint64_t{editor.diskSector} * record.unitSize + std::min<ULONG>(CursorByte(), record.unitSize - 1);
  } else if (editor.mode == EditorMode::Volume) {
    const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
    // Sectors larger than the buffers are shown only in part: not searched.
    if (bpb.usBytesPerSector == 0 || HasUncarriedSectorSize()) return false;
    HFILE handle = NULLHANDLE;
    const APIRET rc = OpenDrive(false, handle);
    if (rc != NO_ERROR) {
      ReportSystemError(rc, kLocationFindDriveOpen, Frame());
      return false;
    }
    record.kind = SearchTargetKind::Volume;
    record.handle = handle;
    record.bpb = bpb;
    record.unitSize = bpb.usBytesPerSector;
    record.units = editor.volumeSize;
    const ULONG relative = editor.volumeSector >= bpb.cHiddenSectors ? editor.volumeSector - bpb.cHiddenSectors : 0;
    cursor = std::uint64_t{relative} * record.unitSize + std::min<ULONG>(CursorByte(), record.unitSize - 1);
  } else if (IsFileMode(editor.mode)) {
    HFILE handle = NULLHANDLE;
    ULONG action = 0;
    APIRET rc = DosOpen(ElementFileName(), &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                        OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr);
    ULONG size = 0;
    if (rc == NO_ERROR) rc = DosSetFilePtr(handle, 0, FILE_END, &size);
    if (rc != NO_ERROR) {
      if (handle != NULLHANDLE) DosClose(handle);
      ReportSystemError(rc, kLocationFindFileOpen, Frame());
      return false;
    }
    record.kind = SearchTargetKind::File;
    record.handle = handle;
    record.unitSize = kFileUnit;
    record.targetBytes = size;
    record.units = (std::uint64_t{size} + kFileUnit - 1) / kFileUnit;
    cursor = CursorByte();
  } else {
    return false;
  }
  if (record.kind != SearchTargetKind::File) record.targetBytes = record.units * record.unitSize;
  return true;
}

// Places the text cursor on byte `byte` of the dump drawn, scrolling the view
// when its row is not in it.
void PlaceCursor(ULONG byte) {
  const SHORT row = static_cast<SHORT>(byte / 16);
  const SHORT column = static_cast<SHORT>(byte % 16 * 3);
  if (row >= editor.visibleRows) ScrollView(0, static_cast<SHORT>(row - editor.visibleRows + 1));
  VioSetCurPos(static_cast<USHORT>(row), static_cast<USHORT>(column), editor.presentationSpace);
  UpdateCursorOffset();
  InvalidateStatus();
}

// Shows the sector (or the file element) that holds the match.
void ShowMatch(const SearchRecord& record, std::uint64_t match) {
  if (!ConfirmDiscard()) return;
  const ULONG inUnit = static_cast<ULONG>(match % record.unitSize);
  const bool secondHalf = IsChecked(IDM_HALF_SECTOR) && inUnit >= 256;
  switch (record.kind) {
    case SearchTargetKind::Disk:
      editor.diskSector = static_cast<ULONG>(match / record.unitSize);
      editor.secondHalfShown = secondHalf;
      ShowPhysicalEdit();
      ShowPresentationSpace();
      PlaceCursor(secondHalf ? inUnit - 256 : inUnit);
      return;
    case SearchTargetKind::Volume:
      editor.volumeSector = static_cast<ULONG>(match / record.unitSize + record.bpb.cHiddenSectors);
      editor.secondHalfShown = secondHalf;
      ShowLandmarkButtons(false);
      OpenVolume();
      ShowPresentationSpace();
      WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
      PlaceCursor(secondHalf ? inUnit - 256 : inUnit);
      return;
    case SearchTargetKind::File:
      editor.mode = EditorMode::FilePointerSet;
      editor.fileOffset = static_cast<ULONG>(match - inUnit);
      ShowFileElement();
      if (IsFileMode(editor.mode)) PlaceCursor(inUnit);
      return;
  }
}

// The final notice: no match, and the unreadable sectors skipped.
void TellOutcome(const SearchRecord& record, bool stopped) {
  const bool noMatch = !record.match && !stopped;
  if (record.skippedUnits == 0) {
    if (noMatch) ShowNotice(Frame(), kNoMatchNotice);
    return;
  }
  ComposedMessage hold;
  char skipped[96];
  std::snprintf(skipped, sizeof skipped, textTable[kTextFindSkipped], static_cast<unsigned long>(record.skippedUnits));
  std::string body = noMatch ? std::string(textTable[2 * kNoMatchNotice + 1]) + "\n" + skipped : skipped;
  SetMessageTitle(textTable[kTextFindTitle]);
  SetMessageBody(body.c_str());
  ShowNotice(Frame(), kComposedMessage);
}

void Search(bool backward, int step) {
  const std::optional<BytePattern> pattern = LastPattern();
  if (!pattern) return;
  SearchRecord record;
  std::uint64_t cursor = 0;
  if (!DescribeTarget(record, cursor)) {
    DosBeep(300, 100);
    return;
  }
  record.pattern = *pattern;
  record.backward = backward;
  bool before = false;  // a previous match was asked for before the first byte
  if (step > 0) {
    record.bound = cursor + 1;
  } else if (step < 0) {
    before = cursor == 0;
    record.bound = before ? 0 : cursor - 1;
  } else {
    record.bound = cursor;
  }
  // The progress line names the first sector from the start.
  record.unitReached.store(record.bound / record.unitSize);
  bool stopped = false;
  if (before) {
    record.finished.store(true);
  } else {
    TID thread = 0;
    const APIRET rc = StartSearchWorker(record, thread);
    if (rc != NO_ERROR) {
      if (record.handle != NULLHANDLE) DosClose(record.handle);
      ReportSystemError(rc, kLocationFindWorkerStart, Frame());
      return;
    }
    ProgressState state = {&record, 0, false};
    // Stop, Escape or closing: the worker ends after the run it reads.
    WorkerWatch watch = {[&record] { return record.finished.load(); },
                         [&state](HWND dialog) { ShowUnitReached(dialog, state); },
                         [&record] { record.stopRequested.store(true); }};
    ForgetWindowError();
    const ULONG result = WinDlgBox(HWND_DESKTOP, Frame(), WorkerProgressProcedure, NULLHANDLE, IDD_FIND_PROGRESS,
                                   &watch);
    if (result == DID_ERROR) ReportWindowError(kLocationFindProgressDialog, Frame());
    stopped = result != DID_OK;
    // However the window ended, the worker ends now, and only then is its
    // record read.
    record.stopRequested.store(true);
    DosWaitThread(&thread, DCWW_WAIT);
    editor.handedSearch = nullptr;
  }
  if (record.handle != NULLHANDLE) DosClose(record.handle);
  if (record.failure != NO_ERROR) {
    ReportSystemError(record.failure, kLocationFindDiskHandle, Frame());
    return;
  }
  if (record.match) ShowMatch(record, *record.match);
  TellOutcome(record, stopped);
}

bool HasTarget() { return IsDiskMode(editor.mode) || editor.mode == EditorMode::Volume || IsFileMode(editor.mode); }

// The dialog, then the search it asks for.
void FindFromDialog() {
  if (WinDlgBox(HWND_DESKTOP, Frame(), FindProcedure, NULLHANDLE, IDD_FIND, nullptr) != DID_OK) return;
  Search(editor.findBackward != 0, 0);
}

}  // namespace

void FindCommand(USHORT command) {
  if (!HasTarget()) {
    DosBeep(300, 100);
    return;
  }
  // Find next and previous without a search before ask for one.
  if (command == IDM_FIND || !LastPattern()) {
    FindFromDialog();
  } else if (command == IDM_FIND_NEXT) {
    Search(false, 1);
  } else {
    Search(true, -1);
  }
}

}  // namespace kelvor
