// WinQuerySysValue: the screen, and what the desktop and Qt's widgets really
// add around a client (title bar and borders, menu bar, scroll bars).
#include <QApplication>
#include <QMenuBar>
#include <QStyle>

#include "os2/pm/frames.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Answers queries for system metrics and sounds the alarm. WinQuerySysValue first takes the
// margins of some top-level window, then picks the value from those margins, the Qt style, the
// screen size or a fixed number. Border and title bar values rest on the margins, so they are zero
// while no window on the desktop has a widget. The menu bar height is measured once and kept,
// while the scroll bar extent is asked of the style at each query.
LONG MenuBarHeight() {
  static LONG height = [] {
    QMenuBar bar;
    bar.addMenu(QStringLiteral("File"));
    return static_cast<LONG>(bar.sizeHint().height());
  }();
  return height;
}

LONG ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// Two passes over the table: the first takes a window whose widget is on screen, the second
// settles for a desktop child with a hidden widget. With neither, the four margins are zero.
Margins AnyTopLevelMargins() {
  for (const WindowPtr& window : AllWindows())
    if (window->parent == HWND_DESKTOP && window->widget && window->widget->isVisible())
      return DecorationMargins(window);
  for (const WindowPtr& window : AllWindows())
    if (window->parent == HWND_DESKTOP && window->widget) return DecorationMargins(window);
  return Margins{};
}

}  // namespace
}  // namespace os2::pm

using namespace os2::pm;

LONG APIENTRY WinQuerySysValue(HWND, LONG iSysValue) {
  // Widgets and styles need a QApplication, so the query ends before a margin is read.
  if (!QApplication::instance()) {
    RecordError(PMERR_INVALID_HMQ);
    return 0;
  }
  Margins margins = AnyTopLevelMargins();
  switch (iSysValue) {
    case SV_SWAPBUTTON: return 0;
    case SV_DBLCLKTIME: return QApplication::doubleClickInterval();
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return 4;
    case SV_CXSIZEBORDER: return margins.left;
    case SV_CYSIZEBORDER: return margins.bottom;
    case SV_ALARM: return 1;
    // Qt counts a whole on and off cycle; half of it is one phase, so 1000 ms gives 500.
    case SV_CURSORRATE: return QApplication::cursorFlashTime() / 2;
    case SV_FIRSTSCROLLRATE: return 200;
    case SV_SCROLLRATE: return 50;
    case SV_WARNINGFREQ: return 1000;
    case SV_NOTEFREQ: return 2000;
    case SV_ERRORFREQ: return 200;
    case SV_WARNINGDURATION:
    case SV_NOTEDURATION:
    case SV_ERRORDURATION: return 100;
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: return ScreenWidth();
    case SV_CYSCREEN: return ScreenHeight();
    // Top minus bottom margin is taken as the title bar: 30 and 4 on a screen 1080 high leave
    // 1054.
    case SV_CYFULLSCREEN: return ScreenHeight() - (margins.top - margins.bottom);
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
    case SV_CYVSCROLLARROW:
    case SV_CXHSCROLLARROW:
    case SV_CYVSLIDER:
    case SV_CXHSLIDER: return ScrollBarExtent();
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    case SV_CXDLGFRAME: return margins.left;
    case SV_CYDLGFRAME: return margins.bottom;
    case SV_CYTITLEBAR: return margins.top > margins.bottom ? margins.top - margins.bottom : 0;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON: return margins.top > margins.bottom ? margins.top - margins.bottom : 0;
    case SV_CYMENU: return MenuBarHeight();
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER: return 32;
    case SV_DEBUG: return 0;
    case SV_CMOUSEBUTTONS: return 3;
    case SV_POINTERLEVEL:
    case SV_CURSORLEVEL:
    case SV_TRACKRECTLEVEL: return 0;
    case SV_CTIMERS: return 64;
    case SV_MOUSEPRESENT: return 1;
    case SV_CXBYTEALIGN:
    case SV_CYBYTEALIGN: return 1;
    default: RecordError(PMERR_PARAMETER_OUT_OF_RANGE); return 0;
  }
}

BOOL APIENTRY WinAlarm(HWND, ULONG rgfType) {
  // The type is unsigned, so one upper bound is enough.
  if (rgfType > WA_ERROR) {
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  QApplication::beep();
  return TRUE;
}
