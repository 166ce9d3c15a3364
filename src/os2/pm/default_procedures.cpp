// WinDefWindowProc: what PM does with a message a window procedure leaves.
#include <QGuiApplication>

#include "os2/pm/frames.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

using namespace os2::pm;

// Looks the window up first and answers zero for a handle that names no window. Some messages are
// settled here, while others travel on: keys and help requests to the owner, system commands to
// the enclosing frame. Both routes go through CallProcedure, so the receiver's own procedure sees
// the message and can pass it on in turn.
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindow(hwnd);
  if (!window) return nullptr;
  switch (msg) {
    case WM_PAINT: {
      HPS ps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinEndPaint(ps);
      return nullptr;
    }
    case WM_CLOSE: WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr); return nullptr;
    case WM_CHAR:
    case WM_HELP:
      // Keys and help requests a window leaves go up to its owner.
      if (WindowPtr owner = FindWindow(window->owner); owner && owner->handle != hwnd)
        return CallProcedure(owner, msg, mp1, mp2);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
      // Activation is requested only when the frame is not already active, so repeated clicks
      // inside it change nothing.
      if (WindowPtr frame = FrameOf(window); frame && ActiveFrame() != frame->handle)
        WinSetActiveWindow(HWND_DESKTOP, frame->handle);
      return nullptr;
    case WM_MOUSEMOVE:
      if (QGuiApplication::overrideCursor()) WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return nullptr;
    case WM_SYSCOMMAND:
      if (WindowPtr frame = FrameOf(window); frame && frame->handle != hwnd)
        return CallProcedure(frame, msg, mp1, mp2);
      return nullptr;
    case WM_CONTROLPOINTER: return mp2;  // the pointer proposed
    default: return nullptr;
  }
}

