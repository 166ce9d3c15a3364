// The standard frame: its controls, the client's place, WinCalcFrameRect
// consistent with it, the task-list title, and the tracking limits.
#include <gtest/gtest.h>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

// Builds a real standard window for each test, changes it through Win calls and compares what the
// window queries, WinCalcFrameRect and the Qt widget behind the frame report. The client procedure
// adds nothing to the default. A test that must watch or answer a message subclasses the frame or
// the client after creation, with a lambda that captures nothing and so keeps its state in static
// locals. Those statics outlive the test body, so they are set again at the start of a run, before
// the call that triggers the message.
MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Frame {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  // The flags come by value because WinCreateStdWindow takes their address. The resources must be
  // bound and the class registered before that call, which looks up both by kMainId and by name.
  explicit Frame(ULONG flags) {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "TESTCLIENT", ClientProc, CS_SIZEREDRAW, 0);
    // The frame style is 0, so the window starts hidden; tests that need it on screen use
    // WinShowWindow or SWP_SHOW.
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TESTCLIENT", "", 0, NULLHANDLE, pmtest::kMainId, &client);
  }
  ~Frame() { WinDestroyWindow(frame); }
};

const ULONG kAllControls = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_VERTSCROLL |
                           FCF_HORZSCROLL | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;

TEST(Frame, HasItsControlsAndTheTaskListTitle) {
  Frame window(kAllControls);
  ASSERT_NE(window.frame, NULLHANDLE);
  ASSERT_NE(window.client, NULLHANDLE);
  for (ULONG id : {FID_CLIENT, FID_MENU, FID_SYSMENU, FID_TITLEBAR, FID_VERTSCROLL, FID_HORZSCROLL})
    EXPECT_NE(WinWindowFromID(window.frame, id), NULLHANDLE) << id;
  EXPECT_EQ(WinWindowFromID(window.frame, FID_CLIENT), window.client);
  EXPECT_EQ(WinQueryWindow(window.client, QW_PARENT), window.frame);
  char title[81];
  // The constructor passed an empty title, so this text can't come from the caller; it has to come
  // from the FCF_TASKLIST handling.
  WinQueryWindowText(window.frame, sizeof title, title);
  EXPECT_STREQ(title, "KELVOR TEST");
  char name[8];
  WinQueryClassName(WinWindowFromID(window.frame, FID_VERTSCROLL), sizeof name, name);
  // WC_SCROLLBAR is a predefined class known by number, so its name reads back as a number sign
  // and digits.
  EXPECT_STREQ(name, "#8");
}

TEST(Frame, CalcFrameRectAgreesWithTheClientsPlace) {
  Frame window(kAllControls);
  ASSERT_TRUE(WinShowWindow(window.frame, TRUE));
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 10, 20, 600, 400, SWP_MOVE | SWP_SIZE));
  SWP client;
  ASSERT_TRUE(WinQueryWindowPos(window.client, &client));
  // The frame's rectangle starts at 0,0 and not at its desktop position 10,20, because the
  // client's x and y count from its parent, the frame.
  RECTL rect = {0, 0, 600, 400};
  ASSERT_TRUE(WinCalcFrameRect(window.frame, &rect, TRUE));
  EXPECT_EQ(rect.xLeft, client.x);
  EXPECT_EQ(rect.yBottom, client.y);
  EXPECT_EQ(rect.xRight - rect.xLeft, client.cx);
  EXPECT_EQ(rect.yTop - rect.yBottom, client.cy);
  // What the frame adds is what the system values say.
  LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  LONG borderY = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
  // Across the width lie two borders and the vertical bar. With a border of 4 and a bar of 20, for
  // example, the client would be 600 - 28 = 572 wide.
  EXPECT_EQ(600 - client.cx, 2 * border + WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL));
  EXPECT_EQ(400 - client.cy, 2 * borderY + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) +
                                 WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) +
                                 WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL));
  // And back: the frame of that client is the frame.
  ASSERT_TRUE(WinCalcFrameRect(window.frame, &rect, FALSE));
  // The same rect went from frame to client and back, so an error in either direction that the
  // other doesn't cancel shows here.
  EXPECT_EQ(rect.xRight - rect.xLeft, 600);
  EXPECT_EQ(rect.yTop - rect.yBottom, 400);
  RECTL clientRect;
  WinQueryWindowRect(window.client, &clientRect);
  EXPECT_EQ(clientRect.xRight, client.cx);
}

TEST(Frame, SizeChangeReachesTheClient) {
  Frame window(kAllControls);
  static SHORT lastWidth, lastHeight;
  lastWidth = lastHeight = 0;
  // Subclassing comes after creation, so the sizes recorded belong to the change below. The lambda
  // can go straight to WinDefWindowProc because ClientProc does no more than that.
  WinSubclassWindow(window.client, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_SIZE) {
      lastWidth = static_cast<SHORT>(SHORT1FROMMP(mp2));
      lastHeight = static_cast<SHORT>(SHORT2FROMMP(mp2));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  });
  WinSetWindowPos(window.frame, HWND_TOP, 0, 0, 500, 300, SWP_SIZE);
  RECTL rect = {0, 0, 500, 300};
  WinCalcFrameRect(window.frame, &rect, TRUE);
  // Had no WM_SIZE arrived, both values would still be 0 and the comparison would fail.
  EXPECT_EQ(lastWidth, rect.xRight - rect.xLeft);
  EXPECT_EQ(lastHeight, rect.yTop - rect.yBottom);
}

TEST(Frame, TrackInfoGridBecomesTheSizeIncrement) {
  Frame window(kAllControls);
  static PFNWP oldFrameProc;
  oldFrameProc = WinSubclassWindow(window.frame, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    // The old procedure runs first so that it fills in TRACKINFO; the changes below then overwrite
    // its values instead of being overwritten.
    MRESULT result = oldFrameProc(hwnd, msg, mp1, mp2);
    if (msg == WM_QUERYTRACKINFO) {
      auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
      track->cxGrid = 8;
      track->cyGrid = 16;
      track->fs |= TF_GRID;
      track->ptlMaxTrackSize.x = 700;
      track->ptlMaxTrackSize.y = 500;
    }
    return result;
  });
  WinSetWindowPos(window.frame, HWND_TOP, 0, 0, 400, 300, SWP_SIZE | SWP_SHOW);
  QWidget* widget = os2::pm::BackingWidget(window.frame);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->sizeIncrement(), QSize(8, 16));
  // The track size counts the sizing border and the widget's does not. A border of 4 would leave
  // 692 of the 700.
  LONG extraX = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER) * 2;
  EXPECT_EQ(widget->maximumWidth(), 700 - extraX);
}

TEST(Frame, MaximizeAsksTheClientAndUsesItsAnswer) {
  Frame window(kAllControls);
  WinSetWindowPos(window.frame, HWND_TOP, 0, 0, 400, 300, SWP_SIZE | SWP_SHOW);
  SWP before;
  WinQueryWindowPos(window.frame, &before);
  static int asked;
  asked = 0;
  WinSubclassWindow(window.client, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_MINMAXFRAME) {
      auto* swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
      // Restoring is announced with the same message, so the flag keeps the later SWP_RESTORE out
      // of the count and leaves its rectangle alone.
      if (swp->fl & SWP_MAXIMIZE) {
        ++asked;
        swp->cx = 321;
        swp->cy = 234;
        swp->x = 5;
        swp->y = 6;
      }
      // A zero answer lets the frame carry on with the maximizing, now with the rectangle changed
      // in place.
      return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  });
  // Neither SWP_MOVE nor SWP_SIZE is given and the numbers are 0, so 321 x 234 can only be the
  // client's answer.
  WinSetWindowPos(window.frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
  SWP swp;
  WinQueryWindowPos(window.frame, &swp);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
  EXPECT_EQ(swp.cx, 321);
  EXPECT_EQ(swp.cy, 234);
  WinSetWindowPos(window.frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
  WinQueryWindowPos(window.frame, &swp);
  EXPECT_FALSE(swp.fl & SWP_MAXIMIZE);
  EXPECT_EQ(swp.cx, before.cx);
  EXPECT_EQ(swp.cy, before.cy);
}

}  // namespace

namespace {

// The boundary of WM_QUERYTRACKINFO limits the edges that the desktop moves
// (right and bottom); the grid's base is the smallest size on it.
TEST(FrameTracking, BoundaryAndGridBecomeTheWindowsLimits) {
  Frame window(kAllControls);
  static PFNWP oldFrameProc;
  static LONG boundaryRight, boundaryBottom;
  oldFrameProc = WinSubclassWindow(window.frame, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    MRESULT result = oldFrameProc(hwnd, msg, mp1, mp2);
    if (msg == WM_QUERYTRACKINFO) {
      auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
      track->cxGrid = 8;
      track->cyGrid = 16;
      // RECTL runs left, bottom, right, top. Left and top are put far out so that just the right
      // and bottom edges limit the size.
      track->rclBoundary = {-1000, boundaryBottom, boundaryRight, 5000};
      track->fs |= TF_GRID | TF_ALLINBOUNDARY;
    }
    return result;
  });
  // The frame at (100, 200), 400 x 300: the boundary lets the right edge go 64
  // further and the bottom edge 96 lower, whatever the rest of the rectangle.
  boundaryRight = 100 + 400 + 64;
  // Y grows upwards, so 96 lower is 200 - 96 = 104. Both limits must be set before the frame is
  // placed, since the procedure reads them when it is asked.
  boundaryBottom = 200 - 96;
  WinSetWindowPos(window.frame, HWND_TOP, 100, 200, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  QWidget* widget = os2::pm::BackingWidget(window.frame);
  ASSERT_NE(widget, nullptr);
  const QSize now = widget->size();
  SWP swp{};
  WinQueryWindowPos(window.frame, &swp);
  // The room left is 564 - 500 = 64 to the right and 200 - 104 = 96 below. Adding it to the
  // widget's own size keeps the border out of the sum.
  EXPECT_EQ(widget->maximumSize(), now + QSize(boundaryRight - (swp.x + swp.cx), swp.y - boundaryBottom));
  EXPECT_EQ(widget->sizeIncrement(), QSize(8, 16));
  // Smaller sizes on the grid stay possible: the base is below the start size,
  // on the same grid.
  const QSize base = widget->baseSize();
  EXPECT_LT(base.width(), now.width());
  EXPECT_LT(base.height(), now.height());
  // Qt steps a window's size from the base in whole increments, so the present size must be a
  // multiple of 8 and 16 away from it.
  EXPECT_EQ((now.width() - base.width()) % 8, 0);
  EXPECT_EQ((now.height() - base.height()) % 16, 0);
  EXPECT_LE(widget->minimumWidth(), base.width());
  EXPECT_LE(widget->minimumHeight(), base.height());
}

}  // namespace
