// The keyboard: Qt key events as PM's WM_CHAR, and the accelerator tables.
#pragma once

#include "os2/pm/window_table.h"

class QKeyEvent;

namespace os2::pm {

// ---- keyboard (keyboard.cpp) ----
struct CharMessage {
  USHORT flags = 0;
  UCHAR repeat = 1;
  UCHAR scanCode = 0;
  USHORT character = 0;
  USHORT virtualKey = 0;
};
bool TranslateKey(const QKeyEvent& event, bool release, CharMessage& out);
// The key that a WM_CHAR message's parameters carry.
CharMessage CharMessageFromParams(MPARAM mp1, MPARAM mp2);
// Delivers a Qt key event to a window as PM does (accelerators, WM_HELP, then
// WM_CHAR). Returns true when the event was consumed, false when the Qt widget
// should handle it itself.
bool DeliverKeyEvent(HWND hwnd, QKeyEvent* event, bool release);
// Called by a built-in control's procedure for a WM_CHAR it leaves to its Qt widget.
void LetQtHandleKey();
USHORT KeyboardFlags();  // KC_SHIFT, KC_CTRL, KC_ALT as now held

// ---- accelerators (accelerators.cpp) ----
bool MatchAccelerator(HACCEL table, const CharMessage& key, USHORT& command, USHORT& flags);
HACCEL AccelTableOf(const WindowPtr& frame);
// What a matched entry becomes: WM_SYSCOMMAND, WM_HELP or WM_COMMAND.
ULONG AcceleratorMessage(USHORT accelFlags);
const KVRACCELTABLE* FindAccelResource(ULONG id);  // resources.cpp

}  // namespace os2::pm
