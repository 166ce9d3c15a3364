// Frame windows: their frame controls and formatting, their size and state,
// the positions of windows, and what the desktop adds around a top-level window.
#pragma once

#include <chrono>

#include "os2/pm/window_table.h"

namespace os2::pm {

// ---- frames (frame.cpp) ----
struct FrameState : Extension {
  ULONG createFlags = 0;
  HACCEL accelTable = NULLHANDLE;
  HPOINTER icon = NULLHANDLE;
  bool isDialog = false;
  // dialogs
  ULONG templateId = 0;
  bool dismissed = false;
  ULONG result = 0;
  bool modalLoop = false;
  HWND focusSave = NULLHANDLE;
  // the last rectangle of the normal (neither minimized nor maximized) state:
  // what a restore returns to
  LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;
  bool hasRestore = false;
  // The desktop may resize a window it maximizes before it tells the new
  // state: the rectangle before its last change, and when that came.
  LONG beforeDesktopX = 0, beforeDesktopY = 0, beforeDesktopCx = 0, beforeDesktopCy = 0;
  std::chrono::steady_clock::time_point desktopChange{};
  // When the program last placed the window, and where its inside then lay
  // on the screen (Qt's coordinates, with the border known then): the
  // desktop's first framing of a dialog may still put it elsewhere (above
  // the screen's top edge).
  std::chrono::steady_clock::time_point programPlaced{};
  LONG programInsideX = 0, programInsideY = 0;
  bool inStateChange = false;
  // A dialog built at a smaller scale than the desktop's: its own dialog
  // units in pixels (0: the desktop's).
  double unitX = 0, unitY = 0;
};
void MarkNextFrameAsDialog(ULONG templateId);
void TakeDialogMark(FrameState& state);
MRESULT EXPENTRY FrameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY TitleBarProcedure(HWND, ULONG, MPARAM, MPARAM);
void CreateFrameControls(const WindowPtr& frame, ULONG createFlags, HMODULE hmod, ULONG idResources);
void FormatFrame(const WindowPtr& frame);
// The limits of the user's sizing; `showing`: the frame is about to be shown,
// and a frame of fixed size takes its size now, so that the desktop frames it
// as one from the start.
void UpdateTrackLimits(const WindowPtr& frame, bool showing = false);
// SWP_MINIMIZE / MAXIMIZE / RESTORE; byDesktop: the desktop changed the window's state itself.
void ChangeFrameState(const WindowPtr& frame, ULONG swpState, bool byDesktop = false);
// A normal frame's rectangle changed: it becomes the one a restore returns
// to, unless the desktop gave it while maximizing the window itself.
void NoteNormalRect(const WindowPtr& frame, bool fromDesktop);
void FrameActivated(const WindowPtr& frame, bool active);
// The frame's text becomes its desktop title at the next turn of the event
// loop (at once off the main thread): titles set in one step show the last.
void ShowTitleSoon(const WindowPtr& frame);
HWND ActiveFrame();

// ---- positions (window_position.cpp) ----
bool SetWindowPosInternal(const WindowPtr& window, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// Shows or hides the window's widget. A top-level window keeps the inside it
// was given while the desktop's border around it changes: a rectangle given
// under another border (none, before the desktop framed a window) and the
// border the desktop adds as it frames the window are corrected for.
void ShowWidgetKeepingInside(const WindowPtr& window, bool show);
// A top-level widget was moved or resized by the desktop.
void WidgetGeometryChanged(const WindowPtr& window);
POINTL WindowOriginOnScreen(const WindowPtr& window);

// ---- the desktop (backing_widget.cpp) ----
// Places the widget where the PM rectangle says.
void ApplyGeometry(const WindowPtr& window);
// The desktop's decoration around a top-level window now (Margins: window_table.h).
Margins DecorationMargins(const WindowPtr& window);
// A top-level window's rectangle is now taken with the border `margins`: its
// children move with the border, so that each keeps its place inside it
// whether the desktop's border was known when they were placed or only later.
// Returns whether the border changed.
bool TakeMargins(const WindowPtr& window, const Margins& margins);
LONG ScreenWidth();
LONG ScreenHeight();
// The part of the screen the desktop leaves to windows (without its panels).
RECTL WorkArea();
// The whole factor by which the screen magnifies window pels (1 or more).
int DisplayScaleStep();
// A top-level dialog is kept within the work area: the rectangle it gets.
RECTL KeepDialogOnScreen(const WindowPtr& window, const RECTL& wanted);

}  // namespace os2::pm
