// Dialogs on a screen magnified twice (as --scale 2 makes it): one that fits
// keeps the desktop's scale; one too large for the work area is built at the
// smaller step, font, dialog units and icons alike, and lies on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include "os2/pm/dialogs.h"
#include "os2/pm/frames.h"
#include "os2_pm/pm_test_support.h"

namespace {

// Before the application exists: the whole test program runs at scale 2.
const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

const KVRCONTROL kControls[] = {
    {WC_STATIC, 10, "#11", WS_VISIBLE | SS_SYSICON, 8, 8, 20, 20},
    {WC_STATIC, 11, "A line of text", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 32, 12, 100, 10},
};

HWND DialogOf(LONG cx, LONG cy) {
  pmtest::Main();
  const KVRDLGTEMPLATE dialogTemplate = {902, "Scaled", WS_CLIPSIBLINGS | FS_DLGBORDER,
                                         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 10, 10, cx, cy, kControls,
                                         KVR_COUNT(kControls)};
  return os2::pm::CreateDialogFromTemplate(HWND_DESKTOP, HWND_DESKTOP, nullptr, dialogTemplate, nullptr, false);
}

TEST(ScaledDialogs, ADialogTooLargeForTheScreenIsBuiltAtTheSmallerStep) {
  ASSERT_TRUE(scaled);
  pmtest::Main();
  ASSERT_EQ(os2::pm::DisplayScaleStep(), 2);
  const os2::pm::DialogUnits desktop = os2::pm::CurrentDialogUnits();
  const RECTL area = os2::pm::WorkArea();
  const LONG areaWidth = area.xRight - area.xLeft;
  const LONG areaHeight = area.yTop - area.yBottom;

  // Fits: the desktop's units.
  const HWND small = DialogOf(140, 40);
  ASSERT_NE(small, NULLHANDLE);
  POINTL unit[1] = {{100, 100}};
  WinMapDlgPoints(small, unit, 1, TRUE);
  EXPECT_NEAR(unit[0].x, 100 * desktop.perX, 1);
  EXPECT_NEAR(unit[0].y, 100 * desktop.perY, 1);
  const QWidget* smallWidget = os2::pm::BackingWidget(small);
  EXPECT_EQ(smallWidget->font().pointSizeF(), QApplication::font().pointSizeF());

  // Too large at the desktop's scale, small enough at half of it.
  const LONG cx = static_cast<LONG>(areaWidth / desktop.perX * 1.4);
  const LONG cy = static_cast<LONG>(areaHeight / desktop.perY * 0.8);
  const HWND large = DialogOf(cx, cy);
  ASSERT_NE(large, NULLHANDLE);
  unit[0] = {100, 100};
  WinMapDlgPoints(large, unit, 1, TRUE);
  EXPECT_LT(unit[0].x, 100 * desktop.perX * 0.7);
  EXPECT_LT(unit[0].y, 100 * desktop.perY * 0.7);
  const QWidget* largeWidget = os2::pm::BackingWidget(large);
  EXPECT_NEAR(largeWidget->font().pointSizeF(), QApplication::font().pointSizeF() / 2, 0.01);
  SWP frame{};
  WinQueryWindowPos(large, &frame);
  EXPECT_GE(frame.x, area.xLeft);
  EXPECT_GE(frame.y, area.yBottom);
  EXPECT_LE(frame.x + frame.cx, area.xRight);
  EXPECT_LE(frame.y + frame.cy, area.yTop);
  // The controls follow the font: the text's field and the icon.
  const auto* text = qobject_cast<const QLabel*>(os2::pm::BackingWidget(WinWindowFromID(large, 11)));
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->font().pointSizeF(), largeWidget->font().pointSizeF(), 0.01);
  auto* smallIcon = qobject_cast<QLabel*>(os2::pm::BackingWidget(WinWindowFromID(small, 10)));
  auto* largeIcon = qobject_cast<QLabel*>(os2::pm::BackingWidget(WinWindowFromID(large, 10)));
  ASSERT_TRUE(smallIcon && largeIcon);
  // A system icon is shown from its control's first paint on.
  smallIcon->grab();
  largeIcon->grab();
  EXPECT_LT(largeIcon->pixmap().deviceIndependentSize().width(),
            smallIcon->pixmap().deviceIndependentSize().width() * 0.7);
  WinDestroyWindow(small);
  WinDestroyWindow(large);
}

}  // namespace
