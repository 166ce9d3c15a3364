// What controls look like, from grabbed images of their windows: a borderless
// push button keeps its face over a painted client, and the texts of a box
// covered by such a button are drawn on that face.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <set>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

MRESULT EXPENTRY BlueClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL rect;
    HPS ps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(ps, &rect, CLR_BLUE);
    WinEndPaint(ps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The colours of a rectangle of a window, as its top-level window shows it.
std::set<QRgb> ColoursOf(QWidget* widget, const QRect& area) {
  QWidget* top = widget->window();
  QImage image = top->grab().toImage();
  std::set<QRgb> colours;
  QRect onTop(widget->mapTo(top, area.topLeft()), area.size());
  for (int y = onTop.top(); y <= onTop.bottom(); ++y)
    for (int x = onTop.left(); x <= onTop.right(); ++x)
      if (image.rect().contains(x, y)) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours;
}

TEST(ControlFaces, BorderlessPushButtonShowsItsFaceOverAPaintedClient) {
  pmtest::Main();
  WinRegisterClass(pmtest::Main().hab, "BLUECLIENT", BlueClientProc, CS_SIZEREDRAW, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "BLUECLIENT", "Faces", WS_VISIBLE, NULLHANDLE, 1, &client);
  ASSERT_NE(frame, NULLHANDLE);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW);
  HWND borderless = WinCreateWindow(client, WC_BUTTON, "C~trl-t", BS_PUSHBUTTON | BS_NOBORDER | WS_VISIBLE, 10, 10,
                                    80, 30, client, HWND_TOP, 4752, nullptr, nullptr);
  ASSERT_NE(borderless, NULLHANDLE);
  QWidget* button = os2::pm::BackingWidget(borderless);
  QWidget* clientWidget = os2::pm::BackingWidget(client);
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(ColoursOf(clientWidget, QRect(200, 5, 1, 1)), std::set<QRgb>{0x0000FF}) << "the client paints blue";
  // The corners of the button lie away from its text: they show its face.
  const QRgb face = button->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
  for (QPoint corner : {QPoint(1, 1), QPoint(78, 28)}) {
    std::set<QRgb> colours = ColoursOf(button, QRect(corner, QSize(1, 1)));
    EXPECT_EQ(colours, std::set<QRgb>{face}) << "at " << corner.x() << "," << corner.y();
  }
  EXPECT_GT(ColoursOf(button, button->rect()).size(), 1u) << "the text is drawn on the face";
  WinDestroyWindow(frame);
}

TEST(ControlFaces, TextsOfABoxLieOnTheFaceOfTheButtonCoveringIt) {
  pmtest::Main();
  pmtest::BindTestResources();
  HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, pmtest::kWholeBoxDialogId, nullptr);
  ASSERT_NE(dialog, NULLHANDLE);
  QWidget* text = os2::pm::BackingWidget(WinWindowFromID(dialog, pmtest::kWholeBoxTextId));
  QWidget* button = os2::pm::BackingWidget(WinWindowFromID(dialog, pmtest::kWholeButtonId));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->geometry().contains(text->geometry()));
  EXPECT_GT(ColoursOf(text, text->rect()).size(), 1u) << "the text is not hidden by the button";
  // A click on the text reaches the button below it.
  EXPECT_EQ(text->window()->childAt(text->geometry().center()), button);
  WinDestroyWindow(dialog);
}

}  // namespace
