// Windows kept on the screen: the rectangle moved into the work area, and the
// scale step at which a dialog too large for it is built.
#include <gtest/gtest.h>

#include <ostream>

#include "os2/pm/work_area_fit.h"

namespace {

using namespace os2::pm;

// Runs MoveIntoArea and FittingScaleStep against tables of cases, one test for each row. A row
// carries the inputs, the expected result and a label that names it in the test output. Rectangles
// have y growing upward, so yTop is the larger value and moving a window down lowers both y edges.
// The two functions are checked by value alone; no window or screen is created.
struct MoveCase {
  const char* what;
  RECTL window;
  RECTL area;
  RECTL expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of MoveCase.
// Without it a failing row would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.what; }

// A 640 x 400 screen whose work area leaves 20 pels at the bottom for a panel.
constexpr RECTL kArea = {0, 20, 640, 400};

class MoveIntoAreaTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveIntoAreaTest, LiesWithinTheArea) {
  const MoveCase& c = GetParam();
  const RECTL moved = MoveIntoArea(c.window, c.area);
  EXPECT_EQ(moved.xLeft, c.expected.xLeft);
  EXPECT_EQ(moved.yBottom, c.expected.yBottom);
  EXPECT_EQ(moved.xRight, c.expected.xRight);
  EXPECT_EQ(moved.yTop, c.expected.yTop);
  // Never resized.
  EXPECT_EQ(moved.xRight - moved.xLeft, c.window.xRight - c.window.xLeft);
  // The size holds even when the window is larger than the area: a window 800 wide stays 800 wide
  // in an area of 640.
  EXPECT_EQ(moved.yTop - moved.yBottom, c.window.yTop - c.window.yBottom);
}

// "above the top comes down": yTop 1048 exceeds 800 by 248, so both y edges drop by 248 and 587
// becomes 339. When the window is too tall, the top edge wins: a height of 500 under a top of 400
// puts the bottom at -100.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveIntoAreaTest,
    testing::Values(MoveCase{"inside stays", {100, 100, 300, 300}, kArea, {100, 100, 300, 300}},
                    MoveCase{"above the top comes down", {126, 587, 536, 1048}, {0, 0, 640, 800},
                             {126, 339, 536, 800}},
                    MoveCase{"over the top edge", {100, 250, 300, 450}, kArea, {100, 200, 300, 400}},
                    MoveCase{"below the work area", {100, 0, 300, 100}, kArea, {100, 20, 300, 120}},
                    MoveCase{"left of the screen", {-50, 100, 150, 200}, kArea, {0, 100, 200, 200}},
                    MoveCase{"right of the screen", {600, 100, 800, 200}, kArea, {440, 100, 640, 200}},
                    MoveCase{"exactly the area", {0, 20, 640, 400}, kArea, {0, 20, 640, 400}},
                    MoveCase{"wider: the left edges meet", {-100, 100, 700, 200}, kArea, {0, 100, 800, 200}},
                    MoveCase{"taller: the top edges meet, the bottom hangs out", {50, -200, 250, 300}, kArea,
                             {50, -100, 250, 400}},
                    MoveCase{"an area away from the origin", {0, 0, 100, 100}, {200, 300, 900, 1000},
                             {200, 300, 300, 400}}));

// scalable is the size measured at scale and shrinks with the step; fixed is added unchanged at
// any step. A step s fits when scalable * s / scale + fixed is at most room in both directions.
struct StepCase {
  const char* what;
  SIZEL scalable;
  SIZEL fixed;
  SIZEL room;
  int scale;
  int expected;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.what; }

class FittingScaleStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(FittingScaleStepTest, LargestStepThatFits) {
  const StepCase& c = GetParam();
  EXPECT_EQ(FittingScaleStep(c.scalable, c.fixed, c.room, c.scale), c.expected);
}

// For the panel, 448 + 12 = 460 exceeds 400 at step 2, while 224 + 12 = 236 fits at step 1.
// "exactly the room" gives 600 + 40 = 640 and 388 + 12 = 400, so equality still fits. From scale
// 3, 900 x 600 becomes 600 x 400 at step 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittingScaleStepTest,
    testing::Values(
        // The help panel at scale 2 on a 1280 x 800 screen (640 x 400 window pels).
        StepCase{"the panel at scale 2 drops to 1", {408, 448}, {1, 12}, {640, 400}, 2, 1},
        StepCase{"a box that fits keeps the scale", {290, 280}, {1, 12}, {640, 400}, 2, 2},
        StepCase{"the fixed part counts", {600, 388}, {1, 13}, {640, 400}, 2, 1},
        StepCase{"exactly the room", {600, 388}, {40, 12}, {640, 400}, 2, 2},
        StepCase{"scale 3: the step between", {900, 600}, {0, 0}, {640, 420}, 3, 2},
        StepCase{"scale 4: down to 2", {1200, 800}, {0, 0}, {640, 400}, 4, 2},
        StepCase{"nothing fits: step 1", {5000, 5000}, {0, 0}, {640, 400}, 4, 1},
        StepCase{"a scale below 1 counts as 1", {100, 100}, {0, 0}, {640, 400}, 0, 1}));

}  // namespace
