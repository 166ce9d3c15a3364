/*
 * Dispatches a step forward or back on editor.mode to the file, volume or disk code, which does
 * the actual moving.
 */
#include "fat/sector_steps.h"

#include "core/editor_state.h"
#include "disk/disk_views.h"
#include "fat/file_element.h"
#include "fat/volume_navigation.h"

namespace kelvor {

void NextSector() {
  switch (editor.mode) {
    case EditorMode::FileForward:
    case EditorMode::FileBackward:
      // The file element viewer asks about unsaved changes itself.
      editor.mode = EditorMode::FileForward;
      ShowFileElement();
      return;
    case EditorMode::Volume:
      // When ConfirmDiscard returns false, the volume step is never called.
      if (ConfirmDiscard()) VolumeNextSector();
      return;
    default:
      if (IsDiskMode(editor.mode)) PhysicalNextSector();
      return;
  }
}

void PreviousSector() {
  switch (editor.mode) {
    case EditorMode::FileForward:
    case EditorMode::FileBackward:
      // Must precede the call: ShowFileElement takes no argument, so only the mode tells this step
      // from NextSector's, and FileForward here turns backward.
      editor.mode = EditorMode::FileBackward;
      ShowFileElement();
      return;
    case EditorMode::Volume:
      if (ConfirmDiscard()) VolumePreviousSector();
      return;
    default:
      if (IsDiskMode(editor.mode)) PhysicalPreviousSector();
      return;
  }
}

}  // namespace kelvor
