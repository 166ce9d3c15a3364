// Menus from resource tables: attributes set and queried through submenus,
// positions and ids, deletion (as a program trims a system menu), and the
// choice of an item posting WM_COMMAND to the frame.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QMenuBar>

#include <map>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

// Looks at one menu from two sides: PM messages sent to its handle, and the Qt actions or buttons
// that show it. MenuWindow loads the menu of the given resource id, BarMenu gets from the handle
// to a QMenu, and OpenColumns opens that menu and returns its cells. A chosen item posts
// WM_COMMAND, which MenuClientProc stores in lastCommand; tests set that to 0, choose, and pump
// until it changes. The last tests move the focus between menu, frame and children.
USHORT lastCommand;

// Commands are noted and still passed on. Since 0 means that none has come, an item with id 0
// couldn't be told from silence.
MRESULT EXPENTRY MenuClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) lastCommand = SHORT1FROMMP(mp1);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct MenuWindow {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  HWND menu = NULLHANDLE;
  // The id selects the menu: kMainId gives the ordinary one and kColumnsId the one with drive
  // columns and a help item.
  explicit MenuWindow(ULONG resources = pmtest::kMainId) {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "MENUCLIENT", MenuClientProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "MENUCLIENT", "Menu", 0, NULLHANDLE, resources, &client);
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
  // The call goes to the menu bar although the item lies two levels down, so it has to search the
  // submenus.
  EXPECT_TRUE(WinCheckMenuItem(window.menu, pmtest::kCmd1024, TRUE));
  EXPECT_TRUE(WinCheckMenuItem(window.menu, pmtest::kCmd512, FALSE));
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmd1024));
  EXPECT_FALSE(WinIsMenuItemChecked(window.menu, pmtest::kCmd512));
  // Without the submenus the item is not found.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEMATTR, MPFROM2SHORT(pmtest::kCmd1024, FALSE),
                                  MPFROMSHORT(MIA_CHECKED))),
            0u);
  // The FALSE next to the id limits the search to the bar's own items, so setting the attribute
  // must fail and not reach into a submenu.
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(window.menu, MM_SETITEMATTR, MPFROM2SHORT(pmtest::kCmd1024, FALSE),
                                     MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
  EXPECT_TRUE(WinIsMenuItemEnabled(window.menu, pmtest::kCmdOpen));
  EXPECT_TRUE(WinEnableMenuItem(window.menu, pmtest::kCmdOpen, FALSE));
  EXPECT_FALSE(WinIsMenuItemEnabled(window.menu, pmtest::kCmdOpen));
  // Other attribute bits stay as they were.
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmdFullSector));
  // Enabling and checking are bits of one attribute word, and the disabled bit must change without
  // clearing the check mark.
  EXPECT_TRUE(WinEnableMenuItem(window.menu, pmtest::kCmdFullSector, FALSE));
  EXPECT_TRUE(WinIsMenuItemChecked(window.menu, pmtest::kCmdFullSector));
}

TEST(Menu, PositionsIdsTextsAndDeletion) {
  MenuWindow window;
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 2u);
  MENUITEM item{};
  // MM_QUERYITEM fills in the whole record, and its hwndSubMenu is how a program reaches the popup
  // to work on it directly.
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEM, MPFROM2SHORT(4101, FALSE), MPFROMP(&item))));
  ASSERT_NE(item.hwndSubMenu, NULLHANDLE);
  EXPECT_TRUE(item.afStyle & MIS_SUBMENU);
  HWND options = item.hwndSubMenu;
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(options, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr)), pmtest::kCmdFullSector);
  // Position 5 is past the end of the two items. MIT_ERROR is negative, so the unsigned half of
  // the result is cast back before comparing.
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(options, MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), nullptr))),
            MIT_ERROR);
  char text[32];
  // The length covers the tilde and the tab as well: E, ~, x, i, t, tab, F, 3 make 8.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window.menu, MM_QUERYITEMTEXT, MPFROM2SHORT(pmtest::kCmdExit, sizeof text),
                                  MPFROMP(text))),
            8u);
  EXPECT_STREQ(text, "E~xit\tF3");
  // MM_DELETEITEM returns how many items remain, here 1 of 2.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(options, MM_DELETEITEM, MPFROM2SHORT(pmtest::kCmdFullSector, FALSE), nullptr)), 1u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(options, MM_QUERYITEMCOUNT, nullptr, nullptr)), 1u);
  EXPECT_FALSE(WinIsMenuItemValid(window.menu, pmtest::kCmdFullSector));
}

TEST(Menu, SystemMenuCanBeTrimmedByPosition) {
  MenuWindow window;
  HWND system = WinWindowFromID(window.frame, FID_SYSMENU);
  ASSERT_NE(system, NULLHANDLE);
  MENUITEM item{};
  // The system menu's top level holds the SC_SYSMENU item, and the commands are in the submenu
  // behind it.
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(system, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item))));
  HWND items = item.hwndSubMenu;
  LONG count = static_cast<LONG>(LONGFROMMR(WinSendMsg(items, MM_QUERYITEMCOUNT, nullptr, nullptr)));
  for (LONG position = 0; position < count; ++position) {
    USHORT id = SHORT1FROMMR(WinSendMsg(items, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr));
    if (id == SC_MOVE || id == SC_CLOSE || id == SC_TASKMANAGER) continue;
    WinSendMsg(items, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), nullptr);
    // Deleting moves the following items up by one, so the same position must be looked at again.
    // After deleting at 0, position drops to -1 and the loop brings it back to 0; without this
    // step the next item would be skipped. The variable must be signed for that.
    --position;
    --count;
  }
  std::vector<USHORT> left;
  for (LONG position = 0; position < count; ++position)
    left.push_back(SHORT1FROMMR(WinSendMsg(items, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr)));
  // The items kept must also keep their order.
  EXPECT_EQ(left, (std::vector<USHORT>{SC_MOVE, SC_CLOSE, SC_TASKMANAGER}));
}

TEST(Menu, ChoosingAnItemPostsItsCommand) {
  MenuWindow window;
  auto* bar = qobject_cast<QMenuBar*>(os2::pm::BackingWidget(window.menu));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  // PM marks the mnemonic with a tilde and Qt with an ampersand, so the text must arrive
  // converted.
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&File"));
  // The signal alone stands for opening the menu; no popup appears. It comes before the actions
  // are counted, as a menu may be filled when it opens.
  emit file->aboutToShow();
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  lastCommand = 0;
  file->actions()[2]->trigger();
  ASSERT_TRUE(pmtest::PumpUntil([] { return lastCommand != 0; }));
  EXPECT_EQ(lastCommand, pmtest::kCmdExit);
}

// The cells of a column menu by their labels, after the menu has been opened.
std::map<QString, QAbstractButton*> OpenColumns(QMenu* menu) {
  // Call this again after the menu has closed. The signal is sent by hand because show() is used
  // here instead of Qt's popup calls.
  emit menu->aboutToShow();
  menu->adjustSize();
  menu->show();
  std::map<QString, QAbstractButton*> cells;
  // Cells are keyed by label, so two with the same text would fall together and the count would
  // drop. The buttons remain the menu's property.
  for (QAbstractButton* cell : menu->findChildren<QAbstractButton*>()) cells[cell->text()] = cell;
  return cells;
}

// Position counts from 0. The result is null when no menu bar stands behind the handle, when the
// position is past the end, or when the item has no submenu, so callers check it first.
QMenu* BarMenu(HWND menu, int position) {
  auto* bar = qobject_cast<QMenuBar*>(os2::pm::BackingWidget(menu));
  if (!bar || position >= bar->actions().size()) return nullptr;
  return bar->actions()[position]->menu();
}

TEST(MenuColumns, BreaksStartNewColumnsToTheRight) {
  MenuWindow window(pmtest::kColumnsId);
  QMenu* map = BarMenu(window.menu, 0);
  ASSERT_NE(map, nullptr);
  std::map<QString, QAbstractButton*> cells = OpenColumns(map);
  ASSERT_EQ(cells.size(), 26u);
  // Positions are mapped to the menu itself, since cells in different columns may have different
  // parents and their own x and y wouldn't compare.
  auto x = [&](char letter) { return cells.at(QStringLiteral("Drive &") + QChar(letter))->mapTo(map, QPoint(0, 0)); };
  // Each column lies right of the one before; within a column the items go down.
  EXPECT_GT(x('J').x(), x('I').x());
  EXPECT_GT(x('S').x(), x('R').x());
  EXPECT_EQ(x('A').x(), x('I').x());
  EXPECT_EQ(x('J').x(), x('R').x());
  EXPECT_EQ(x('S').x(), x('Z').x());
  EXPECT_EQ(x('A').y(), x('J').y());
  EXPECT_EQ(x('J').y(), x('S').y());
  EXPECT_GT(x('I').y(), x('A').y());
  EXPECT_LT(x('Z').y(), x('I').y());  // the third column is shorter
  // The line of MIS_BREAKSEPARATOR sits between the first two columns only.
  int lines = 0;
  // Vertical lines are counted over the whole menu, so a line at the second break, before S, would
  // make the total 2.
  for (QFrame* frame : map->findChildren<QFrame*>())
    if (frame->frameShape() == QFrame::VLine) {
      ++lines;
      int lineX = frame->mapTo(map, QPoint(0, 0)).x();
      EXPECT_GT(lineX, x('A').x());
      EXPECT_LE(lineX, x('J').x());
    }
  EXPECT_EQ(lines, 1);
  map->hide();
}

TEST(MenuColumns, ChoosingAnItemOfTheThirdColumnPostsItsCommand) {
  MenuWindow window(pmtest::kColumnsId);
  QMenu* map = BarMenu(window.menu, 0);
  ASSERT_NE(map, nullptr);
  std::map<QString, QAbstractButton*> cells = OpenColumns(map);
  ASSERT_EQ(cells.count(QStringLiteral("Drive &U")), 1u);
  lastCommand = 0;
  cells.at(QStringLiteral("Drive &U"))->click();
  ASSERT_TRUE(pmtest::PumpUntil([] { return lastCommand != 0; }));
  // The drive ids are consecutive, so U is 20 above kCmdDriveA.
  EXPECT_EQ(lastCommand, pmtest::kCmdDriveA + ('U' - 'A'));
  EXPECT_FALSE(map->isVisible());
}

TEST(MenuColumns, KeysMoveAcrossColumnsAndMnemonicsChoose) {
  MenuWindow window(pmtest::kColumnsId);
  QMenu* map = BarMenu(window.menu, 0);
  ASSERT_NE(map, nullptr);
  OpenColumns(map);
  // The event goes straight to the menu, so the test doesn't depend on the desktop giving it the
  // keyboard focus.
  auto press = [&](int key, const QString& text = QString()) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(map, &event);
  };
  // The selection is asked of the menu bar's handle, so a selection made by Qt keys must be
  // visible to PM as well.
  auto selected = [&] { return SHORT1FROMMR(WinSendMsg(window.menu, MM_QUERYSELITEMID, nullptr, nullptr)); };
  press(Qt::Key_Down);  // the first item
  EXPECT_EQ(selected(), pmtest::kCmdDriveA);
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  press(Qt::Key_Right);
  // From A, Down gives B; each Right keeps the row, so B goes to K and then to T, 19 above the
  // first id.
  EXPECT_EQ(selected(), pmtest::kCmdDriveA + ('T' - 'A'));
  press(Qt::Key_Up);
  press(Qt::Key_Left);
  // Up goes from T to S, and Left from S to J, the top of the middle column.
  EXPECT_EQ(selected(), pmtest::kCmdDriveA + ('J' - 'A'));
  lastCommand = 0;
  press(Qt::Key_Return);
  ASSERT_TRUE(pmtest::PumpUntil([] { return lastCommand != 0; }));
  EXPECT_EQ(lastCommand, pmtest::kCmdDriveA + ('J' - 'A'));
  // Choosing J closed the menu, so it is opened again before the mnemonic is tried.
  OpenColumns(map);
  lastCommand = 0;
  press(Qt::Key_Q, QStringLiteral("q"));
  ASSERT_TRUE(pmtest::PumpUntil([] { return lastCommand != 0; }));
  EXPECT_EQ(lastCommand, pmtest::kCmdDriveA + ('Q' - 'A'));
}

TEST(MenuColumns, AttributesOfColumnItemsAreShownAndObeyed) {
  MenuWindow window(pmtest::kColumnsId);
  QMenu* map = BarMenu(window.menu, 0);
  ASSERT_NE(map, nullptr);
  const USHORT driveW = pmtest::kCmdDriveA + ('W' - 'A');
  const USHORT driveC = pmtest::kCmdDriveA + ('C' - 'A');
  // Set before the menu opens ...
  EXPECT_TRUE(WinEnableMenuItem(window.menu, driveW, FALSE));
  EXPECT_TRUE(WinCheckMenuItem(window.menu, driveC, TRUE));
  std::map<QString, QAbstractButton*> cells = OpenColumns(map);
  QAbstractButton* w = cells.at(QStringLiteral("Drive &W"));
  QAbstractButton* c = cells.at(QStringLiteral("Drive &C"));
  EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(c->isChecked());
  EXPECT_FALSE(cells.at(QStringLiteral("Drive &D"))->isChecked());
  // ... and while it is open.
  EXPECT_TRUE(WinCheckMenuItem(window.menu, driveC, FALSE));
  EXPECT_TRUE(WinEnableMenuItem(window.menu, driveW, TRUE));
  // The same button pointers as before are read, so the change has to reach the cells on screen
  // and not wait for the next opening.
  EXPECT_FALSE(c->isChecked());
  EXPECT_TRUE(w->isEnabled());
  // A disabled item is not chosen, by click or by its mnemonic.
  EXPECT_TRUE(WinEnableMenuItem(window.menu, driveW, FALSE));
  lastCommand = 0;
  w->click();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
  QCoreApplication::sendEvent(map, &key);
  // No command is wanted, so the wait is meant to run out and its result is not read; the check
  // that follows decides.
  pmtest::PumpUntil([] { return lastCommand != 0; }, 50);
  EXPECT_EQ(lastCommand, 0);
  EXPECT_TRUE(map->isVisible());
  map->hide();
}

TEST(MenuBar, HelpItemSitsAtTheRightEnd) {
  MenuWindow window(pmtest::kColumnsId);
  WinShowWindow(window.frame, TRUE);
  auto* bar = qobject_cast<QMenuBar*>(os2::pm::BackingWidget(window.menu));
  ASSERT_NE(bar, nullptr);
  // The bar gets its final width only while events are processed, and before that the geometry
  // would say nothing about the right end.
  pmtest::PumpUntil([&] { return bar->isVisible() && bar->width() > 200; });
  QRect help, others;
  for (QAction* action : bar->actions()) {
    // Separators are left out so that a filler between the items can't stretch the area of the
    // others.
    if (action->isSeparator()) continue;
    if (action->text() == QStringLiteral("&Help"))
      help = bar->actionGeometry(action);
    else
      others |= bar->actionGeometry(action);
  }
  ASSERT_FALSE(help.isEmpty());
  ASSERT_FALSE(others.isEmpty());
  EXPECT_GE(help.left(), others.right());
  EXPECT_GT(help.right(), bar->width() - 20);  // at the end, not just after the others
  // The record keeps its place: PM's positions are unchanged.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(window.menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), nullptr)), 4601);
}

}  // namespace

namespace {

// PM's focus rules around menus and frames: a menu gives the focus back to the
// window that had it when it opened, and a frame hands its focus on.
TEST(MenuFocus, ClosingAMenuGivesTheFocusBack) {
  MenuWindow window;
  WinShowWindow(window.frame, TRUE);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, window.client));
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), window.client);
  QMenu* file = BarMenu(window.menu, 0);
  ASSERT_NE(file, nullptr);
  // The client must have the focus before this signal, because opening is the moment when the
  // window to return to is noted.
  emit file->aboutToShow();
  // While the menu is open the focus goes elsewhere (the bar, or the frame as
  // Qt gives it when a click activates the window).
  WinSetFocus(HWND_DESKTOP, window.menu);
  // The focus now lies on the menu bar, so closing has to set it actively; leaving it alone would
  // fail the check.
  emit file->aboutToHide();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), window.client);
}

TEST(MenuFocus, AFrameHandsItsFocusOnToItsClient) {
  MenuWindow window;
  WinShowWindow(window.frame, TRUE);
  // No child of this frame has been given the focus by the test, so the client is the one to
  // receive it.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, window.frame));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), window.client);
}

TEST(MenuFocus, AFrameGivesTheFocusBackToTheWindowThatHadItLast) {
  MenuWindow window;
  WinShowWindow(window.frame, TRUE);
  HWND button = WinCreateWindow(window.client, WC_BUTTON, "~Go", WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20,
                                window.client, HWND_TOP, 77, nullptr, nullptr);
  ASSERT_NE(button, NULLHANDLE);
  // The button takes the focus first so that the frame has something to remember. Handing it to
  // the client, as in the test above, would be wrong here.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, window.frame));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button);
}

}  // namespace
