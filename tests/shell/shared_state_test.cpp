// The fields of EditorState that two threads use: written by one, read by the
// other, and still copied with the record. Run under ThreadSanitizer by
// `make tsan`.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/editor_state.h"

namespace {

using kelvor::editor;
using kelvor::EditorState;
using kelvor::kSurfaceTargets;

// Each write of one thread is seen by the other: the print thread raises the
// flag and waits until the window's thread has lowered it, round after
// round. A write that the other thread never saw ends the wait at its limit.
TEST(SharedState, PrintingIsWrittenByOneThreadAndReadByAnother) {
  const EditorState saved = editor;
  editor.printing = 0;
  constexpr int kRounds = 200;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto waitFor = [&](BOOL value) {
    while (editor.printing != value) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  };
  int raisedAndSeen = 0;
  std::thread printThread([&] {
    for (int i = 0; i < kRounds; ++i) {
      editor.printing = 1;
      if (!waitFor(0)) return;
      ++raisedAndSeen;
    }
  });
  int lowered = 0;
  for (int i = 0; i < kRounds && waitFor(1); ++i) {
    editor.printing = 0;
    ++lowered;
  }
  printThread.join();
  EXPECT_EQ(lowered, kRounds) << "the print thread's raise was seen";
  EXPECT_EQ(raisedAndSeen, kRounds) << "the window thread's clear was seen";
  EXPECT_EQ(editor.printing, 0u);
  editor = saved;
}

TEST(SharedState, EachSurfaceTargetHasItsOwnRunningFlag) {
  const EditorState saved = editor;
  for (int i = 0; i < kSurfaceTargets; ++i) editor.surfaceBusy[i] = 0;
  std::thread analyses[kSurfaceTargets];
  for (int i = 0; i < kSurfaceTargets; ++i) {
    analyses[i] = std::thread([i] {
      editor.surfaceBusy[i] = 1;
      // A flag is cleared by its own thread when its analysis ends.
      if (i % 2 == 1) editor.surfaceBusy[i] = 0;
    });
  }
  for (std::thread& analysis : analyses) analysis.join();
  for (int i = 0; i < kSurfaceTargets; ++i) EXPECT_EQ(editor.surfaceBusy[i], i % 2 == 1 ? 0 : 1) << i;
  // exchange: a start that finds the flag already set is refused.
  EXPECT_EQ(editor.surfaceBusy[0].exchange(1), 1);
  EXPECT_EQ(editor.surfaceBusy[1].exchange(1), 0);
  editor = saved;
}

TEST(SharedState, TheRecordIsCopiedWithItsSharedFields) {
  EditorState state;
  state.printing = 1;
  state.surfaceBusy[4] = 1;
  const EditorState copy = state;
  EXPECT_EQ(copy.printing, 1u);
  EXPECT_EQ(copy.surfaceBusy[4], 1);
  EXPECT_EQ(copy.surfaceBusy[3], 0);
  EditorState fresh;
  EXPECT_EQ(fresh.printing, 0u);
  for (int i = 0; i < kSurfaceTargets; ++i) EXPECT_EQ(fresh.surfaceBusy[i], 0) << i;
  fresh = copy;
  EXPECT_EQ(fresh.printing, 1u);
}

}  // namespace
