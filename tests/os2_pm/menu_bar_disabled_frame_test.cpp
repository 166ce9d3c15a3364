// A frame disabled for a modal dialog and enabled again: its menu bar is off
// meanwhile and afterwards every title is as its item says, on or off.
#include <gtest/gtest.h>

#include <QMenuBar>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

MRESULT EXPENTRY PlainClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

QAction* TitleAction(QMenuBar* bar, const QString& text) {
  for (QAction* action : bar->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST(MenuBarOfADisabledFrame, IsOffMeanwhileAndKeepsEachTitlesStateAfterwards) {
  pmtest::Main();
  pmtest::BindTestResources();
  WinRegisterClass(pmtest::Main().hab, "PLAINMENUCLIENT", PlainClientProc, 0, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PLAINMENUCLIENT", "Menu", 0, NULLHANDLE,
                                  pmtest::kMainId, &client);
  HWND menu = WinWindowFromID(frame, FID_MENU);
  WinShowWindow(frame, TRUE);
  ASSERT_TRUE(WinEnableMenuItem(menu, 4101, FALSE));
  auto* bar = qobject_cast<QMenuBar*>(os2::pm::BackingWidget(menu));
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(pmtest::PumpUntil([&] { return bar->isVisible(); }));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    WinEnableWindow(frame, FALSE);
    EXPECT_FALSE(bar->isEnabled());
    WinEnableWindow(frame, TRUE);
    EXPECT_TRUE(bar->isEnabled());
    QAction* file = TitleAction(bar, QStringLiteral("&File"));
    QAction* options = TitleAction(bar, QStringLiteral("&Options"));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(file->isEnabled());
    EXPECT_FALSE(options->isEnabled());
    EXPECT_FALSE(options->menu()->isEnabled());
  }
  // A title turned on again while the frame is off is on once the frame is.
  WinEnableWindow(frame, FALSE);
  ASSERT_TRUE(WinEnableMenuItem(menu, 4101, TRUE));
  WinEnableWindow(frame, TRUE);
  EXPECT_TRUE(TitleAction(bar, QStringLiteral("&Options"))->isEnabled());
  WinDestroyWindow(frame);
}

}  // namespace
