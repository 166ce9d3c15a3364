#include "view/status_bar.h"

#include <cstdio>

#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "view/sector_editor.h"

namespace kelvor {
namespace {

constexpr char kSectorFormat[] = "Sector:%010lu Disk:%c Sector:%02u Head:%03u Cylinder:%04u Cursor at %03u";
constexpr char kFileFormat[] = "Editing,         buffer pointer at %010lu, Cursor pointer at %010lu";
constexpr char kPrintingOn[] = "Printing-On";
constexpr char kPrintingOff[] = "Printing-Off";

struct TrackPlace {
  unsigned cylinder;
  unsigned head;
  unsigned sector;  // 1-based position in its track
};

// Where sector s lies with the given heads and sectors per track; all zero
// until a block has been read (or when the geometry is empty).
TrackPlace PlaceOf(ULONG s, unsigned heads, unsigned sectorsPerTrack) {
  TrackPlace place = {0, 0, 0};
  const ULONG perCylinder = static_cast<ULONG>(heads) * sectorsPerTrack;
  if (!editor.blockShown || perCylinder == 0) return place;
  place.cylinder = static_cast<unsigned>(s / perCylinder);
  place.head = static_cast<unsigned>((s % perCylinder) / sectorsPerTrack);
  place.sector = static_cast<unsigned>((s % perCylinder) % sectorsPerTrack + 1);
  return place;
}

void PutText(StatusLine& line, const char* text, LONG x) {
  std::snprintf(line.text, sizeof line.text, "%s", text);
  line.x = x;
}

// In a mode without a position the position commands and the buttons go off.
void SwitchOffPositionCommands() {
  EnableItem(IDM_ABSOLUTE_SECTOR, false);
  EnableItem(IDM_ABSOLUTE_CYLINDER, false);
  EnableItem(IDM_HEAD, false);
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  for (USHORT id = IDM_WRITE_FILE_ELEMENT; id <= IDM_CLUSTER; ++id) EnableItem(id, false);
  EnableAllButtons(false);
  if (editor.assistantOpen) {
    editor.assistantOpen = 0;
    WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
  }
}

// A volume sector below the hidden sectors (the drive survey sets it to 0)
// names the volume's first sector, which the next read shows.
ULONG ShownVolumeSector() {
  const ULONG hidden = editor.fatVolume.bpb.cHiddenSectors;
  return editor.volumeSector < hidden ? hidden : editor.volumeSector;
}

}  // namespace

ULONG ShownSectorNumber() {
  if (editor.mode == EditorMode::Volume) return ShownVolumeSector() - editor.fatVolume.bpb.cHiddenSectors;
  return editor.diskSector;
}

StatusLine ComposeStatusLine() {
  StatusLine line = {};
  line.shown = true;
  const LONG cell = editor.defaultCellWidth;
  const EditorMode mode = editor.mode;
  if (IsDiskMode(mode) || mode == EditorMode::PartitionView) {
    if (editor.printing) {
      PutText(line, kPrintingOn, 53 * cell);
    } else {
      const DiskGeometry& g = editor.diskGeometry;
      const TrackPlace place = PlaceOf(editor.diskSector, g.heads, g.sectorsPerTrack);
      std::snprintf(line.text, sizeof line.text, kSectorFormat, static_cast<unsigned long>(ShownSectorNumber()),
                    static_cast<char>(editor.diskSpec[0] - 1), place.sector, place.head, place.cylinder,
                    static_cast<unsigned>(editor.cursorOffset));
      line.x = cell;
    }
  } else if (IsFileMode(mode)) {
    if (editor.printing) {
      PutText(line, kPrintingOn, 25 * cell);
    } else {
      std::snprintf(line.text, sizeof line.text, kFileFormat, static_cast<unsigned long>(editor.fileOffset),
                    static_cast<unsigned long>(editor.cursorOffset));
      line.x = cell;
    }
  } else if (mode == EditorMode::Volume) {
    if (editor.printing) {
      PutText(line, kPrintingOn, 25 * cell);
    } else {
      const BIOSPARAMETERBLOCK& bpb = editor.fatVolume.bpb;
      const TrackPlace place = PlaceOf(ShownVolumeSector(), bpb.cHeads, bpb.usSectorsPerTrack);
      std::snprintf(line.text, sizeof line.text, kSectorFormat,
                    static_cast<unsigned long>(ShownSectorNumber()), editor.driveSpec[0],
                    place.sector, place.head, place.cylinder, static_cast<unsigned>(editor.cursorOffset));
      line.x = cell;
    }
  } else if (mode == EditorMode::Busy || mode == EditorMode::Map) {
    line.shown = false;
  } else {
    line.idle = true;
    PutText(line, editor.printing ? kPrintingOn : kPrintingOff, 25 * cell);
  }
  return line;
}

MRESULT EXPENTRY StatusWindowProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_ERASEBACKGROUND:
      return (MRESULT)TRUE;
    case WM_PAINT: {
      ReportModeToAutomation();
      RECTL invalid = {};
      const HPS ps = WinBeginPaint(window, NULLHANDLE, &invalid);
      WinFillRect(ps, &invalid, CLR_BROWN);
      // The offset is taken from the cursor as it stands now, whatever moved
      // it last (a key, a click, a scroll, a new sector), so that the line
      // always names the byte that typing would change.
      if (editor.blockShown) UpdateCursorOffset();
      const StatusLine line = ComposeStatusLine();
      if (line.idle) SwitchOffPositionCommands();
      if (line.shown) {
        GpiSetColor(ps, CLR_WHITE);
        GpiSetBackColor(ps, CLR_BROWN);
        GpiSetBackMix(ps, BM_OVERPAINT);
        POINTL at = {line.x, editor.defaultCellHeight == 8 ? 0 : 2};
        LONG length = 0;
        while (line.text[length] != 0) ++length;
        GpiCharStringAt(ps, &at, length, line.text);
      }
      WinEndPaint(ps);
      return 0;
    }
    default:
      return WinDefWindowProc(window, message, mp1, mp2);
  }
}

void ReportModeToAutomation() { KvrAutomationReport("mode", static_cast<LONG>(editor.mode)); }

void InvalidateStatus() {
  ReportModeToAutomation();
  if (editor.mapShown) return;
  WinGetLastError(editor.anchorBlock);
  WinInvalidateRect(editor.statusWindow, nullptr, FALSE);
}

}  // namespace kelvor
