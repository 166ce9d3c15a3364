#include <gtest/gtest.h>

#include <memory>

#include "os2/internal/open_object.h"

namespace {

TEST(HandleTable, ClosedNumbersAreUsedAgainLowestFirst) {
  HFILE first = os2::RegisterHandle(std::make_shared<os2::OpenObject>());
  HFILE second = os2::RegisterHandle(std::make_shared<os2::OpenObject>());
  HFILE third = os2::RegisterHandle(std::make_shared<os2::OpenObject>());
  EXPECT_GE(first, 3u);
  ASSERT_EQ(os2::CloseHandle(second), NO_ERROR);
  EXPECT_EQ(os2::LookupHandle(second), nullptr);
  EXPECT_EQ(os2::RegisterHandle(std::make_shared<os2::OpenObject>()), second);
  EXPECT_EQ(os2::CloseHandle(second), NO_ERROR);
  EXPECT_EQ(os2::CloseHandle(second), ERROR_INVALID_HANDLE);
  EXPECT_EQ(os2::CloseHandle(first), NO_ERROR);
  EXPECT_EQ(os2::CloseHandle(third), NO_ERROR);
}

// A long editing session opens and releases a handle for every sector step;
// the numbers must never run past what a 16-bit IOCtl handle can carry.
TEST(HandleTable, ManyOpenAndCloseCyclesKeepNumbersSmall) {
  HFILE largest = 0;
  for (int cycle = 0; cycle < 70000; ++cycle) {
    HFILE handle = os2::RegisterHandle(std::make_shared<os2::OpenObject>());
    if (handle > largest) largest = handle;
    ASSERT_EQ(os2::CloseHandle(handle), NO_ERROR);
  }
  EXPECT_LT(largest, 100u);
}

}  // namespace
