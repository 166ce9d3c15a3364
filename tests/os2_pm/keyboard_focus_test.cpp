// Where the keyboard goes after a menu and inside a dialog, on the real Qt
// widgets: the menu bar moves along its menus with Left and Right and hands
// the focus back when its menu is cancelled; an entry field reached as its
// dialog opens or by Tab shows its text selected, so typing replaces it, and
// Ctrl+A selects it all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

std::vector<USHORT> clientKeys;  // virtual keys the client was sent

MRESULT EXPENTRY KeyClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY)) {
    clientKeys.push_back(SHORT2FROMMP(mp2));
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct BarWindow {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  HWND menu = NULLHANDLE;
  QMenuBar* bar = nullptr;
  // A frame with the test menu `menuId` as its bar.
  explicit BarWindow(const char* title = "Keys", ULONG menuId = pmtest::kMainId) {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "KEYCLIENT", KeyClientProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "KEYCLIENT", title, WS_VISIBLE, NULLHANDLE, menuId,
                               &client);
    menu = WinWindowFromID(frame, FID_MENU);
    bar = qobject_cast<QMenuBar*>(os2::pm::BackingWidget(menu));
  }
  // The window active and its client with the focus, for PM and for Qt.
  bool FocusOnClient() const {
    QApplication::setActiveWindow(os2::pm::BackingWidget(frame));
    pmtest::PumpUntil([&] { return QApplication::activeWindow() == os2::pm::BackingWidget(frame); });
    WinSetFocus(HWND_DESKTOP, client);
    return pmtest::PumpUntil([&] { return QApplication::focusWidget() == ClientWidget(); }) &&
           WinQueryFocus(HWND_DESKTOP) == client;
  }
  ~BarWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    WinDestroyWindow(frame);
  }
  // Once the events of the closing have run, the bar has handed the focus
  // back to the client. The window is activated again as the desktop keeps it
  // under a closed menu (the offscreen platform leaves the hidden menu active).
  bool FocusBackOnClient() const {
    QWidget* window = os2::pm::BackingWidget(frame);
    pmtest::PumpUntil([&] { return window->focusWidget() != bar; }, 200);
    QApplication::setActiveWindow(window);
    return pmtest::PumpUntil([&] { return QApplication::focusWidget() == ClientWidget(); }) &&
           WinQueryFocus(HWND_DESKTOP) == client;
  }
  QWidget* ClientWidget() const { return os2::pm::BackingWidget(client); }
  QAction* BarAction(int position) const { return bar->actions()[position]; }
};

void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(widget, &release);
}

// Escape on the open menu closes it and leaves menu mode: the client has the
// focus again and the next key is its own.
void EscapeGivesTheKeysBackToTheClient(const BarWindow& window) {
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  Press(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(pmtest::PumpUntil([] { return !QApplication::activePopupWidget(); }));
  EXPECT_TRUE(window.FocusBackOnClient());
  EXPECT_EQ(window.bar->activeAction(), nullptr);
  clientKeys.clear();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  Press(QApplication::focusWidget(), Qt::Key_PageDown);
  EXPECT_EQ(clientKeys, std::vector<USHORT>{VK_PAGEDOWN});
}

TEST(MenuKeyboard, LeftAndRightMoveAlongTheBarAndEscapeGivesTheFocusBack) {
  BarWindow window;
  ASSERT_NE(window.bar, nullptr);
  ASSERT_TRUE(window.FocusOnClient());
  window.bar->setActiveAction(window.BarAction(0));
  ASSERT_TRUE(pmtest::PumpUntil([&] { return QApplication::activePopupWidget() == window.BarAction(0)->menu(); }));

  // The open menu hands Right and Left on to the bar, which opens its
  // neighbour.
  Press(QApplication::activePopupWidget(), Qt::Key_Right);
  EXPECT_TRUE(pmtest::PumpUntil([&] {
    return window.bar->activeAction() == window.BarAction(1) &&
           QApplication::activePopupWidget() == window.BarAction(1)->menu();
  }));
  Press(QApplication::activePopupWidget(), Qt::Key_Left);
  EXPECT_TRUE(pmtest::PumpUntil([&] {
    return window.bar->activeAction() == window.BarAction(0) &&
           QApplication::activePopupWidget() == window.BarAction(0)->menu();
  }));

  EscapeGivesTheKeysBackToTheClient(window);
}

TEST(MenuKeyboard, EscapeLeavesMenuModeEvenWhenTheBarHadTheFocusBeforeItsMenuOpened) {
  BarWindow window;
  ASSERT_TRUE(window.FocusOnClient());
  // As after Alt pressed alone: the bar has the focus with a menu highlighted.
  window.bar->setFocus(Qt::MenuBarFocusReason);
  ASSERT_TRUE(pmtest::PumpUntil([&] { return QApplication::focusWidget() == window.bar; }));
  window.bar->setActiveAction(window.BarAction(0));
  ASSERT_TRUE(pmtest::PumpUntil([&] { return QApplication::activePopupWidget() != nullptr; }));
  // Neither the bar nor the frame keeps the focus: it is back on the client.
  EscapeGivesTheKeysBackToTheClient(window);
}

// A menu of columns moves among its columns first; from its last column, or
// with no item chosen yet, Right goes on to the next menu of the bar.
TEST(MenuKeyboard, RightLeavesAColumnMenuAtItsLastColumn) {
  const BarWindow window("Columns", pmtest::kColumnsId);
  QMenuBar* bar = window.bar;
  const HWND menu = window.menu;
  ASSERT_NE(bar, nullptr);
  QAction* map = bar->actions()[0];
  QAction* file = bar->actions()[1];
  ASSERT_EQ(file->text(), QStringLiteral("&File"));
  auto opened = [&](QAction* action) {
    return pmtest::PumpUntil(
        [&] { return bar->activeAction() == action && QApplication::activePopupWidget() == action->menu(); });
  };
  auto selected = [&] { return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr)); };
  bar->setActiveAction(map);
  ASSERT_TRUE(opened(map));
  Press(map->menu(), Qt::Key_Right);  // nothing chosen yet
  EXPECT_TRUE(opened(file));
  Press(file->menu(), Qt::Key_Left);
  ASSERT_TRUE(opened(map));
  Press(map->menu(), Qt::Key_Down);
  EXPECT_EQ(selected(), pmtest::kCmdDriveA);
  Press(map->menu(), Qt::Key_Right);
  Press(map->menu(), Qt::Key_Right);
  EXPECT_EQ(selected(), pmtest::kCmdDriveA + ('S' - 'A'));
  EXPECT_EQ(bar->activeAction(), map);
  Press(map->menu(), Qt::Key_Right);  // beyond the last column
  EXPECT_TRUE(opened(file));
}

// ---- entry fields ----

struct FieldCheck {
  std::string selectedAtOpen;
  std::string afterTyping;
  std::string selectedByCtrlA;
  std::string selectedAfterTab;
  std::string selectedAfterClick;
};
FieldCheck fieldCheck;

MRESULT EXPENTRY ValueDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSetDlgItemText(hwnd, pmtest::kFieldId, "63");
    return MRFROMLONG(FALSE);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

std::string Selected(QLineEdit* edit) { return edit->selectedText().toStdString(); }

void TypeInto(QWidget* widget, const std::string& text) {
  for (char c : text) {
    QKeyEvent press(QEvent::KeyPress, c, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(widget, &press);
  }
}

TEST(EntryFieldKeyboard, TextIsSelectedAtOpenAndByTabAndCtrlASelectsItAll) {
  pmtest::Main();
  pmtest::BindTestResources();
  fieldCheck = {};
  os2::pm::SetDialogHandler([](HWND dialog, ULONG) {
    HWND field = WinWindowFromID(dialog, pmtest::kFieldId);
    auto* edit = qobject_cast<QLineEdit*>(os2::pm::BackingWidget(field));
    if (!edit || WinQueryFocus(HWND_DESKTOP) != field) {
      WinDismissDlg(dialog, DID_ERROR);
      return;
    }
    fieldCheck.selectedAtOpen = Selected(edit);
    TypeInto(edit, "16384");
    fieldCheck.afterTyping = edit->text().toStdString();
    Press(edit, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    fieldCheck.selectedByCtrlA = Selected(edit);
    // Tab to the check box, Shift+Tab back to the field.
    edit->deselect();
    Press(edit, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    HWND next = WinQueryFocus(HWND_DESKTOP);
    if (next != field) Press(os2::pm::BackingWidget(next), Qt::Key_Backtab, Qt::ShiftModifier);
    if (WinQueryFocus(HWND_DESKTOP) == field) fieldCheck.selectedAfterTab = Selected(edit);
    // A click puts the cursor where it is: nothing selected.
    pmtest::SendMouse(field, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(2, 2));
    pmtest::SendMouse(field, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(2, 2));
    fieldCheck.selectedAfterClick = Selected(edit);
    WinDismissDlg(dialog, DID_OK);
  });
  ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, ValueDialogProc, NULLHANDLE, pmtest::kDialogId, nullptr);
  os2::pm::SetDialogHandler(nullptr);
  ASSERT_EQ(result, static_cast<ULONG>(DID_OK));
  EXPECT_EQ(fieldCheck.selectedAtOpen, "63");
  EXPECT_EQ(fieldCheck.afterTyping, "16384");
  EXPECT_EQ(fieldCheck.selectedByCtrlA, "16384");
  EXPECT_EQ(fieldCheck.selectedAfterTab, "16384");
  EXPECT_EQ(fieldCheck.selectedAfterClick, "");
}

}  // namespace
