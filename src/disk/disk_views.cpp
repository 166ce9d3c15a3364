#include "disk/disk_views.h"

#include <cstring>
#include <new>

#include "disk/physical_disk.h"
#include "core/text_window.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "view/sector_editor.h"

namespace kelvor {
namespace {

constexpr ULONG kStepWorkAreaSize = 256;

// The beep at the first or last sector of a disk.
void LimitBeep() { DosBeep(300, 100); }

bool HalfSectorDisplay() { return IsChecked(IDM_HALF_SECTOR); }

// Moves the view back to row 0, column 0.
void ScrollHome() {
  SHORT originRow = 0;
  SHORT originColumn = 0;
  VioGetOrg(&originRow, &originColumn, editor.presentationSpace);
  ScrollView(static_cast<SHORT>(-originColumn), static_cast<SHORT>(-originRow));
}

void CloseAssistant() {
  if (!editor.assistantOpen) return;
  WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
  editor.assistantOpen = 0;
}

// Each plain step starts with a work area of its own; without one the step
// still goes on, after the report.
class StepWorkArea {
 public:
  explicit StepWorkArea(USHORT location) : bytes_(new (std::nothrow) char[kStepWorkAreaSize]) {
    if (bytes_ == nullptr) ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, location, editor.frameWindow);
  }
  ~StepWorkArea() { delete[] bytes_; }
  StepWorkArea(const StepWorkArea&) = delete;
  StepWorkArea& operator=(const StepWorkArea&) = delete;

 private:
  char* bytes_;
};

bool AtLastSector() {
  return static_cast<unsigned long long>(editor.diskSector) + 1 >= editor.diskGeometry.totalSectors;
}

}  // namespace

// The previous sector of a physical disk. The unsaved-changes question comes
// first, as for every plain step; only then is the edge of the disk tested
// (the first half of sector 0, or sector 0 in full-sector display).
void PhysicalPreviousSector() {
  StepWorkArea workArea(kLocationDiskPrevious);
  if (!ConfirmDiscard()) return;
  const bool half = HalfSectorDisplay();
  if (half && editor.secondHalfShown) {
    editor.secondHalfShown = 0;
  } else if (editor.diskSector == 0) {
    LimitBeep();
    return;
  } else {
    --editor.diskSector;
    editor.secondHalfShown = half ? 1 : 0;
  }
  ShowPhysicalEdit();
}

// The next sector of a physical disk; in half-sector display the second half
// of the same sector comes first. The question comes first here too.
void PhysicalNextSector() {
  StepWorkArea workArea(kLocationDiskNext);
  if (!ConfirmDiscard()) return;
  if (HalfSectorDisplay() && !editor.secondHalfShown) {
    editor.secondHalfShown = 1;
  } else if (AtLastSector()) {
    LimitBeep();
    return;
  } else {
    ++editor.diskSector;
    editor.secondHalfShown = 0;
  }
  ShowPhysicalEdit();
}

bool AskDropUnsaved() {
  ComposedMessage hold;
  SetMessageTitle(textTable[kTextCommonTitle]);
  char question[kStringResourceMax + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_UNSAVED_CONTINUE, sizeof question, question);
  SetMessageBody(question);
  return AskYesNo(editor.frameWindow, kComposedMessage) == 1;
}

bool ConfirmDiscard() {
  if (editor.clean) return true;
  if (!AskDropUnsaved()) return false;
  editor.clean = 1;
  EnableItem(IDM_WRITE_BACK_SECTOR, false);
  EnableItem(IDM_WRITE_FILE_ELEMENT, false);
  ClearTextWindow();
  ScrollHome();
  return true;
}

void ShowPhysicalEdit() {
  const HWND frame = editor.frameWindow;
  if (!WinSetWindowText(frame, textTable[kTextDiskEditingTitle])) ReportWindowError(kLocationDiskEditTitle, frame);
  editor.diskSpec[1] = ':';
  editor.diskSpec[2] = 0;
  ScrollHome();
  editor.cursorOffset = 0;
  for (USHORT item = IDM_FILE_POINTER; item <= IDM_CLUSTER; ++item) EnableItem(item, false);
  EnableItem(IDM_ABSOLUTE_SECTOR, true);
  EnableItem(IDM_ABSOLUTE_CYLINDER, true);
  EnableItem(IDM_HEAD, true);
  EnableAllButtons(false);
  CloseAssistant();
  ShowPhysicalDisk();
  WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
}

void ShowDiskFormat(unsigned disk) {
  const HWND frame = editor.frameWindow;
  editor.diskSpec[0] = static_cast<char>('1' + (disk & 3));
  if (!WinSetWindowText(frame, textTable[kTextDiskGeometryTitle])) ReportWindowError(kLocationDiskFormatTitle, frame);
  if (editor.mode != EditorMode::PartitionView) {
    editor.mode = EditorMode::Idle;
    ClearTextWindow();
    if (editor.nonDosMode) ShowNotice(frame, kNonDosNotice);
  }
  ScrollHome();
  editor.diskSpec[1] = ':';
  editor.diskSpec[2] = 0;
  ShowPhysicalDisk();
  WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
}

}  // namespace kelvor
