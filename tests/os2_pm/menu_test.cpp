// Menus from resource tables: attributes set and queried through submenus,
// positions and ids, deletion (as a program trims a system menu), and the
// choice of an item posting WM_COMMAND to the frame.
#include <gtest/gtest.h>

#include <QMenuBar>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

USHORT lastCommand;

MRESULT EXPENTRY MenuClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) lastCommand = SHORT1FROMMP(mp1);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct MenuWindow {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  HWND menu = NULLHANDLE;
  MenuWindow() {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "MENUCLIENT", MenuClientProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "MENUCLIENT", "Menu", 0, NULLHANDLE, pmtest::kMainId, &client);
    menu = WinWindowFromID(frame, FID_MENU);
  }
  ~MenuWindow() { WinDestroyWindow(frame); }
};

TEST(Menu, AttributesAreFoundInSubmenus) {
  MenuWindow window;
  ASSERT_NE(window.menu, NULLHANDLE);
  // Two levels down: Options > Sector size > 512.
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmd512));
  EXPECT_FALSE(WinIsMenuItemChecked(window.menu, pmtest::kCmd1024));
  EXPECT_TRUE(WinCheckMenuItem(window.menu, pmtest::kCmd1024, TRUE));
  EXPECT_TRUE(WinCheckMenuItem(window.menu, pmtest::kCmd512, FALSE));
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmd1024));
  EXPECT_FALSE(WinIsMenuItemChecked(window.menu, pmtest::kCmd512));
  // Without the submenus the item is not found.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEMATTR, MPFROM2SHORT(pmtest::kCmd1024, FALSE),
                                  MPFROMSHORT(MIA_CHECKED))),
            0u);
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(window.menu, MM_SETITEMATTR, MPFROM2SHORT(pmtest::kCmd1024, FALSE),
                                     MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
  EXPECT_TRUE(WinIsMenuItemEnabled(window.menu, pmtest::kCmdOpen));
  EXPECT_TRUE(WinEnableMenuItem(window.menu, pmtest::kCmdOpen, FALSE));
  EXPECT_FALSE(WinIsMenuItemEnabled(window.menu, pmtest::kCmdOpen));
  // Other attribute bits stay as they were.
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmdFullSector));
  EXPECT_TRUE(WinEnableMenuItem(window.menu, pmtest::kCmdFullSector, FALSE));
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmdFullSector));
}

TEST(Menu, PositionsIdsTextsAndDeletion) {
  MenuWindow window;
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 2u);
  MENUITEM item{};
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEM, MPFROM2SHORT(4101, FALSE), MPFROMP(&item))));
  ASSERT_NE(item.hwndSubMenu, NULLHANDLE);
  EXPECT_TRUE(item.afStyle & MIS_SUBMENU);
  HWND options = item.hwndSubMenu;
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(options, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr)), pmtest::kCmdFullSector);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(options, MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), nullptr))),
            MIT_ERROR);
  char text[32];
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEMTEXT, MPFROM2SHORT(pmtest::kCmdExit, sizeof text),
                                  MPFROMP(text))),
            8u);
  EXPECT_STREQ(text, "E~xit\tF3");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(options, MM_DELETEITEM, MPFROM2SHORT(pmtest::kCmdFullSector, FALSE), nullptr)), 1u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(options, MM_QUERYITEMCOUNT, nullptr, nullptr)), 1u);
  EXPECT_FALSE(WinIsMenuItemValid(window.menu, pmtest::kCmdFullSector));
}

TEST(Menu, SystemMenuCanBeTrimmedByPosition) {
  MenuWindow window;
  HWND system = WinWindowFromID(window.frame, FID_SYSMENU);
  ASSERT_NE(system, NULLHANDLE);
  MENUITEM item{};
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(system, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item))));
  HWND items = item.hwndSubMenu;
  LONG count = static_cast<LONG>(LONGFROMMR(WinSendMsg(items, MM_QUERYITEMCOUNT, nullptr, nullptr)));
  for (LONG position = 0; position < count; ++position) {
    USHORT id = SHORT1FROMMR(WinSendMsg(items, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr));
    if (id == SC_MOVE || id == SC_CLOSE || id == SC_TASKMANAGER) continue;
    WinSendMsg(items, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), nullptr);
    --position;
    --count;
  }
  std::vector<USHORT> left;
  for (LONG position = 0; position < count; ++position)
    left.push_back(SHORT1FROMMR(WinSendMsg(items, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr)));
  EXPECT_EQ(left, (std::vector<USHORT>{SC_MOVE, SC_CLOSE, SC_TASKMANAGER}));
}

TEST(Menu, ChoosingAnItemPostsItsCommand) {
  MenuWindow window;
  auto* bar = qobject_cast<QMenuBar*>(os2::pm::BackingWidget(window.menu));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&File"));
  emit file->aboutToShow();
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  lastCommand = 0;
  file->actions()[2]->trigger();
  ASSERT_TRUE(pmtest::PumpUntil([] { return lastCommand != 0; }));
  EXPECT_EQ(lastCommand, pmtest::kCmdExit);
}

}  // namespace
