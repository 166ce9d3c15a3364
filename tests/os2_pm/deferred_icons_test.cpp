// Icons taken only when they are first needed: a dialog's system icon
// (SS_SYSICON) at its control's first paint, or when SM_QUERYHANDLE asks for
// it before; a menu bar's overflow button when it is first shown. Either way
// the same icon as taken at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>

#include "os2/pm/dialogs.h"
#include "os2/pm/menus.h"
#include "os2/pm/painting.h"
#include "os2_pm/pm_test_support.h"

namespace {

const KVRCONTROL kIconControls[] = {
    {WC_STATIC, 10, "#14", WS_VISIBLE | SS_SYSICON, 8, 8, 32, 32},  // SPTR_ICONWARNING
    {WC_STATIC, 11, "#11", WS_VISIBLE | SS_SYSICON, 48, 8, 32, 32},  // SPTR_ICONINFORMATION
};

HWND IconDialog() {
  pmtest::Main();
  const KVRDLGTEMPLATE dialogTemplate = {903, "Icons", FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, 10, 10, 120, 60,
                                         kIconControls, KVR_COUNT(kIconControls)};
  return os2::pm::CreateDialogFromTemplate(HWND_DESKTOP, HWND_DESKTOP, nullptr, dialogTemplate, nullptr, true);
}

QLabel* LabelOf(HWND dialog, ULONG id) { return qobject_cast<QLabel*>(os2::pm::BackingWidget(WinWindowFromID(dialog, id))); }

TEST(DeferredIcons, ASystemIconIsShownFromTheControlsFirstPaintOn) {
  const HWND dialog = IconDialog();
  ASSERT_NE(dialog, NULLHANDLE);
  QLabel* warning = LabelOf(dialog, 10);
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->pixmap().isNull()) << "looked up before the control was painted";
  warning->grab();
  const QPixmap expected = os2::pm::PointerPixmap(WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE));
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(warning->pixmap().toImage(), expected.toImage());
  // Painted once: a new icon in its text is shown at once.
  WinSetWindowText(WinWindowFromID(dialog, 10), "#13");  // SPTR_ICONERROR
  EXPECT_EQ(warning->pixmap().toImage(),
            os2::pm::PointerPixmap(WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONERROR, FALSE)).toImage());
  WinDestroyWindow(dialog);
}

TEST(DeferredIcons, AskingForTheHandleBeforeThePaintGivesTheSystemIcon) {
  const HWND dialog = IconDialog();
  ASSERT_NE(dialog, NULLHANDLE);
  const HWND control = WinWindowFromID(dialog, 11);
  const auto handle = static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(control, SM_QUERYHANDLE, MPVOID, MPVOID)));
  EXPECT_EQ(handle, WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONINFORMATION, FALSE));
  QLabel* information = LabelOf(dialog, 11);
  ASSERT_NE(information, nullptr);
  EXPECT_EQ(information->pixmap().toImage(), os2::pm::PointerPixmap(handle).toImage());
  // A handle set by the program is not replaced by the system icon at the paint.
  const HPOINTER error = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONERROR, FALSE);
  const HWND warning = WinWindowFromID(dialog, 10);
  WinSendMsg(warning, SM_SETHANDLE, MPFROMLONG(error), MPVOID);
  LabelOf(dialog, 10)->grab();
  EXPECT_EQ(static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(warning, SM_QUERYHANDLE, MPVOID, MPVOID))), error);
  EXPECT_EQ(LabelOf(dialog, 10)->pixmap().toImage(), os2::pm::PointerPixmap(error).toImage());
  WinDestroyWindow(dialog);
}

TEST(DeferredIcons, AMenuBarsOverflowButtonTakesTheStylesIconWhenShown) {
  pmtest::Main();
  os2::pm::DeferMenuBarExtensionIcons();
  QWidget window;
  auto* bar = new QMenuBar(&window);
  bar->setNativeMenuBar(false);
  os2::pm::GiveExtensionIconWhenShown(bar);
  for (const char* title : {"File", "Select", "Map", "View", "Edit", "Zap", "Options", "Help"}) bar->addMenu(title);
  auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->icon().isNull()) << "taken when the bar was made";
  window.resize(60, 40);
  bar->resize(60, bar->sizeHint().height());
  window.show();
  ASSERT_TRUE(pmtest::PumpUntil([&] { return button->isVisible(); }));
  const auto* proxy = qobject_cast<const QProxyStyle*>(button->style());
  ASSERT_NE(proxy, nullptr);
  const QIcon expected = proxy->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar);
  ASSERT_FALSE(button->icon().isNull());
  EXPECT_EQ(button->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
  // Any other user of the style gets its icon at once.
  EXPECT_FALSE(QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
}

}  // namespace
