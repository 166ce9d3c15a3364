// The record of typed changes on its own: a byte changed other than by
// typing, or typing into another buffer, ends a history, so that nothing is
// ever taken back over bytes the history did not write; and the state before
// the first change is kept for the last undo.
#include <gtest/gtest.h>

#include <vector>

#include "core/typing_history.h"

namespace {

using kelvor::TypedChange;
using kelvor::TypingHistory;

struct Buffer {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(16, 0x11);
};

// Types `value` into byte `index` of the buffer and records it.
void Type(TypingHistory& history, Buffer& buffer, ULONG index, unsigned char value, BOOL clean = 1) {
  const TypedChange change = {index, buffer.bytes[index], value, 0, static_cast<USHORT>(3 * index)};
  buffer.bytes[index] = value;
  kelvor::RecordTypedChange(history, &buffer, buffer.bytes.data(), buffer.bytes.size(), change, {clean, false});
}

bool Undo(TypingHistory& history, Buffer& buffer) {
  TypedChange undone = {};
  return kelvor::UndoTypedChange(history, &buffer, buffer.bytes.data(), buffer.bytes.size(), undone);
}

bool Redo(TypingHistory& history, Buffer& buffer) {
  TypedChange redone = {};
  return kelvor::RedoTypedChange(history, &buffer, buffer.bytes.data(), buffer.bytes.size(), redone);
}

TEST(TypingHistory, AChangeNotTypedEndsTheHistory) {
  TypingHistory history;
  Buffer buffer;
  Type(history, buffer, 2, 0x22);
  Type(history, buffer, 3, 0x33);
  buffer.bytes[9] = 0x99;  // a read, a loaded file: no typed change
  EXPECT_FALSE(Undo(history, buffer));
  EXPECT_EQ(buffer.bytes[3], 0x33);
  EXPECT_EQ(history.buffer, nullptr);
  EXPECT_FALSE(Redo(history, buffer));
}

TEST(TypingHistory, TypingAfterAForeignChangeStartsAfreshWithTheStateThen) {
  TypingHistory history;
  Buffer buffer;
  Type(history, buffer, 0, 0x01, 1);
  buffer.bytes[5] = 0x55;
  Type(history, buffer, 1, 0x02, 0);  // not clean any more: the foreign change is unsaved
  EXPECT_EQ(history.changes.size(), 1u);
  EXPECT_EQ(history.cleanBefore, 0);
  EXPECT_TRUE(Undo(history, buffer));
  EXPECT_EQ(buffer.bytes[1], 0x11);
  EXPECT_EQ(buffer.bytes[0], 0x01);  // from before the fresh start: kept
  EXPECT_FALSE(Undo(history, buffer));
}

TEST(TypingHistory, AnotherBufferHasNoHistoryAndDoesNotEndThisOne) {
  TypingHistory history;
  Buffer first;
  Buffer second;
  Type(history, first, 4, 0x44);
  EXPECT_FALSE(Undo(history, second));
  EXPECT_EQ(second.bytes[4], 0x11);
  EXPECT_TRUE(Undo(history, first));
  EXPECT_EQ(first.bytes[4], 0x11);
}

TEST(TypingHistory, TheSameByteTypedTwiceComesBackStepByStep) {
  TypingHistory history;
  Buffer buffer;
  Type(history, buffer, 7, 0xA1);
  Type(history, buffer, 7, 0xAB);
  ASSERT_TRUE(Undo(history, buffer));
  EXPECT_EQ(buffer.bytes[7], 0xA1);
  ASSERT_TRUE(Undo(history, buffer));
  EXPECT_EQ(buffer.bytes[7], 0x11);
  ASSERT_TRUE(Redo(history, buffer));
  ASSERT_TRUE(Redo(history, buffer));
  EXPECT_EQ(buffer.bytes[7], 0xAB);
  EXPECT_FALSE(Redo(history, buffer));
}

}  // namespace
