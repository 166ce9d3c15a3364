#include "view/display_options.h"

#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "shell/editor_state.h"
#include "shell/option_items.h"
#include "shell/profile_options.h"
#include "shell/trim_system_menu.h"

namespace kelvor {
namespace {

constexpr USHORT kComposedMessage = 4;
constexpr LONG kQuestionRoom = 200;

struct ColourButtons {
  USHORT foreground;
  USHORT background;
  unsigned char index;  // ColourIndex
};

const ColourButtons kColourButtons[] = {
    {ID_FOREGROUND_BLACK, ID_BACKGROUND_BLACK, Black}, {ID_FOREGROUND_WHITE, ID_BACKGROUND_WHITE, White},
    {ID_FOREGROUND_BLUE, ID_BACKGROUND_BLUE, Blue},    {ID_FOREGROUND_GREEN, ID_BACKGROUND_GREEN, Green},
    {ID_FOREGROUND_RED, ID_BACKGROUND_RED, Red},
};

// What the dialog keeps for the run: the working colour codes, which survive
// a Cancel, and whether it has been opened before.
bool openedBefore = false;
unsigned char workingForeground = 0;
unsigned char workingBackground = 0;

unsigned char IndexOfCode(unsigned char code) {
  for (unsigned char index = 0; index < kColourCount; ++index) {
    if (kColourCodes[index] == code) return index;
  }
  return Black;
}

void CheckButton(HWND dialog, USHORT id) {
  WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
}

void OpenColours(HWND dialog) {
  TrimSystemMenu(dialog, false);
  if (!openedBefore) {
    openedBefore = true;
    workingForeground = ColourCode(editor.foregroundIndex);
    workingBackground = ColourCode(editor.backgroundIndex);
  } else {
    editor.foregroundIndex = IndexOfCode(workingForeground);
    editor.backgroundIndex = IndexOfCode(workingBackground);
  }
  for (const ColourButtons& buttons : kColourButtons) {
    if (kColourCodes[buttons.index] == workingForeground) CheckButton(dialog, buttons.foreground);
    if (kColourCodes[buttons.index] == workingBackground) CheckButton(dialog, buttons.background);
  }
}

// A click on a colour sets the working colour of its group and its index at once.
void ColourClicked(USHORT id) {
  for (const ColourButtons& buttons : kColourButtons) {
    if (id == buttons.foreground) {
      workingForeground = kColourCodes[buttons.index];
      editor.foregroundIndex = buttons.index;
    } else if (id == buttons.background) {
      workingBackground = kColourCodes[buttons.index];
      editor.backgroundIndex = buttons.index;
    }
  }
}

// Equal colours make the dump unreadable: they are taken only after a Yes.
bool SameColoursAccepted(HWND dialog) {
  ComposedMessage hold;
  char question[kQuestionRoom + 1] = {};
  WinLoadString(editor.anchorBlock, NULLHANDLE, IDS_SAME_COLOURS, sizeof question, question);
  SetMessageTitle(editor.programTitle);
  SetMessageBody(question);
  return AskYesNo(dialog, kComposedMessage) == 1;
}

MRESULT EXPENTRY ColourProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      OpenColours(dialog);
      return MRFROMSHORT(FALSE);
    case WM_CONTROL:
      if (SHORT2FROMMP(mp1) == BN_CLICKED) ColourClicked(SHORT1FROMMP(mp1));
      return MRFROMSHORT(0);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_COLOR_OK:
          if (workingForeground == workingBackground && !SameColoursAccepted(dialog)) {
            WinDismissDlg(dialog, 0);
            return MRFROMSHORT(TRUE);
          }
          editor.textAttribute = static_cast<unsigned char>(workingBackground * 16 + workingForeground);
          SaveOptions();
          WinDismissDlg(dialog, 1);
          return MRFROMSHORT(TRUE);
        default:  // Cancel, Escape
          WinDismissDlg(dialog, 0);
          return MRFROMSHORT(TRUE);
      }
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

void ChooseColours() {
  if (IsDisabled(IDM_COLOR)) return;
  if (WinDlgBox(HWND_DESKTOP, editor.frameWindow, ColourProcedure, NULLHANDLE, IDD_SET_COLORS, nullptr) != 1) {
    return;
  }
  // Only the colour byte of each cell changes: the characters stay, and the
  // edit highlights and the marker column's colour give way to the new one.
  if (editor.screenBuffer != nullptr) {
    for (unsigned at = 1; at < editor.screenBufferLength; at += 4) editor.screenBuffer[at] = editor.textAttribute;
  }
  WinInvalidateRect(editor.clientWindow, nullptr, FALSE);
}

void ForgetColourDialog() {
  openedBefore = false;
  workingForeground = 0;
  workingBackground = 0;
}

}  // namespace kelvor
