// The frame's layout on its real Qt widgets: the menu bar across the top, the
// client right below it and never under it, the scroll bars below and beside
// the client, whether the program or the desktop sizes the window; and the
// size grid of WM_QUERYTRACKINFO is not in force while the program sizes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include "os2/pm/frames.h"
#include "pm_test_support.h"
#include "test_resources.h"

namespace {

MRESULT EXPENTRY LayoutClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const ULONG kAllControls = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_VERTSCROLL |
                           FCF_HORZSCROLL | FCF_TASKLIST;

struct LayoutFrame {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  explicit LayoutFrame(ULONG resources) {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "LAYOUTCLIENT", LayoutClientProc, CS_SIZEREDRAW, 0);
    ULONG flags = kAllControls;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "LAYOUTCLIENT", "Layout", 0, NULLHANDLE, resources, &client);
  }
  ~LayoutFrame() { WinDestroyWindow(frame); }
  QWidget* Widget(ULONG id) const { return os2::pm::BackingWidget(WinWindowFromID(frame, id)); }
};

// The widgets lie where the PM rectangles say, the client wholly below the
// menu bar, and the bar as high as it asks to be.
void ExpectLayout(const LayoutFrame& window) {
  auto* bar = qobject_cast<QMenuBar*>(window.Widget(FID_MENU));
  QWidget* client = os2::pm::BackingWidget(window.client);
  QWidget* vertical = window.Widget(FID_VERTSCROLL);
  QWidget* horizontal = window.Widget(FID_HORZSCROLL);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  QWidget* frame = os2::pm::BackingWidget(window.frame);
  ASSERT_EQ(bar->parentWidget(), frame);
  ASSERT_EQ(client->parentWidget(), frame);

  EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(bar->width(), frame->width());
  EXPECT_EQ(bar->height(), WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
  EXPECT_GE(bar->height(), bar->sizeHint().height()) << "the menu bar is cut";
  EXPECT_EQ(client->y(), bar->geometry().bottom() + 1) << "the client does not start right below the menu bar";
  EXPECT_FALSE(client->geometry().intersects(bar->geometry()));
  EXPECT_EQ(horizontal->y(), client->geometry().bottom() + 1);
  EXPECT_EQ(vertical->x(), client->geometry().right() + 1);
  EXPECT_EQ(vertical->y(), client->y());
  EXPECT_EQ(horizontal->geometry().bottom(), frame->height() - 1);
  EXPECT_EQ(vertical->geometry().right(), frame->width() - 1);

  // The client's own rectangle is the size of its widget.
  SWP place{};
  ASSERT_TRUE(WinQueryWindowPos(window.client, &place));
  EXPECT_EQ(place.cx, client->width());
  EXPECT_EQ(place.cy, client->height());
  // And the frame's rectangle is the widget's with the desktop's border.
  SWP outer{};
  ASSERT_TRUE(WinQueryWindowPos(window.frame, &outer));
  RECTL rect = {0, 0, outer.cx, outer.cy};
  ASSERT_TRUE(WinCalcFrameRect(window.frame, &rect, TRUE));
  EXPECT_EQ(rect.xRight - rect.xLeft, client->width());
  EXPECT_EQ(rect.yTop - rect.yBottom, client->height());
  EXPECT_EQ(outer.cy - (rect.yTop - rect.yBottom),
            frame->height() - client->height() + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
}

struct Case {
  ULONG resources;
  LONG cx, cy;
};

void PrintTo(const Case& size, std::ostream* out) { *out << size.cx << " x " << size.cy; }

class FrameLayout : public testing::TestWithParam<Case> {};

TEST_P(FrameLayout, ProgramSizing) {
  const Case& size = GetParam();
  LayoutFrame window(size.resources);
  ASSERT_NE(window.frame, NULLHANDLE);
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 40, 30, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  pmtest::PumpUntil([] { return false; }, 5);
  ExpectLayout(window);
  // Smaller again, as a program steps its window down.
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 0, 0, size.cx - 24, size.cy - 40, SWP_SIZE));
  pmtest::PumpUntil([] { return false; }, 5);
  ExpectLayout(window);
}

TEST_P(FrameLayout, DesktopSizing) {
  const Case& size = GetParam();
  LayoutFrame window(size.resources);
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 40, 30, 500, 320, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  QWidget* frame = os2::pm::BackingWidget(window.frame);
  ASSERT_NE(frame, nullptr);
  // The user drags the border: Qt's widget changes first, the layer follows.
  frame->resize(static_cast<int>(size.cx), static_cast<int>(size.cy));
  pmtest::PumpUntil([&] { return frame->size() == QSize(size.cx, size.cy); }, 50);
  ASSERT_EQ(frame->size(), QSize(size.cx, size.cy));
  ExpectLayout(window);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameLayout,
                         testing::Values(Case{pmtest::kMainId, 600, 400}, Case{pmtest::kMainId, 420, 260},
                                         Case{pmtest::kColumnsId, 640, 420}, Case{pmtest::kColumnsId, 500, 300}),
                         [](const testing::TestParamInfo<Case>& test) {
                           return std::string(test.param.resources == pmtest::kMainId ? "Bar" : "BarWithHelp") +
                                  std::to_string(test.param.cx) + "x" + std::to_string(test.param.cy);
                         });

// The desktop rounds a size the program sets to the size grid then in force:
// while the program sizes its window, there is none, nor any limit.
TEST(FrameLayoutGrid, NoGridWhileTheProgramSizesTheWindow) {
  LayoutFrame window(pmtest::kMainId);
  static PFNWP oldFrameProc;
  oldFrameProc = WinSubclassWindow(window.frame, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    MRESULT result = oldFrameProc(hwnd, msg, mp1, mp2);
    if (msg == WM_QUERYTRACKINFO) {
      auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
      track->cxGrid = 8;
      track->cyGrid = 16;
      track->fs |= TF_GRID;
    }
    return result;
  });
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 10, 10, 403, 301, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  QWidget* frame = os2::pm::BackingWidget(window.frame);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->sizeIncrement(), QSize(8, 16));

  // What the desktop is told at the moment the new size goes out.
  struct Seen {
    QSize increment, base, minimum, maximum;
  };
  static std::vector<Seen> seen;
  seen.clear();
  struct Watch : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize) {
        auto* widget = static_cast<QWidget*>(watched);
        seen.push_back({widget->sizeIncrement(), widget->baseSize(), widget->minimumSize(), widget->maximumSize()});
      }
      return false;
    }
  } watch;
  frame->installEventFilter(&watch);
  // Off the present grid in both directions.
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 0, 0, 452, 339, SWP_SIZE));
  frame->removeEventFilter(&watch);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().increment, QSize(0, 0));
  EXPECT_EQ(seen.front().base, QSize(0, 0));
  EXPECT_EQ(seen.front().minimum, QSize(0, 0));
  EXPECT_EQ(seen.front().maximum, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  // Afterwards the grid is back, through the new size.
  EXPECT_EQ(frame->sizeIncrement(), QSize(8, 16));
  EXPECT_EQ((frame->width() - frame->baseSize().width()) % 8, 0);
  EXPECT_EQ((frame->height() - frame->baseSize().height()) % 16, 0);
  // A move by the program brings the limits back too.
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 30, 40, 0, 0, SWP_MOVE));
  EXPECT_EQ(frame->sizeIncrement(), QSize(8, 16));
}

}  // namespace

// A rectangle given while another desktop border was known (before any window
// was framed there is none) keeps the inside it was given when the window is
// shown: the rectangle takes the border known then, the client is not cut.
TEST(FrameLayoutBorder, TheInsideKeepsItsSizeWhenTheBorderChangedBeforeTheShow) {
  LayoutFrame window(pmtest::kMainId);
  ASSERT_TRUE(WinSetWindowPos(window.frame, HWND_TOP, 40, 50, 630, 330, SWP_MOVE | SWP_SIZE));
  os2::pm::WindowPtr record = os2::pm::FindWindow(window.frame);
  ASSERT_NE(record, nullptr);
  os2::pm::Margins now = os2::pm::DecorationMargins(record);
  // As if the rectangle had been given in a border of 1, 1, 20 and 5 more.
  record->placedMargins = {now.left + 1, now.right + 1, now.top + 20, now.bottom + 5};
  QWidget* frame = os2::pm::BackingWidget(window.frame);
  ASSERT_NE(frame, nullptr);
  const QSize inside(630 - (now.left + 1) - (now.right + 1), 330 - (now.top + 20) - (now.bottom + 5));
  ASSERT_TRUE(WinShowWindow(window.frame, TRUE));
  EXPECT_EQ(frame->size(), inside);
  // The rectangle is that inside and the border the window has now, the
  // inside where it was.
  os2::pm::Margins shown = os2::pm::DecorationMargins(record);
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(window.frame, &swp));
  EXPECT_EQ(swp.cx, inside.width() + shown.left + shown.right);
  EXPECT_EQ(swp.cy, inside.height() + shown.top + shown.bottom);
  EXPECT_EQ(swp.x + shown.left, 40 + now.left + 1);
  EXPECT_EQ(swp.y + shown.bottom, 50 + now.bottom + 5);
  ExpectLayout(window);
}
