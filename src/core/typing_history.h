// The typed changes to the active buffer since it was last read or written
// back, one record a typed character, so that Edit > Undo and Redo can take
// them back and bring them again one at a time.
//
// The history belongs to the buffer it was typed into and keeps a copy of the
// bytes the changes left there. Whatever else changes that buffer (a read, a
// loaded buffer file, the directory assistant) ends the history; a history
// whose copy no longer matches the buffer is ended when it is next used, so a
// change is never taken back over bytes it did not make.
#pragma once

#include <cstddef>
#include <vector>

#include "os2.h"

namespace kelvor {

// One typed character: the byte it changed, its value before and after, and
// the cell typed into (presentation-space row and column), which gives the
// cells that typing highlighted.
struct TypedChange {
  ULONG index;
  BYTE before;
  BYTE after;
  USHORT row;
  USHORT column;
};

struct TypingHistory {
  const void* buffer = nullptr;  // the buffer typed into; null while there is no history
  std::vector<TypedChange> changes;
  std::size_t applied = 0;  // the first `applied` changes are in the buffer
  // The buffer's state before the first change: whether it was clean and
  // whether the write command of the target was enabled.
  BOOL cleanBefore = 1;
  bool writeEnabledBefore = false;
  std::vector<unsigned char> bytes;  // the buffer as the applied changes leave it
};

// What the state was before the first change of a history.
struct StateBeforeTyping {
  BOOL clean;
  bool writeEnabled;
};

// After a typed character has changed bytes[change.index]: the change is
// recorded. A history of another buffer, or one whose copy no longer matches,
// is ended first and a new one begins with `before`. Changes undone and not
// redone are dropped: they can no longer be redone.
void RecordTypedChange(TypingHistory& history, const void* buffer, const unsigned char* bytes, std::size_t length,
                       const TypedChange& change, StateBeforeTyping before);

// True when the history holds changes of this buffer and its copy still
// matches the buffer's bytes.
bool HistoryHolds(const TypingHistory& history, const void* buffer, const unsigned char* bytes, std::size_t length);

// Takes back the last applied change: its byte gets its value before, and the
// change is returned. False, with nothing changed, when there is none to take
// back (a history that no longer matches the buffer is ended then).
bool UndoTypedChange(TypingHistory& history, const void* buffer, unsigned char* bytes, std::size_t length,
                     TypedChange& undone);

// Brings back the first change undone. False, with nothing changed, when none
// is left to redo.
bool RedoTypedChange(TypingHistory& history, const void* buffer, unsigned char* bytes, std::size_t length,
                     TypedChange& redone);

// No history any more: after a read into the buffer, a write-back, or any
// other change of the buffer that was not typed.
void EndTypingHistory(TypingHistory& history);

}  // namespace kelvor
