/*
 * Keeps the typed changes in a list that `applied` splits in two: those in the buffer and, behind
 * them, those undone. Recording, undoing and redoing each compare the history's copy with the
 * buffer first and take a fresh copy last, so a change made by anything else is noticed at the
 * next call. The caller has already altered the byte when it records a change, whereas undo and
 * redo write the byte themselves.
 */
#include "core/typing_history.h"

#include <cstring>

namespace kelvor {
namespace {

// An empty vector may give a null data pointer, which memcmp must not receive, so length 0 is
// settled before the call.
bool CopyMatches(const TypingHistory& history, const unsigned char* bytes, std::size_t length) {
  return history.bytes.size() == length && (length == 0 || std::memcmp(history.bytes.data(), bytes, length) == 0);
}

void KeepCopy(TypingHistory& history, const unsigned char* bytes, std::size_t length) {
  history.bytes.assign(bytes, bytes + length);
}

// A history that is not of this buffer, or whose copy differs from it, is
// ended: false.
bool StillValid(TypingHistory& history, const void* buffer, const unsigned char* bytes, std::size_t length) {
  if (history.buffer == nullptr) return false;
  if (HistoryHolds(history, buffer, bytes, length)) return true;
  // Another buffer is active: its own bytes say nothing about this history.
  if (history.buffer != buffer) return false;
  EndTypingHistory(history);
  return false;
}

// The history goes on when the buffer, but for the byte just typed, still
// holds what the history left there, and that byte held it before.
bool ExtendsHistory(const TypingHistory& history, const void* buffer, const unsigned char* bytes,
                      std::size_t length, const TypedChange& change) {
  if (history.buffer != buffer || history.bytes.size() != length) return false;
  const unsigned char* kept = history.bytes.data();
  const std::size_t at = change.index;
  // For index 2 of 5 bytes, the copy's byte 2 must equal `before`, and bytes 0-1 and 3-4 must be
  // unchanged. RecordTypedChange has already refused an index outside the buffer, so the last
  // length cannot wrap below 0.
  return kept[at] == change.before && std::memcmp(kept, bytes, at) == 0 &&
         std::memcmp(kept + at + 1, bytes + at + 1, length - at - 1) == 0;
}

}  // namespace

void RecordTypedChange(TypingHistory& history, const void* buffer, const unsigned char* bytes, std::size_t length,
                       const TypedChange& change, StateBeforeTyping before) {
  if (buffer == nullptr || bytes == nullptr || change.index >= length) return;
  if (!ExtendsHistory(history, buffer, bytes, length, change)) {
    EndTypingHistory(history);
    history.buffer = buffer;
    history.cleanBefore = before.clean;
    history.writeEnabledBefore = before.writeEnabled;
  }
  // With 5 changes of which 3 are applied, the 2 undone are cut off and the new one becomes the
  // fourth.
  history.changes.resize(history.applied);
  history.changes.push_back(change);
  history.applied = history.changes.size();
  KeepCopy(history, bytes, length);
}

bool HistoryHolds(const TypingHistory& history, const void* buffer, const unsigned char* bytes, std::size_t length) {
  return history.buffer != nullptr && history.buffer == buffer && bytes != nullptr &&
         CopyMatches(history, bytes, length);
}

bool UndoTypedChange(TypingHistory& history, const void* buffer, unsigned char* bytes, std::size_t length,
                     TypedChange& undone) {
  if (!StillValid(history, buffer, bytes, length) || history.applied == 0) return false;
  // `applied` is one past the last change in the buffer, so it is lowered before the read. The
  // record stays in the list for redo.
  undone = history.changes[--history.applied];
  bytes[undone.index] = undone.before;
  KeepCopy(history, bytes, length);
  return true;
}

bool RedoTypedChange(TypingHistory& history, const void* buffer, unsigned char* bytes, std::size_t length,
                     TypedChange& redone) {
  if (!StillValid(history, buffer, bytes, length) || history.applied == history.changes.size()) return false;
  redone = history.changes[history.applied++];
  bytes[redone.index] = redone.after;
  KeepCopy(history, bytes, length);
  return true;
}

void EndTypingHistory(TypingHistory& history) {
  history.buffer = nullptr;
  history.changes.clear();
  history.applied = 0;
  history.cleanBefore = 1;
  history.writeEnabledBefore = false;
  history.bytes.clear();
}

}  // namespace kelvor
