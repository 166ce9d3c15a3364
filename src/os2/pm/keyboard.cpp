// Qt key events as PM sees them: accelerators and the help key first, then
// WM_CHAR to the focus window with KC_* flags, a virtual key (VK_*) and the
// character in code page 850; key releases too (KC_KEYUP).
#include <QGuiApplication>
#include <QKeyEvent>

#include "os2/pm/keys.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Turns Qt key events into CharMessage values and delivers them: a press is first offered to the
// frame's accelerators and the F1 help key, and what remains goes to the window's procedure as
// WM_CHAR. During that call qtWantsKey points at a local flag of DeliverKeyEvent. LetQtHandleKey
// sets the flag, which turns the result into false and leaves the event to the Qt widget; outside
// a delivery the pointer is null and the call does nothing. lastPressedKey carries state from a
// press to the later release.
thread_local bool* qtWantsKey = nullptr;
// The Qt code of the last press that TranslateKey accepted; a release compares itself with it to
// recognise a lone modifier.
int lastPressedKey = 0;

USHORT VirtualKeyOf(int key) {
  switch (key) {
    case Qt::Key_Backspace: return VK_BACKSPACE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backtab: return VK_BACKTAB;
    case Qt::Key_Return: return VK_NEWLINE;
    case Qt::Key_Enter: return VK_ENTER;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CTRL;
    case Qt::Key_Alt: return VK_ALT;
    case Qt::Key_AltGr: return VK_ALTGRAF;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPSLOCK;
    case Qt::Key_Escape: return VK_ESC;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PAGEUP;
    case Qt::Key_PageDown: return VK_PAGEDOWN;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_PRINTSCRN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_ScrollLock: return VK_SCRLLOCK;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_SysReq: return VK_SYSRQ;
    default: break;
  }
  // Relies on both numberings being consecutive: F5 lies 4 above Key_F1 and so becomes VK_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<USHORT>(VK_F1 + (key - Qt::Key_F1));
  return 0;
}

// The character that a virtual key carries in PM.
USHORT CharacterOfVirtualKey(USHORT vk) {
  switch (vk) {
    case VK_BACKSPACE: return 0x08;
    case VK_TAB: return 0x09;
    case VK_NEWLINE:
    case VK_ENTER: return 0x0D;
    case VK_ESC: return 0x1B;
    case VK_SPACE: return 0x20;
    default: return 0;
  }
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
         key == Qt::Key_Meta;
}

USHORT ModifierFlags(Qt::KeyboardModifiers modifiers) {
  USHORT flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= KC_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= KC_CTRL;
  if (modifiers & Qt::AltModifier) flags |= KC_ALT;
  return flags;
}

}  // namespace

USHORT KeyboardFlags() { return ModifierFlags(QGuiApplication::keyboardModifiers()); }

void LetQtHandleKey() {
  if (qtWantsKey) *qtWantsKey = true;
}

bool TranslateKey(const QKeyEvent& event, bool release, CharMessage& out) {
  out = CharMessage{};
  int key = event.key();
  Qt::KeyboardModifiers modifiers = event.modifiers();
  USHORT flags = ModifierFlags(modifiers);
  // Qt reports the modifier being pressed as already held, PM as not yet.
  if (!release) {
    if (key == Qt::Key_Shift) flags &= ~KC_SHIFT;
    if (key == Qt::Key_Control) flags &= ~KC_CTRL;
    if (key == Qt::Key_Alt) flags &= ~KC_ALT;
  }
  USHORT vk = VirtualKeyOf(key);
  USHORT character = CharacterOfVirtualKey(vk);
  if (vk == 0) {
    // Tested before the event's text, because with Ctrl held the text is a control character (0x0E
    // for Ctrl+N). Ctrl+N gives 'n', Ctrl+Shift+N gives 'N'.
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_A && key <= Qt::Key_Z) {
      // Ctrl+N carries the letter itself, as a character accelerator expects.
      character = static_cast<USHORT>((modifiers & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
    } else if (!event.text().isEmpty()) {
      std::string bytes = FromQt(event.text());
      auto first = static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]);
      // A control character from a printable key is replaced by the key itself: Ctrl+[ has the
      // text 0x1B but yields 0x5B.
      if (first < 0x20 && key >= 0x20 && key < 0x7f) first = static_cast<unsigned char>(key);
      character = first;
      // A '?' that was not itself the typed text is taken as a character the conversion could not
      // express.
      if (!bytes.empty() && bytes[0] == '?' && event.text() != QStringLiteral("?")) flags |= KC_INVALIDCHAR;
    } else if (key >= 0x20 && key < 0x7f) {
      character = static_cast<USHORT>(key);
      if (key >= 'A' && key <= 'Z' && !(modifiers & Qt::ShiftModifier)) character = static_cast<USHORT>(key - 'A' + 'a');
    }
  }
  if (vk == 0 && character == 0) return false;
  if (vk) flags |= KC_VIRTUALKEY;
  if (character) flags |= KC_CHAR;
  quint32 native = event.nativeScanCode();
  // X11 key codes lie 8 above the keyboard's scan codes, so Escape's 9 becomes 1. The range test
  // keeps the result within 1 to 0xFF, which fits the UCHAR.
  if (native > 8 && native < 0x108 && QGuiApplication::platformName() == QStringLiteral("xcb")) {
    out.scanCode = static_cast<UCHAR>(native - 8);
    flags |= KC_SCANCODE;
  }
  if (release) {
    flags |= KC_KEYUP | KC_PREVDOWN;
    // Alt pressed and released with nothing between is a lone key; after Alt, F, the last press is
    // F and the flag stays off.
    if (IsModifierKey(key) && lastPressedKey == key) flags |= KC_LONEKEY;
  } else if (event.isAutoRepeat()) {
    flags |= KC_PREVDOWN;
  }
  out.flags = flags;
  out.virtualKey = vk;
  out.character = character;
  out.repeat = 1;
  return true;
}

CharMessage CharMessageFromParams(MPARAM mp1, MPARAM mp2) {
  CharMessage key;
  key.flags = ParamLow(mp1);
  key.repeat = static_cast<UCHAR>(ParamLong(mp1) >> 16);
  key.scanCode = static_cast<UCHAR>(ParamLong(mp1) >> 24);
  key.character = ParamLow(mp2);
  key.virtualKey = ParamHigh(mp2);
  return key;
}

bool DeliverKeyEvent(HWND hwnd, QKeyEvent* event, bool release) {
  if (release && event->isAutoRepeat()) return true;  // PM repeats key-downs only
  CharMessage key;
  if (!TranslateKey(*event, release, key)) return false;
  // Noted before the accelerators are tried, so that releasing Alt after an Alt+X accelerator does
  // not count as a lone key.
  if (!release) lastPressedKey = event->key();
  WindowPtr window = FindWindow(hwnd);
  if (!window) return false;
  if (!release) {
    WindowPtr frame = FrameOf(window);
    if (frame) {
      USHORT command = 0;
      USHORT accelFlags = 0;
      if (MatchAccelerator(AccelTableOf(frame), key, command, accelFlags)) {
        WinPostMsg(frame->handle, AcceleratorMessage(accelFlags), MPFROMSHORT(command),
                   MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
      }
      // Comes after the accelerator table, so a table entry for F1 wins; with Shift, Ctrl or Alt
      // held, F1 goes on as an ordinary WM_CHAR.
      if (key.virtualKey == VK_F1 && (key.flags & (KC_SHIFT | KC_CTRL | KC_ALT)) == 0) {
        WinPostMsg(frame->handle, WM_HELP, MPFROMSHORT(0), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
      }
    }
  }
  bool wanted = false;
  // The procedure may deliver another key before it returns. Restoring the outer pointer keeps
  // each answer with its own call and leaves no pointer to a local that has ended.
  bool* saved = qtWantsKey;
  qtWantsKey = &wanted;
  CallProcedure(window, WM_CHAR, MPFROMSH2CH(key.flags, key.repeat, key.scanCode),
                MPFROM2SHORT(key.character, key.virtualKey));
  qtWantsKey = saved;
  return !wanted;
}

}  // namespace os2::pm
