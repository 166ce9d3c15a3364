// Maximizing keeps the frame to the text area, in whole rows.
#include "main_window_harness.h"
#include "view/main_window_size.h"

namespace harness {
namespace {

// Checks the maximized frame against fixed measurements, so that the results do not depend on the
// screen or font of the machine.
class Maximize : public MainWindowTest {
 protected:
  // Writes straight into the shared editor state that MaximizedFrame works from. The tests call it
  // after Start, with the program already running.
  void SetMetrics(LONG screenWidth, LONG screenHeight) {
    editor.cellWidth = editor.cellHeight = editor.defaultCellWidth = editor.defaultCellHeight = 8;
    editor.screenWidth = screenWidth;
    editor.screenHeight = screenHeight;
    editor.vScrollWidth = 16;
    editor.hScrollHeight = 16;
    editor.sizeBorderWidth = 4;
    editor.sizeBorderHeight = 4;
    editor.titleBarHeight = 20;
    editor.menuHeight = 20;
  }
};

TEST_F(Maximize, OnALargeScreenTheFullTextAreaIsCentred) {
  Start();
  SetMetrics(1024, 768);
  const FrameBox box = MaximizedFrame();
  EXPECT_EQ(box.cx, 639);  // 7 x 8 + 70 x 8 + 16 + 2 x 4 - 1
  EXPECT_EQ(box.cy, 327);  // 32 x 8 + 8 + 20 + 2 x 4 + 20 + 16 - 1
  // Half of what is left, rounded down: (1024 - 639) / 2 = 192, and for the height (768 - 327) / 2
  // = 220.
  EXPECT_EQ(box.x, 192);
  EXPECT_EQ(box.y, 220);
}

TEST_F(Maximize, OnALowScreenTheHeightIsCutToWholeRows) {
  Start();
  SetMetrics(800, 300);
  const FrameBox box = MaximizedFrame();
  EXPECT_EQ(box.cx, 639);
  EXPECT_EQ(box.x, 80);
  // The frame starts one sizing border below the screen edge. With a border's height beyond each
  // edge there is room for 300 + 8 = 308; a 30th row would need 312.
  EXPECT_EQ(box.y, -4);
  EXPECT_EQ(box.cy, 304);  // the fixed parts (72) and 29 rows of 8
}

TEST_F(Maximize, HalfSectorDisplayMaximizesToSixteenRows) {
  Start();
  Command(IDM_HALF_SECTOR);
  SetMetrics(1024, 768);
  // Sixteen rows of 8 fewer than the full text area, with the fixed parts unchanged: 199.
  EXPECT_EQ(MaximizedFrame().cy, 327 - 16 * 8);
}

TEST_F(Maximize, TheFrameAsksTheClientAndTheOriginIsKeptForTheRestore) {
  Start();
  SetMetrics(1024, 768);
  VioSetOrg(3, 0, editor.presentationSpace);
  SWP position = {};
  position.fl = SWP_MAXIMIZE;
  WinSendMsg(editor.clientWindow, WM_MINMAXFRAME, &position, MPVOID);
  EXPECT_EQ(position.cx, 639);
  EXPECT_EQ(position.cy, 327);
  EXPECT_EQ(editor.savedOrigin.row, 3);
  // The origin is moved away on purpose; otherwise row 3 would still be there even if the restore
  // did nothing.
  VioSetOrg(0, 0, editor.presentationSpace);
  position.fl = SWP_RESTORE;
  WinSendMsg(editor.clientWindow, WM_MINMAXFRAME, &position, MPVOID);
  SHORT row = 0;
  SHORT column = 0;
  VioGetOrg(&row, &column, editor.presentationSpace);
  EXPECT_EQ(row, 3);
}

}  // namespace
}  // namespace harness

namespace harness {
namespace {

using FrameTracking = MainWindowTest;

TEST_F(FrameTracking, MovingStepsWholeColumns) {
  Start();
  TRACKINFO track = {};
  ASSERT_TRUE(WinSendMsg(editor.frameWindow, WM_QUERYTRACKINFO, MPFROMSHORT(TF_MOVE), &track));
  EXPECT_EQ(track.cxGrid, editor.cellWidth);
  EXPECT_EQ(track.cxKeyboard, editor.cellWidth);
  // With the mouse the frame moves freely up and down, while the keyboard steps whole rows.
  EXPECT_EQ(track.cyGrid, 1);
  EXPECT_EQ(track.cyKeyboard, editor.cellHeight);
  EXPECT_TRUE(track.fs & TF_GRID);
}

TEST_F(FrameTracking, SizingStaysInWholeCellsWithinTheTextArea) {
  Start();
  TRACKINFO track = {};
  ASSERT_TRUE(WinSendMsg(editor.frameWindow, WM_QUERYTRACKINFO, MPFROMSHORT(TF_RIGHT), &track));
  EXPECT_EQ(track.cxGrid, editor.cellWidth);
  EXPECT_EQ(track.cyGrid, editor.cellHeight);
  EXPECT_TRUE(track.fs & TF_ALLINBOUNDARY);
  // At full size the right boundary is the frame's right edge: the window
  // cannot grow wider.
  SWP frame = {};
  WinQueryWindowPos(editor.frameWindow, &frame);
  // x + cx is the edge just past the frame, so no room is left on the right.
  EXPECT_EQ(track.rclBoundary.xRight, frame.x + frame.cx);
}

}  // namespace
}  // namespace harness
