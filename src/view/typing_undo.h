// Edit > Undo and Edit > Redo: the typed changes to the active buffer since
// it was last read or written back, taken back and brought again one at a
// time (core/typing_history.h keeps them).
#pragma once

namespace kelvor {

// Takes back the last typed change still in the buffer and puts the cursor
// on its cell. The highlighting shows the changes that stay; when none stays
// the buffer is clean again and the write command is as it was before the
// first change. With nothing to take back: a beep (100 Hz, 100 ms).
void UndoTyping();

// Brings back the change undone last, as typing it did (the buffer is
// changed, the write command enabled), with the cursor on its cell. With
// nothing to bring back: the same beep.
void RedoTyping();

}  // namespace kelvor
