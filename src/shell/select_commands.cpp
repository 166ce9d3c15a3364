#include "shell/select_commands.h"

#include "disk/disk_views.h"
#include "disk/physical_disk.h"
#include "fat/volume_navigation.h"
#include "messages/value_entry.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/status_bar.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

void Redisplay() {
  RenderSector('V');
  ShowPresentationSpace();
}

ULONG RunKind(ValueKind kind) {
  switch (kind) {
    case ValueKind::Head:
      return EnterHead(editor.frameWindow);
    case ValueKind::Cylinder:
      return EnterCylinder(editor.frameWindow);
    default:
      return EnterAbsoluteSector(editor.frameWindow);
  }
}

// The value entry of a physical disk: the geometry is refreshed in Busy mode
// without a read, the dialog runs, the mode comes back and the sector is read.
// Unsaved changes are never overwritten unasked: a moved position asks first
// (No keeps the old position), and without a move the buffer is only drawn
// again instead of being read anew.
void DiskValueEntry(HWND client, ValueKind kind, USHORT item) {
  const EditorMode mode = editor.mode;
  const ULONG sectorBefore = editor.diskSector;
  const BOOL halfBefore = editor.secondHalfShown;
  editor.mode = EditorMode::Busy;
  ShowPhysicalDisk();
  bool accepted = false;
  if (!IsDisabled(item)) accepted = RunKind(kind) == kValueAccepted;
  editor.mode = mode;
  if (accepted) {
    if (ConfirmDiscard()) {
      WinInvalidateRect(client, nullptr, FALSE);
    } else {
      editor.diskSector = sectorBefore;
      editor.secondHalfShown = halfBefore;
    }
  }
  if (editor.clean) {
    ShowPhysicalDisk();
  } else {
    Redisplay();
  }
  ShowPresentationSpace();
  InvalidateStatus();
}

}  // namespace

void SelectAbsoluteSector(HWND client) {
  if (IsDiskMode(editor.mode) || editor.mode == EditorMode::PartitionView) {
    DiskValueEntry(client, ValueKind::AbsoluteSector, IDM_ABSOLUTE_SECTOR);
    return;
  }
  Redisplay();
}

void SelectAbsoluteCylinder(HWND client) {
  if (IsDiskMode(editor.mode)) {
    DiskValueEntry(client, ValueKind::Cylinder, IDM_ABSOLUTE_CYLINDER);
    return;
  }
  if (editor.mode == EditorMode::Volume) {
    VolumeCylinderEntry();
    return;
  }
  Redisplay();
}

void SelectHead(HWND client) {
  if (IsDiskMode(editor.mode)) {
    DiskValueEntry(client, ValueKind::Head, IDM_HEAD);
    return;
  }
  if (editor.mode == EditorMode::Volume) {
    VolumeHeadEntry();
    return;
  }
  Redisplay();
}

}  // namespace kelvor
