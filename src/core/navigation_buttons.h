// The eleven navigation buttons along the right edge of the client and the
// hidden return bar over its bottom, and the groups in which other parts
// enable and disable the buttons.
#pragma once

#include "os2.h"

namespace kelvor {

// Positions from the bottom of the column; editor.buttons[] is in this order,
// which is also the order of the ids 4742-4752.
enum NavigationButton : int {
  NextSectorButton = 0,
  PreviousSectorButton,
  NextClusterButton,
  PreviousClusterButton,
  NextEntryButton,
  PreviousEntryButton,
  RootButton,
  MapButton,
  AssistButton,
  SelectButton,
  CtrlTButton,
};

inline constexpr char kReturnBarText[] = "Click here or across the map, press Ctrl-B or ESCape to return";

// The text and the command id of a button.
PCSZ NavigationButtonText(int position);
USHORT NavigationButtonId(int position);

// Creates the buttons and the return bar as children of the client, owned by
// the frame, at size 0; the return bar hidden and disabled. On a CGA display
// the ten buttons up to "~Select" are drawn without a border too.
void CreateNavigationButtons(HWND client, HWND frame, bool borderless);

bool IsButtonEnabled(int position);
void EnableButton(int position, bool on);

// The five groups.
void EnableStepButtons(bool on);   // NxtSec PrvSec NxtClu PrvClu Nxt-ent Prv-ent Map Assist Select
void EnableEntryButtons(bool on);  // Nxt-ent Prv-ent Map Assist Select; closes the assistant when disabling
void EnableAllButtons(bool on);    // the ten buttons NxtSec ... Select
void ShowLandmarkButtons(bool inDirectory);
void ShowDirectoryButtons(bool inDirectory);

// The enabled states of the ten buttons as savedButtonStates holds them (bit
// n = position n), and their restoring from it.
USHORT CurrentButtonStates();
void RestoreButtonStates(USHORT states);

}  // namespace kelvor
