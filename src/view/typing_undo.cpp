#include "view/typing_undo.h"

#include "core/editor_state.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "core/text_window.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "view/sector_display.h"
#include "view/sector_editor.h"
#include "view/status_bar.h"

namespace kelvor {
namespace {

// Nothing to take back or to bring back, as the editor refuses a key.
void RefusalBeep() { DosBeep(100, 100); }

// Undo and Redo change bytes as typing does, so they are taken where typing
// is: in the edit modes, with the full sector shown.
bool TypingAllowed() {
  if (!IsEditableMode() || editor.activeBuffer == nullptr) {
    RefusalBeep();
    return false;
  }
  if (IsChecked(IDM_HALF_SECTOR)) {
    ShowWarning(editor.frameWindow, kHalfSectorWarning);
    return false;
  }
  return true;
}

// The sector drawn again without highlights, then the cells of every change
// that stays lit as typing lit them, and the cursor on the cell of `at`.
void ShowChanges(const TypedChange& at) {
  ClearTextWindow();
  RenderSector('V');
  const TypingHistory& history = editor.typingHistory;
  for (std::size_t i = 0; i < history.applied; ++i) ShowTypedCells(history.changes[i].row, history.changes[i].column);
  VioSetCurPos(at.row, at.column, editor.presentationSpace);
  UpdateCursorOffset();
  ShowPresentationSpace();
  InvalidateStatus();
}

}  // namespace

void UndoTyping() {
  if (!TypingAllowed()) return;
  TypingHistory& history = editor.typingHistory;
  TypedChange undone = {};
  if (!UndoTypedChange(history, editor.activeBuffer, editor.activeBuffer->bytes, kSectorBufferSize, undone)) {
    RefusalBeep();
    return;
  }
  if (history.applied == 0) {
    editor.clean = history.cleanBefore;
    const USHORT writeCommand = WriteCommandOfMode();
    if (writeCommand != 0) EnableItem(writeCommand, history.writeEnabledBefore);
  }
  ShowChanges(undone);
}

void RedoTyping() {
  if (!TypingAllowed()) return;
  TypedChange redone = {};
  if (!RedoTypedChange(editor.typingHistory, editor.activeBuffer, editor.activeBuffer->bytes, kSectorBufferSize,
                       redone)) {
    RefusalBeep();
    return;
  }
  MarkBufferChanged();
  ShowChanges(redone);
}

}  // namespace kelvor
