// Keyboard and mouse as the window procedure sees them: WM_CHAR flags,
// virtual keys and CP850 characters (key-ups too), accelerators, and mouse
// positions with the origin at the bottom left.
#include <gtest/gtest.h>

#include <vector>

#include "pm_test_support.h"
#include "test_resources.h"

namespace {

// Sends made-up Qt key and mouse events to a client window and compares the messages its procedure
// receives. InputClientProc stores them in the shared list seen, which the MainWindow constructor
// clears last and the tests clear before each case. Plain keys and mouse buttons are in the list
// as soon as the send returns, while accelerator commands are posted and need the queue pumped
// first. One test uses no window and hands WinTranslateAccel messages it has built itself.
struct Seen {
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
};
std::vector<Seen> seen;

// Answering TRUE ends the handling of these messages here, so a command or key isn't also
// processed by the default procedure.
MRESULT EXPENTRY InputClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR || msg == WM_COMMAND || msg == WM_HELP || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)) {
    // Moves are swallowed but not stored, since one coming along with a click would upset the
    // tests that expect exactly one message.
    if (msg != WM_MOUSEMOVE) seen.push_back({msg, mp1, mp2});
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct MainWindow {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  MainWindow() {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "INPUTCLIENT", InputClientProc, 0, 0);
    // FCF_ACCELTABLE ties the table under kMainId to the frame; without it Ctrl+N would arrive as
    // a plain WM_CHAR.
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_ACCELTABLE;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "INPUTCLIENT", "Input", 0, NULLHANDLE,
                               pmtest::kMainId, &client);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, client);
    // Clearing comes last so that nothing received while the window was made, sized and given the
    // focus is counted.
    seen.clear();
  }
  ~MainWindow() { WinDestroyWindow(frame); }
};

TEST(Keyboard, CharMessagesCarryFlagsVirtualKeysAndCp850) {
  MainWindow window;
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool release;
    USHORT flags;
    USHORT character;
    USHORT virtualKey;
  };
  // Some rows differ from Qt's view of the key. The accented letter is 0x82 in CP850, Ctrl+D
  // carries the control character 4 but must report 'd', and the two Enter keys share a character
  // but not a virtual key. A key-up keeps its character and adds KC_PREVDOWN.
  const Case cases[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, "a", false, KC_CHAR, 'a', 0},
      {"letter up", Qt::Key_A, Qt::NoModifier, "a", true, KC_CHAR | KC_KEYUP | KC_PREVDOWN, 'a', 0},
      {"shifted", Qt::Key_A, Qt::ShiftModifier, "A", false, KC_CHAR | KC_SHIFT, 'A', 0},
      {"e acute", Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"), false, KC_CHAR, 0x82, 0},
      {"left", Qt::Key_Left, Qt::NoModifier, "", false, KC_VIRTUALKEY, 0, VK_LEFT},
      {"page down", Qt::Key_PageDown, Qt::NoModifier, "", false, KC_VIRTUALKEY, 0, VK_PAGEDOWN},
      {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, KC_VIRTUALKEY | KC_CHAR, 0x1b, VK_ESC},
      {"space", Qt::Key_Space, Qt::NoModifier, " ", false, KC_VIRTUALKEY | KC_CHAR, ' ', VK_SPACE},
      {"enter", Qt::Key_Return, Qt::NoModifier, "\r", false, KC_VIRTUALKEY | KC_CHAR, 0x0d, VK_NEWLINE},
      {"keypad enter", Qt::Key_Enter, Qt::NoModifier, "\r", false, KC_VIRTUALKEY | KC_CHAR, 0x0d, VK_ENTER},
      {"F2 up", Qt::Key_F2, Qt::NoModifier, "", true, KC_VIRTUALKEY | KC_KEYUP | KC_PREVDOWN, 0, VK_F2},
      {"ctrl+d", Qt::Key_D, Qt::ControlModifier, "\x04", false, KC_CHAR | KC_CTRL, 'd', 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    seen.clear();
    pmtest::SendKey(window.client, test.release ? QEvent::KeyRelease : QEvent::KeyPress, test.key, test.modifiers,
                    test.text);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, static_cast<ULONG>(WM_CHAR));
    // The scan code flag is masked out, so the test holds whether or not it is set.
    EXPECT_EQ(SHORT1FROMMP(seen[0].mp1) & ~KC_SCANCODE, test.flags);
    // The third byte of mp1 is the repeat count, one for a single press.
    EXPECT_EQ(CHAR3FROMMP(seen[0].mp1), 1);
    EXPECT_EQ(SHORT1FROMMP(seen[0].mp2), test.character);
    EXPECT_EQ(SHORT2FROMMP(seen[0].mp2), test.virtualKey);
  }
}

TEST(Keyboard, AcceleratorsBecomeCommands) {
  MainWindow window;
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    ULONG msg;
    USHORT command;
  };
  // F1 differs from the other rows: it arrives as WM_HELP with command 0, though its source is
  // still the accelerator.
  const Case cases[] = {
      {"ctrl+n", Qt::Key_N, Qt::ControlModifier, "\x0e", WM_COMMAND, pmtest::kCmdNextSector},
      {"F3", Qt::Key_F3, Qt::NoModifier, "", WM_COMMAND, pmtest::kCmdExit},
      {"F1 is help", Qt::Key_F1, Qt::NoModifier, "", WM_HELP, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    seen.clear();
    pmtest::SendKey(window.client, QEvent::KeyPress, test.key, test.modifiers, test.text);
    EXPECT_TRUE(seen.empty());  // posted, not a WM_CHAR
    // Stopping here on a timeout keeps seen[0] from being read in an empty list.
    ASSERT_TRUE(pmtest::PumpUntil([] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].msg, test.msg);
    EXPECT_EQ(SHORT1FROMMP(seen[0].mp1), test.command);
    EXPECT_EQ(SHORT1FROMMP(seen[0].mp2), CMDSRC_ACCELERATOR);
  }
  // The plain letter is no accelerator.
  seen.clear();
  // Without Ctrl the same key matches no entry and arrives at once, with no pumping.
  pmtest::SendKey(window.client, QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].msg, static_cast<ULONG>(WM_CHAR));
}

TEST(Keyboard, TranslateAccelTurnsAMatchingCharMessageIntoItsCommand) {
  pmtest::Main();
  pmtest::BindTestResources();
  HACCEL table = WinLoadAccelTable(pmtest::Main().hab, NULLHANDLE, pmtest::kMainId);
  ASSERT_NE(table, NULLHANDLE);
  // No window has this handle. It is just a value to find again in the translated message, whose
  // own hwnd starts as NULLHANDLE.
  const HWND target = 0x1234;
  struct Case {
    const char* name;
    USHORT flags;
    USHORT character;
    USHORT virtualKey;
    BOOL translated;
    USHORT command;
  };
  // Shift doesn't stop Ctrl+N from matching, but a key-up does stop F3; otherwise one keystroke
  // would give its command twice.
  const Case cases[] = {
      {"ctrl+n", KC_CHAR | KC_CTRL, 'n', 0, TRUE, pmtest::kCmdNextSector},
      {"ctrl+shift+N", KC_CHAR | KC_CTRL | KC_SHIFT, 'N', 0, TRUE, pmtest::kCmdNextSector},
      {"F3", KC_VIRTUALKEY, 0, VK_F3, TRUE, pmtest::kCmdExit},
      {"F3 up", KC_VIRTUALKEY | KC_KEYUP | KC_PREVDOWN, 0, VK_F3, FALSE, 0},
      {"plain n", KC_CHAR, 'n', 0, FALSE, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    QMSG message{};
    message.hwnd = NULLHANDLE;
    message.msg = WM_CHAR;
    message.mp1 = MPFROMSH2CH(test.flags, 1, 0);
    message.mp2 = MPFROM2SHORT(test.character, test.virtualKey);
    EXPECT_EQ(WinTranslateAccel(pmtest::Main().hab, target, table, &message), test.translated);
    if (test.translated) {
      EXPECT_EQ(message.hwnd, target);
      EXPECT_EQ(message.msg, static_cast<ULONG>(WM_COMMAND));
      EXPECT_EQ(SHORT1FROMMP(message.mp1), test.command);
      EXPECT_EQ(SHORT1FROMMP(message.mp2), CMDSRC_ACCELERATOR);
    } else {
      // A message that matches nothing must stay a WM_CHAR, so that the caller can still dispatch
      // it as a key.
      EXPECT_EQ(message.msg, static_cast<ULONG>(WM_CHAR));
    }
  }
  WinDestroyAccelTable(table);
}

TEST(Mouse, PositionsHaveTheOriginAtTheBottomLeft) {
  MainWindow window;
  RECTL rect;
  WinQueryWindowRect(window.client, &rect);
  // The point used below is 20 down from the top, so the client must be high enough to contain it.
  ASSERT_GT(rect.yTop, 30);
  struct Case {
    QEvent::Type type;
    Qt::MouseButton button;
    ULONG msg;
  };
  const Case cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, WM_BUTTON1DOWN},
      {QEvent::MouseButtonRelease, Qt::LeftButton, WM_BUTTON1UP},
      {QEvent::MouseButtonDblClick, Qt::LeftButton, WM_BUTTON1DBLCLK},
      {QEvent::MouseButtonPress, Qt::RightButton, WM_BUTTON2DOWN},
  };
  for (const Case& test : cases) {
    seen.clear();
    pmtest::SendMouse(window.client, test.type, test.button, QPointF(10, 20));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, test.msg);
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(seen[0].mp1)), 10);
    // Qt counts y from 0 at the top and PM from 0 at the bottom, hence the extra 1. In a client
    // 150 high, Qt's 20 becomes 150 - 1 - 20 = 129.
    EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(seen[0].mp1)), rect.yTop - 1 - 20);
  }
}

}  // namespace
