// The built-in controls: buttons, static texts, entry fields, list boxes and
// scroll bars, and what they share (texts, notifications, keys).
#pragma once

#include "os2/pm/window_table.h"

namespace os2::pm {

MRESULT EXPENTRY ButtonProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY StaticProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY EntryFieldProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ListBoxProcedure(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ScrollBarProcedure(HWND, ULONG, MPARAM, MPARAM);
void CreateButtonWidget(const WindowPtr& window);
void CreateStaticWidget(const WindowPtr& window);
void CreateEntryFieldWidget(const WindowPtr& window, const ENTRYFDATA* data);
void CreateListBoxWidget(const WindowPtr& window);
void CreateScrollBarWidget(const WindowPtr& window, const SBCDATA* data);

// ---- shared by the controls (controls_common.cpp) ----
void ControlTextChanged(const WindowPtr& window);  // apply the record's text to the widget
std::string ControlText(const WindowPtr& window);  // the text as the widget holds it
// Where a control's notifications go: its owner, else its parent.
HWND NotificationTarget(const WindowPtr& control);
// WM_CONTROL (id, code) with the control's handle, sent to its notification target.
void SendControlNotification(const WindowPtr& control, USHORT code);
// A built-in control's answer to WM_CHAR: a key its Qt widget handles itself
// is left to the widget (TRUE), any other goes to WinDefWindowProc.
MRESULT ControlCharResult(bool widgetHandlesKey, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- buttons (buttons.cpp) ----
bool IsPushButton(const WindowPtr& window);
bool IsDefaultPushButton(const WindowPtr& window);
void ClickButton(const WindowPtr& window);

}  // namespace os2::pm
