// The main loop's idle handler, WM_PAINT with the paint event's painter, and
// the notifications of scroll bars, list boxes and entry fields.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <vector>

#include "pm_test_support.h"

namespace {

// Checks what a client hears from its controls, when a painter exists, and when the message loop
// turns idle. NotedClientProc writes scroll and control notifications to the shared list notes,
// and tests clear it just before the action they want to observe. The loop test works on the
// thread's queue without a window of its own. The push button test has a separate client, which
// creates its button and sizes its frame during WM_CREATE and keeps the last command in two
// globals.
struct Note {
  ULONG msg;
  USHORT first;
  USHORT second;
};
std::vector<Note> notes;
bool painterDuringPaint;

MRESULT EXPENTRY NotedClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_VSCROLL:
    // Scroll messages have the bar's id in mp1 and the command in the upper half of mp2, whereas
    // WM_CONTROL below packs both id and code into mp1. Note hides that difference.
    case WM_HSCROLL: notes.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2)}); return nullptr;
    case WM_CONTROL: notes.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}); return nullptr;
    case WM_PAINT: {
      // The painter is looked up before WinBeginPaint, so one found here belongs to the paint
      // event and wasn't made by that call.
      painterDuringPaint = os2::pm::ActivePainter(hwnd) != nullptr;
      RECTL rect;
      HPS ps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
      WinEndPaint(ps);
      return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

struct Window {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  Window() {
    pmtest::Main();
    WinRegisterClass(pmtest::Main().hab, "NOTEDCLIENT", NotedClientProc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL | FCF_HORZSCROLL;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "NOTEDCLIENT", "Noted", WS_VISIBLE, NULLHANDLE, 1, &client);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW);
    // Sizing the frame may already have caused notifications, so the list is emptied once the
    // window stands.
    notes.clear();
  }
  ~Window() { WinDestroyWindow(frame); }
};

TEST(Loop, IdleHandlerRunsWhenNoMessageWaits) {
  pmtest::Main();
  static int idleCalls;
  idleCalls = 0;
  // Each idle call posts one message, so the loop has something to fetch again. The first posts
  // WM_USER + 1 and the second WM_QUIT, which ends the loop.
  os2::pm::SetIdleHandler([] {
    ++idleCalls;
    WinPostMsg(NULLHANDLE, idleCalls == 1 ? WM_USER + 1 : WM_QUIT, nullptr, nullptr);
  });
  WinPostMsg(NULLHANDLE, WM_USER, nullptr, nullptr);
  std::vector<std::pair<ULONG, int>> order;  // message, idle calls before it
  QMSG message;
  while (WinGetMsg(pmtest::Main().hab, &message, NULLHANDLE, 0, 0)) order.emplace_back(message.msg, idleCalls);
  // The handler is global and would go on posting WM_QUIT into the loops of later tests, so it is
  // removed before the checks.
  os2::pm::SetIdleHandler(nullptr);
  // WM_USER was waiting and needs no idle call; the next message exists only because of the first.
  // WM_QUIT makes WinGetMsg return FALSE and so never enters the list, though it accounts for the
  // second idle call.
  EXPECT_EQ(order, (std::vector<std::pair<ULONG, int>>{{WM_USER, 0}, {WM_USER + 1, 1}}));
  EXPECT_EQ(idleCalls, 2);
}

TEST(Loop, PaintHasAPainterOnlyWhilePainting) {
  Window window;
  painterDuringPaint = false;
  // The flag is read straight after this call with no pumping, so the repaint has to finish before
  // it returns.
  os2::pm::RepaintAllWindows();
  EXPECT_TRUE(painterDuringPaint);
  EXPECT_EQ(os2::pm::ActivePainter(window.client), nullptr);
  EXPECT_EQ(os2::pm::WindowOfWidget(os2::pm::BackingWidget(window.client)), window.client);
}

TEST(Controls, FrameScrollBarsTellTheClient) {
  Window window;
  HWND vertical = WinWindowFromID(window.frame, FID_VERTSCROLL);
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(vertical, SBM_SETSCROLLBAR, MPFROMSHORT(3), MPFROM2SHORT(0, 10))));
  WinSendMsg(vertical, SBM_SETTHUMBSIZE, MPFROM2SHORT(4, 14), nullptr);
  auto* bar = qobject_cast<QScrollBar*>(os2::pm::BackingWidget(vertical));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 3);
  // This stands for a click on the bar's arrow and goes through Qt's own slider handling.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[0].msg, static_cast<ULONG>(WM_VSCROLL));
  EXPECT_EQ(notes[0].first, FID_VERTSCROLL);
  EXPECT_EQ(notes[0].second, SB_LINEDOWN);
  EXPECT_EQ(notes[1].second, SB_ENDSCROLL);
  // The bar waits for the program to move it.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(vertical, SBM_QUERYPOS, nullptr, nullptr)), 3);
  // Qt would normally step the slider to 4 by itself. Here both the PM position and the slider
  // stay at 3 until the program sends SBM_SETPOS.
  EXPECT_EQ(bar->sliderPosition(), 3);
  WinSendMsg(vertical, SBM_SETPOS, MPFROMSHORT(4), nullptr);
  EXPECT_EQ(bar->value(), 4);
  notes.clear();
  qobject_cast<QScrollBar*>(os2::pm::BackingWidget(WinWindowFromID(window.frame, FID_HORZSCROLL)))
      ->triggerAction(QAbstractSlider::SliderPageStepSub);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0].msg, static_cast<ULONG>(WM_HSCROLL));
  EXPECT_EQ(notes[0].second, SB_PAGELEFT);
}

TEST(Controls, ListBoxAndEntryFieldNotifyTheirOwner) {
  Window window;
  // The client is owner as well as parent, and it is the owner that gets WM_CONTROL; the ids 30
  // and 31 tell the two controls apart.
  HWND list = WinCreateWindow(window.client, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 100, 80, window.client, HWND_TOP, 30,
                              nullptr, nullptr);
  HWND field = WinCreateWindow(window.client, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 0, 90, 100, 20,
                               window.client, HWND_TOP, 31, nullptr, nullptr);
  ASSERT_NE(list, NULLHANDLE);
  ASSERT_NE(field, NULLHANDLE);
  WinInsertLboxItem(list, LIT_END, "first");
  WinInsertLboxItem(list, LIT_END, "second");
  notes.clear();
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  ASSERT_FALSE(notes.empty());
  // The last note is examined, so other notifications may come before the selection.
  EXPECT_EQ(notes.back().first, 30);
  EXPECT_EQ(notes.back().second, LN_SELECT);
  notes.clear();
  pmtest::SendKey(list, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].second, LN_ENTER);
  char text[16];
  // The length returned leaves out the closing zero: 6 for the six letters, although 7 bytes are
  // written.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof text), MPFROMP(text))), 6u);
  EXPECT_STREQ(text, "second");

  WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
  notes.clear();
  // The limit of 4 holds for text set by the program too, so the last two characters are dropped.
  WinSetWindowText(field, "123456");
  WinQueryWindowText(field, sizeof text, text);
  EXPECT_STREQ(text, "1234");
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().second, EN_CHANGE);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, nullptr, nullptr)));
  // Asking clears the changed mark, so the second query without an edit in between is FALSE.
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, nullptr, nullptr)));
  // Typing reaches the field itself, not its owner.
  notes.clear();
  WinSetWindowText(field, "");
  pmtest::SendKey(field, QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
  WinQueryWindowText(field, sizeof text, text);
  EXPECT_STREQ(text, "7");
}

}  // namespace

namespace {

USHORT commandSeen;
USHORT commandSource;

// WM_CREATE arrives while WinCreateStdWindow is still running, before the test has either handle,
// so the frame is found as the parent. The button starts with no size and gets its place from the
// WM_SIZE that the frame's sizing causes.
MRESULT EXPENTRY ButtonClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    // As a client lays itself out while the frame is being made.
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    // Parent and owner differ: the button lies in the client but belongs to the frame, so its
    // command goes to the frame, which passes it on to the client.
    WinCreateWindow(hwnd, WC_BUTTON, "~NxtSec", WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS | BS_NOBORDER, 0, 0,
                    0, 0, frame, HWND_TOP, 4742, nullptr, nullptr);
    RECTL rect = {0, 0, 400, 300};
    // FALSE turns the wanted client area of 400 x 300 into the frame size around it.
    WinCalcFrameRect(frame, &rect, FALSE);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom, SWP_SIZE);
    return nullptr;
  }
  if (msg == WM_SIZE) {
    WinSetWindowPos(WinWindowFromID(hwnd, 4742), HWND_TOP, SHORT1FROMMP(mp2) - 60, 0, 60, 30, SWP_MOVE | SWP_SIZE);
    return nullptr;
  }
  if (msg == WM_COMMAND) {
    commandSeen = SHORT1FROMMP(mp1);
    commandSource = SHORT1FROMMP(mp2);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(Controls, PushButtonOfTheClientCommandsThroughTheFrame) {
  pmtest::Main();
  WinRegisterClass(pmtest::Main().hab, "BUTTONCLIENT", ButtonClientProc, CS_SIZEREDRAW | CS_SYNCPAINT, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "BUTTONCLIENT", "", WS_VISIBLE, NULLHANDLE, 1,
                                  &client);
  ASSERT_NE(frame, NULLHANDLE);
  RECTL rect;
  WinQueryWindowRect(client, &rect);
  EXPECT_EQ(rect.xRight, 400);
  EXPECT_EQ(rect.yTop, 300);
  HWND button = WinWindowFromID(client, 4742);
  SWP swp;
  WinQueryWindowPos(button, &swp);
  // WM_SIZE puts the button against the right edge: 400 - 60 = 340.
  EXPECT_EQ(swp.x, 340);
  QWidget* widget = os2::pm::BackingWidget(button);
  ASSERT_NE(widget, nullptr);
  // BS_NOPOINTERFOCUS rules out focus by click but leaves the Tab key.
  EXPECT_EQ(widget->focusPolicy(), Qt::TabFocus);
  // The button's bottom is at y 0 in PM, so its top edge in Qt is 300 - 30 = 270.
  EXPECT_EQ(widget->geometry(), QRect(340, 270, 60, 30));  // Qt's origin is the top left
  commandSeen = 0;
  pmtest::SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(5, 5));
  pmtest::SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(5, 5));
  // The click only posts the command, so the queue must run before it reaches the client.
  ASSERT_TRUE(pmtest::PumpUntil([] { return commandSeen != 0; }));
  EXPECT_EQ(commandSeen, 4742);
  EXPECT_EQ(commandSource, CMDSRC_PUSHBUTTON);
  WinDestroyWindow(frame);
  // The button is a child of the client, which is a child of the frame, so destroying the frame
  // takes it along.
  EXPECT_FALSE(WinIsWindow(pmtest::Main().hab, button));
}

}  // namespace
