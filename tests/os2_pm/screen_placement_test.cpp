// Windows stay on the screen: a dialog is moved into the work area however
// its template or its program places it; a maximized frame lies within the
// work area; restore returns to the rectangle before, also when the desktop
// maximized the window itself.
#include <gtest/gtest.h>

#include <QWidget>

#include "os2/pm/dialogs.h"
#include "os2/pm/frames.h"
#include "pm_test_support.h"
#include "test_resources.h"

namespace {

// Checks where windows end up when the place or size asked for does not fit the work area. The
// dialog tests create dialogs from a template at awkward positions and measure them with RectOf.
// The frame tests subclass both windows of a Frame so that the program answers a maximize with a
// rectangle that is too tall, then compare the result with the work area and with the rectangle
// before. Coordinates are those of PM, with y growing upwards, so yBottom is the smaller value and
// a negative one lies below the screen.
MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Turns position and size into edges: x 30 with cx 400 gives xRight 430, and y 40 with cy 300
// gives yTop 340.
RECTL RectOf(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return {swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
}

// Uses EXPECT throughout, so one failed edge does not hide the others; `what` names the case in
// the output.
void ExpectWithin(const RECTL& inner, const RECTL& outer, const char* what) {
  EXPECT_GE(inner.xLeft, outer.xLeft) << what;
  EXPECT_GE(inner.yBottom, outer.yBottom) << what;
  EXPECT_LE(inner.xRight, outer.xRight) << what;
  EXPECT_LE(inner.yTop, outer.yTop) << what;
}

const KVRCONTROL kOneButton[] = {
    {WC_BUTTON, DID_OK, "~Ok", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 8, 8, 40, 14},
};

HWND DialogOf(LONG x, LONG y, LONG cx, LONG cy) {
  pmtest::Main();
  const KVRDLGTEMPLATE dialogTemplate = {900, "Placed", WS_CLIPSIBLINGS | FS_DLGBORDER,
                                         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, x, y, cx, cy, kOneButton,
                                         KVR_COUNT(kOneButton)};
  return os2::pm::CreateDialogFromTemplate(HWND_DESKTOP, HWND_DESKTOP, nullptr, dialogTemplate, nullptr, true);
}

TEST(ScreenPlacement, ADialogIsMovedIntoTheWorkArea) {
  pmtest::Main();
  const RECTL area = os2::pm::WorkArea();
  const LONG width = area.xRight - area.xLeft;
  const LONG height = area.yTop - area.yBottom;
  struct Case {
    const char* what;
    LONG x, y, cx, cy;
  };
  // Each case pushes the dialog over a different edge. Taken as pixels from a work area starting
  // at 0, the second spans -150 to 50 in height and the fourth -250 to 50 in width.
  const Case cases[] = {
      {"above the top", 100, height - 50, 300, 200},
      {"below the bottom", 100, -150, 300, 200},
      {"right of the screen", width - 100, 100, 300, 200},
      {"left of the screen", -250, 100, 300, 200},
  };
  for (const Case& c : cases) {
    const HWND dialog = DialogOf(c.x, c.y, c.cx, c.cy);
    ASSERT_NE(dialog, NULLHANDLE) << c.what;
    ExpectWithin(RectOf(dialog), area, c.what);
    // And where its program places it later.
    WinSetWindowPos(dialog, NULLHANDLE, c.x, c.y + height, c.cx, c.cy, SWP_MOVE | SWP_SIZE);
    // Adding the height of the work area sends every case past the top, even the one that began
    // below the bottom: -150 + height + 200 is height + 50.
    ExpectWithin(RectOf(dialog), area, c.what);
    WinDestroyWindow(dialog);
  }
}

TEST(ScreenPlacement, ADialogTallerThanTheWorkAreaShowsItsTopEdge) {
  pmtest::Main();
  const RECTL area = os2::pm::WorkArea();
  // Cannot fit, so one edge has to stay outside. The top one, with the title bar, must be visible;
  // the bottom edge is not checked.
  const HWND dialog = DialogOf(20, -100, 200, (area.yTop - area.yBottom) + 300);
  ASSERT_NE(dialog, NULLHANDLE);
  const RECTL placed = RectOf(dialog);
  EXPECT_EQ(placed.yTop, area.yTop);
  EXPECT_GE(placed.xLeft, area.xLeft);
  WinDestroyWindow(dialog);
}

// The frame is created hidden, which lets a test subclass both windows before SWP_SHOW brings it
// up. The destructor destroys it also when an ASSERT ends the test early.
struct Frame {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  Frame() {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "PLACEDCLIENT", ClientProc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PLACEDCLIENT", "", 0, NULLHANDLE, pmtest::kMainId, &client);
  }
  ~Frame() { WinDestroyWindow(frame); }
};

// The client answers every maximize with a frame higher than the screen,
// hanging below it (as a text area taller than the screen is), and limits the
// user's sizing to 500 x 400.
PFNWP oldFrameProc;
MRESULT EXPENTRY TallMaximizeFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The old procedure runs first because it fills in the tracking data; called afterwards, it
  // would overwrite the limit set below.
  MRESULT result = oldFrameProc(hwnd, msg, mp1, mp2);
  if (msg == WM_QUERYTRACKINFO) {
    auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
    // The 400 x 300 used by the tests is within this limit, while the maximized height asked for
    // by the client is normally far above it.
    track->ptlMaxTrackSize = {500, 400};
  }
  return result;
}
MRESULT EXPENTRY TallMaximizeClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_MINMAXFRAME) {
    // mp1 points at the frame's pending position, so changes made here are what the frame goes on
    // to use.
    auto* swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
    if (swp->fl & SWP_MAXIMIZE) {
      const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
      swp->cx = 480;
      // With y at -60 the top comes to screen height - 20. On a screen 768 high that is a frame of
      // 808 from -60 to 748, so it is the bottom edge that leaves the screen.
      swp->cy = screenHeight + 40;
      swp->x = 10;
      swp->y = -60;
    }
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(ScreenPlacement, AMaximizedFrameLiesWithinTheWorkAreaAndRestoreReturnsTheSizeBefore) {
  Frame window;
  // Must be stored before the next message reaches the frame, as TallMaximizeFrame calls through
  // it unconditionally.
  oldFrameProc = WinSubclassWindow(window.frame, TallMaximizeFrame);
  WinSubclassWindow(window.client, TallMaximizeClient);
  WinSetWindowPos(window.frame, HWND_TOP, 30, 40, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  const RECTL before = RectOf(window.frame);

  // Neither SWP_MOVE nor SWP_SIZE is given, so the zeros are not a place or size to go to.
  WinSetWindowPos(window.frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
  SWP swp{};
  WinQueryWindowPos(window.frame, &swp);
  EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
  // The width of 480 already fits and must survive, which shows that the client's answer was used
  // and not simply the whole work area.
  EXPECT_EQ(swp.cx, 480);
  ExpectWithin(RectOf(window.frame), os2::pm::WorkArea(), "maximized");

  WinSetWindowPos(window.frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
  const RECTL restored = RectOf(window.frame);
  EXPECT_EQ(restored.xLeft, before.xLeft);
  EXPECT_EQ(restored.yBottom, before.yBottom);
  EXPECT_EQ(restored.xRight - restored.xLeft, before.xRight - before.xLeft);
  EXPECT_EQ(restored.yTop - restored.yBottom, before.yTop - before.yBottom);
}

TEST(ScreenPlacement, TheDesktopsOwnMaximizeGivesTheProgramsFrameAndTogglesBack) {
  Frame window;
  oldFrameProc = WinSubclassWindow(window.frame, TallMaximizeFrame);
  WinSubclassWindow(window.client, TallMaximizeClient);
  WinSetWindowPos(window.frame, HWND_TOP, 30, 40, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  const RECTL before = RectOf(window.frame);
  QWidget* widget = os2::pm::BackingWidget(window.frame);
  ASSERT_NE(widget, nullptr);

  // The desktop's geometry may come before its new state: the whole screen.
  const RECTL area = os2::pm::WorkArea();
  // This size must not be remembered as the one to restore: the end of the test expects the size
  // in `before`, not the work area's.
  widget->resize(area.xRight - area.xLeft, area.yTop - area.yBottom);
  widget->setWindowState(Qt::WindowMaximized);
  // The new state may be handled only while events are pumped. The result is not looked at here,
  // because the next line checks the same style bit.
  pmtest::PumpUntil([&] { return (WinQueryWindowULong(window.frame, QWL_STYLE) & WS_MAXIMIZED) != 0; }, 200);
  EXPECT_TRUE(WinQueryWindowULong(window.frame, QWL_STYLE) & WS_MAXIMIZED);
  const RECTL maximized = RectOf(window.frame);
  EXPECT_EQ(maximized.xRight - maximized.xLeft, 480);
  ExpectWithin(maximized, area, "maximized by the desktop");

  // The desktop shows it as a normal window; its maximize asks again.
  widget->setWindowState(Qt::WindowMaximized);
  // The same request now has the opposite effect: the frame already has WS_MAXIMIZED, so a further
  // maximize from the desktop must clear it and restore the frame.
  pmtest::PumpUntil([&] { return (WinQueryWindowULong(window.frame, QWL_STYLE) & WS_MAXIMIZED) == 0; }, 200);
  EXPECT_FALSE(WinQueryWindowULong(window.frame, QWL_STYLE) & WS_MAXIMIZED);
  const RECTL restored = RectOf(window.frame);
  // Only the size is compared after the desktop's toggle, not the position.
  EXPECT_EQ(restored.xRight - restored.xLeft, before.xRight - before.xLeft);
  EXPECT_EQ(restored.yTop - restored.yBottom, before.yTop - before.yBottom);
}

}  // namespace
