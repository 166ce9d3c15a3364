// The fields of EditorState that two threads use: written by one, read by the
// other, and still copied with the record. Run under ThreadSanitizer by
// `make tsan`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/editor_state.h"

namespace {

using kelvor::editor;
using kelvor::EditorState;
using kelvor::kSurfaceTargets;

TEST(SharedState, PrintingIsWrittenByOneThreadAndReadByAnother) {
  const EditorState saved = editor;
  editor.printing = 0;
  std::atomic<bool> go{false};
  std::thread printThread([&] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
      editor.printing = 1;
      editor.printing = 0;
    }
    editor.printing = 1;
  });
  go = true;
  unsigned seen = 0;
  for (int i = 0; i < 2000; ++i) seen |= editor.printing ? 2u : 1u;
  printThread.join();
  EXPECT_EQ(editor.printing, 1u) << "the last write is seen";
  EXPECT_NE(seen, 0u);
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
