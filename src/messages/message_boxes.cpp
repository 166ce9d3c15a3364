// The three box kinds: a warning (template 4753), a notice (4756) and a Yes/No
// question (4763). The texts of the caller's message n, entries 2n and 2n + 1,
// are copied when the box is asked for and go with it to its window procedure,
// which puts them into the upper and the lower text field and then fits the
// box to the texts.
#include <cstdio>

#include "messages/box_layout.h"
#include "messages/composed_message_pause.h"
#include "messages/location_codes.h"
#include "messages/message_reporter.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"

namespace kelvor {
namespace {

// A failure to fill a box is reported, and the report's own box could fail in
// the same way: such a second failure is not reported again.
thread_local int boxFailureDepth = 0;

void ReportBoxFailure(USHORT location, HWND owner) {
  if (boxFailureDepth > 0) return;
  ++boxFailureDepth;
  ReportWindowError(location, owner);
  --boxFailureDepth;
}

const char* EntryText(unsigned entry) { return entry < kTextTableSize ? textTable[entry] : ""; }

// The texts of the message a box shows, copied when it is asked for: message
// 4's work texts may be composed anew by another thread while the box is up.
struct BoxTexts {
  char upper[256];
  char lower[256];
};

// Copies the texts of a message through 256-byte work areas.
BoxTexts MessageTexts(USHORT message) {
  BoxTexts texts;
  std::snprintf(texts.upper, sizeof texts.upper, "%s", EntryText(2u * message));
  std::snprintf(texts.lower, sizeof texts.lower, "%s", EntryText(2u * message + 1));
  return texts;
}

const BoxTexts& TextsOf(MPARAM createParameters) {
  return *static_cast<const BoxTexts*>(PVOIDFROMMP(createParameters));
}

// Warnings and notices: one button covering the whole box; any command or any
// key press closes it. The release of a key is not a press: the release of the
// key that opened the box comes to the box as well.
MRESULT EXPENTRY InformationBoxProcedure(HWND box, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG: {
      const BoxTexts& texts = TextsOf(mp2);
      if (!WinSetDlgItemText(box, ID_BOX_UPPER_TEXT, texts.upper)) {
        ReportBoxFailure(kLocationBoxUpperText, editor.frameWindow);
      }
      if (!WinSetDlgItemText(box, ID_BOX_LOWER_TEXT, texts.lower)) {
        ReportBoxFailure(kLocationBoxLowerText, editor.frameWindow);
      }
      char button[256];
      std::snprintf(button, sizeof button, "%s", EntryText(kTextContinue));
      if (!WinSetDlgItemText(box, ID_BOX_WHOLE_BUTTON, button)) {
        ReportBoxFailure(kLocationBoxButton, editor.frameWindow);
      }
      FitBoxToTexts(box, WinQueryWindow(box, QW_OWNER), false);
      editor.messageShown = 1;
      return MRFROMSHORT(FALSE);
    }
    case WM_CHAR:
      if (SHORT1FROMMP(mp1) & KC_KEYUP) return MRFROMSHORT(TRUE);
      editor.messageShown = 0;
      WinDismissDlg(box, 1);
      return MRFROMSHORT(TRUE);
    case WM_COMMAND:
      editor.messageShown = 0;
      WinDismissDlg(box, 1);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(box, message, mp1, mp2);
  }
}

MRESULT EXPENTRY QuestionBoxProcedure(HWND box, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG: {
      const BoxTexts& texts = TextsOf(mp2);
      if (!WinSetDlgItemText(box, ID_BOX_UPPER_TEXT, texts.upper)) ReportBoxFailure(kLocationQuestionUpperText, box);
      if (!WinSetDlgItemText(box, ID_BOX_LOWER_TEXT, texts.lower)) ReportBoxFailure(kLocationQuestionLowerText, box);
      FitBoxToTexts(box, WinQueryWindow(box, QW_OWNER), true);
      editor.messageShown = 1;
      return MRFROMSHORT(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ID_BOX_YES:
          editor.messageShown = 0;
          WinDismissDlg(box, 1);
          return MRFROMSHORT(TRUE);
        case ID_BOX_NO:
        case DID_CANCEL:
          editor.messageShown = 0;
          WinDismissDlg(box, 0);
          return MRFROMSHORT(TRUE);
        default:
          return WinDefDlgProc(box, message, mp1, mp2);
      }
    default:
      return WinDefDlgProc(box, message, mp1, mp2);
  }
}

// A box belongs to a window the user sees: an owner that is not shown gives
// way to the main window, so that the box stays above what is on the screen.
HWND ShownOwner(HWND owner) {
  if (owner != NULLHANDLE && owner != HWND_DESKTOP && WinIsWindowVisible(owner)) return owner;
  if (editor.frameWindow != NULLHANDLE && WinIsWindowVisible(editor.frameWindow)) return editor.frameWindow;
  return owner;
}

ULONG RunBox(HWND owner, USHORT message, ULONG templateId, PFNWP procedure) {
  BoxTexts texts;
  {
    // Message 4's work texts are shared by all threads.
    ComposedMessage hold;
    texts = MessageTexts(message);
  }
  // No lock is held while the box waits: a box asked for by another thread
  // waits for the window thread, which may be composing a message itself.
  ComposedMessagePause pause;
  return WinDlgBox(HWND_DESKTOP, ShownOwner(owner), procedure, NULLHANDLE, templateId, &texts);
}

}  // namespace

ULONG ShowWarning(HWND owner, USHORT message) {
  return RunBox(owner, message, IDD_WARNING_BOX, InformationBoxProcedure);
}

ULONG ShowNotice(HWND owner, USHORT message) {
  return RunBox(owner, message, IDD_NOTICE_BOX, InformationBoxProcedure);
}

ULONG AskYesNo(HWND owner, USHORT message) {
  return RunBox(owner, message, IDD_QUESTION_BOX, QuestionBoxProcedure) == 1 ? 1 : 0;
}

}  // namespace kelvor
