/*
 * Creates the button column and the return bar, stores their handles in the shared editor state,
 * and switches buttons on and off in groups. CreateNavigationButtons must run first, since the
 * other calls work on those handles. The group functions all end in EnableButton, which leaves
 * Ctrl-T alone. The enabled states live in the windows themselves; CurrentButtonStates and
 * RestoreButtonStates carry them to and from a bit mask.
 */
#include "core/navigation_buttons.h"

#include <initializer_list>

#include "resources/resource_ids.h"
#include "core/editor_state.h"

namespace kelvor {
namespace {

// Loops to this count rely on Ctrl-T having the last position.
constexpr int kSwitchedButtons = 10;  // every button but "C~trl-t"

constexpr PCSZ kButtonTexts[kNavigationButtonCount] = {
    "~NxtSec", "~PrvSec", "Nxt~Clu", "PrvC~lu", "N~xt ent", "Pr~v ent",
    "R~oot",   "~Map",    "~Assist", "~Select", "C~trl-t",
};

void EnableSet(std::initializer_list<int> positions, bool on) {
  for (int position : positions) EnableButton(position, on);
}

// Asks the modeless directory-entry assistant to close.
void CloseAssistant() {
  if (!editor.assistantOpen) return;
  WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
  // The close message is only posted, so the flag is cleared here at once; a second call then
  // posts nothing.
  editor.assistantOpen = 0;
}

}  // namespace

PCSZ NavigationButtonText(int position) {
  return position >= 0 && position < kNavigationButtonCount ? kButtonTexts[position] : "";
}

// The ids must run on without a gap in the order of the positions.
USHORT NavigationButtonId(int position) { return static_cast<USHORT>(ID_BUTTON_NEXT_SECTOR + position); }

void CreateNavigationButtons(HWND client, HWND frame, bool borderless) {
  for (int position = 0; position < kNavigationButtonCount; ++position) {
    ULONG style = WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;
    if (borderless || position == CtrlTButton) style |= BS_NOBORDER;
    editor.buttons[position] = WinCreateWindow(client, WC_BUTTON, kButtonTexts[position], style, 0, 0, 0, 0,
                                               frame, HWND_TOP, NavigationButtonId(position), nullptr, nullptr);
  }
  // Without WS_VISIBLE the bar starts hidden, unlike the buttons above.
  editor.returnBar = WinCreateWindow(client, WC_BUTTON, kReturnBarText, BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 0, 0,
                                     0, 0, frame, HWND_TOP, ID_RETURN_BAR, nullptr, nullptr);
  WinEnableWindow(editor.returnBar, FALSE);
}

bool IsButtonEnabled(int position) {
  if (position < 0 || position >= kNavigationButtonCount) return false;
  // The handle is null until the buttons are created; that counts as disabled.
  const HWND button = editor.buttons[position];
  return button != NULLHANDLE && WinIsWindowEnabled(button);
}

void EnableButton(int position, bool on) {
  if (position < 0 || position >= kNavigationButtonCount || position == CtrlTButton) return;
  WinEnableWindow(editor.buttons[position], on ? TRUE : FALSE);
}

// Root is left out and keeps its state.
void EnableStepButtons(bool on) {
  EnableSet({NextSectorButton, PreviousSectorButton, NextClusterButton, PreviousClusterButton, NextEntryButton,
             PreviousEntryButton, MapButton, AssistButton, SelectButton},
            on);
}

void EnableEntryButtons(bool on) {
  EnableSet({NextEntryButton, PreviousEntryButton, MapButton, AssistButton, SelectButton}, on);
  if (!on) CloseAssistant();
}

// Unlike EnableEntryButtons, switching off here leaves an open assistant alone.
void EnableAllButtons(bool on) {
  for (int position = 0; position < kSwitchedButtons; ++position) EnableButton(position, on);
}

// Root goes with the sector buttons here: it is on outside a directory and off inside one.
void ShowLandmarkButtons(bool inDirectory) {
  EnableSet({NextSectorButton, PreviousSectorButton, RootButton}, !inDirectory);
  EnableSet({NextClusterButton, PreviousClusterButton, NextEntryButton, PreviousEntryButton, MapButton,
             AssistButton, SelectButton},
            inDirectory);
}

// Differs from ShowLandmarkButtons only in Root, which is on inside a directory here.
void ShowDirectoryButtons(bool inDirectory) {
  EnableSet({NextSectorButton, PreviousSectorButton}, !inDirectory);
  EnableSet({NextClusterButton, PreviousClusterButton, NextEntryButton, PreviousEntryButton, RootButton,
             MapButton, AssistButton, SelectButton},
            inDirectory);
}

// With only NxtSec, PrvSec and Root enabled, bits 0, 1 and 6 give 1 + 2 + 64 = 67.
USHORT CurrentButtonStates() {
  USHORT states = 0;
  for (int position = 0; position < kSwitchedButtons; ++position) {
    if (IsButtonEnabled(position)) states = static_cast<USHORT>(states | (1u << position));
  }
  return states;
}

// Sets each of the ten buttons, so a clear bit disables one that is enabled now.
void RestoreButtonStates(USHORT states) {
  for (int position = 0; position < kSwitchedButtons; ++position) {
    EnableButton(position, (states & (1u << position)) != 0);
  }
}

}  // namespace kelvor
