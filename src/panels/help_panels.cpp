/*
 * Fills a PanelTexts from the text table, for a help topic or for the editor's mode, and runs a
 * modal dialog that shows it. The texts and a report location reach the dialog procedure through a
 * PanelRun passed as the creation parameter. The procedure sets the rows before FitPanelToRows
 * measures them, and a key press or a command closes the panel. The About box and the notice text
 * take their entries straight from the table instead.
 */
#include "panels/help_panels.h"

#include <cstdio>
#include <string>

#include "core/fat_volume.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "panels/panel_layout.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/trim_system_menu.h"

namespace kelvor {
namespace {


// An index past the table gives an empty text, so callers need no range check.
const char* Entry(unsigned entry) { return entry < kTextTableSize ? textTable[entry] : ""; }

struct Topic {
  const char* title;
  unsigned firstEntry;
  // No more than the 13 rows of PanelTexts, which TopicPanelTexts fills without a check; the
  // longest topic here has 12.
  unsigned rowCount;
};

// Panel number -> title and the text-table entries of rows 0, 1, 2, ...
const Topic kTopics[kHelpTopicCount] = {
    {"KELVOR  Support", kTextSupportPanel, 9},  // and the thanks in row 10
    {"KELVOR  Vewing Sectors", kTextViewingPanel, 12},
    {"KELVOR Editing Sectors", kTextEditingPanel, 10},
    {"KELVOR Volume MAP", kTextMapPanel, 7},
    {"KELVOR Buffer usage", kTextBuffersPanel, 11},
    {"Surface analysis", kTextSurfacePanel, 11},
    {"WARNING", kTextWarningPanel, 11},
    {"Sector size", kTextSectorSizePanel, 6},
};

bool HasContextHelp(EditorMode mode) {
  return mode == EditorMode::Idle || IsDiskMode(mode) || mode == EditorMode::Volume;
}

// The panel's texts for the dialog procedure, which runs on this thread.
struct PanelRun {
  const PanelTexts* texts;
  USHORT buttonLocation;
};

MRESULT EXPENTRY PanelProcedure(HWND panel, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG: {
      // mp2 carries the pointer ShowPanel gave to WinDlgBox, and only with this message.
      const PanelRun* run = static_cast<const PanelRun*>(PVOIDFROMMP(mp2));
      if (!WinSetDlgItemText(panel, ID_PANEL_WHOLE_BUTTON, Entry(kTextContinue))) {
        ReportWindowError(run->buttonLocation, editor.frameWindow);
      }
      TrimSystemMenu(panel, false);
      WinSetWindowText(panel, run->texts->title);
      for (USHORT row = 0; row < kPanelRows; ++row) {
        const char* text = run->texts->rows[row];
        if (text == nullptr) continue;
        char line[256];
        // A longer row is cut to 255 characters and its NUL.
        std::snprintf(line, sizeof line, "%s", text);
        WinSetDlgItemText(panel, ID_PANEL_FIRST_ROW + row, line);
      }
      // Last, because the layout measures the texts now in the controls.
      FitPanelToRows(panel, WinQueryWindow(panel, QW_OWNER));
      return MRFROMSHORT(FALSE);
    }
    case WM_CHAR:
      // The release of the key that opened the panel comes here as well.
      if (SHORT1FROMMP(mp1) & KC_KEYUP) return MRFROMSHORT(TRUE);
      WinDismissDlg(panel, 1);
      return MRFROMSHORT(TRUE);
    case WM_COMMAND:
      WinDismissDlg(panel, 1);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(panel, message, mp1, mp2);
  }
}

MRESULT EXPENTRY AboutProcedure(HWND about, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      WinSetDlgItemText(about, ID_ABOUT_LINE_1, Entry(kTextAboutFirstLine));
      WinSetDlgItemText(about, ID_ABOUT_LINE_2, Entry(kTextAboutSecondLine));
      return MRFROMSHORT(FALSE);
    case WM_COMMAND:
      // Escape arrives here as DID_CANCEL and so gives 0.
      WinDismissDlg(about, SHORT1FROMMP(mp1) == ID_ABOUT_OK ? 1 : 0);
      return MRFROMSHORT(TRUE);
    case WM_CLOSE:
      WinDismissDlg(about, 0);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(about, message, mp1, mp2);
  }
}

}  // namespace

bool TopicPanelTexts(USHORT topic, PanelTexts& texts) {
  if (topic >= kHelpTopicCount) return false;
  // Cleared only for a valid topic: a false return leaves the caller's texts as they were, and a
  // reused record keeps no old rows.
  texts = PanelTexts{};
  // The number is the index, so kTopics must keep the order of HelpTopic.
  const Topic& chosen = kTopics[topic];
  texts.title = chosen.title;
  for (unsigned row = 0; row < chosen.rowCount; ++row) texts.rows[row] = Entry(chosen.firstEntry + row);
  // The support panel leaves row 9 empty and ends with its thanks in row 10.
  if (topic == static_cast<USHORT>(HelpTopic::Support)) texts.rows[10] = Entry(kTextSupportThanks);
  return true;
}

bool ContextHelpTexts(PanelTexts& texts) {
  if (!HasContextHelp(editor.mode)) return false;
  texts = PanelTexts{};
  if (editor.mode == EditorMode::Idle) {
    texts.title = Entry(kTextIdleHelpTitle);
    for (unsigned row = 0; row < 8; ++row) texts.rows[row] = Entry(kTextIdleHelpFirstRow + row);
  } else if (editor.nonDosMode) {
    // HasContextHelp has left just the disk and volume modes here.
    texts.title = Entry(kTextNonDosHelpTitle);
    for (unsigned row = 0; row < 8; ++row) texts.rows[row] = Entry(kTextNonDosHelpFirstRow + row);
    texts.rows[8] = Entry(kTextHelpTypingRow);
  } else {
    texts.title = Entry(kTextEditingHelpTitle);
    for (unsigned row = 0; row < 8; ++row) texts.rows[row] = Entry(kTextEditingHelpFirstRow + row);
    texts.rows[8] = Entry(kTextHelpTypingRow);
    texts.rows[9] = Entry(kTextHelpWritingRow);
    // The extra row needs both volume mode and facts that HoldsFat32Facts accepts for the first
    // character of driveSpec.
    if (editor.mode == EditorMode::Volume && HoldsFat32Facts(editor.fatVolume, editor.driveSpec[0])) {
      texts.rows[10] = Entry(kTextHelpFat32WritingRow);
    }
  }
  return true;
}

ULONG ShowPanel(const PanelTexts& texts, USHORT buttonLocation) {
  // The record may live on the stack because WinDlgBox returns only after the panel is dismissed.
  PanelRun run{&texts, buttonLocation};
  return WinDlgBox(HWND_DESKTOP, editor.frameWindow, PanelProcedure, NULLHANDLE, IDD_PANEL, &run);
}

ULONG ShowTopicPanel(USHORT topic) {
  PanelTexts texts;
  if (!TopicPanelTexts(topic, texts)) return 0;
  return ShowPanel(texts, kLocationTopicButton);
}

ULONG ShowContextHelp() {
  PanelTexts texts;
  if (!ContextHelpTexts(texts)) {
    ShowNotice(editor.frameWindow, kNoHelpHereNotice);
    // 0 tells GiveContextHelp that nothing needs repainting.
    return 0;
  }
  return ShowPanel(texts, kLocationContextButton);
}

ULONG ShowAbout() {
  return WinDlgBox(HWND_DESKTOP, editor.frameWindow, AboutProcedure, NULLHANDLE, IDD_ABOUT, nullptr);
}

ULONG ShowNoticeText() {
  // The first half is made a std::string so that + joins the texts; two plain pointers cannot be
  // added. No separator is put between them.
  const std::string text = std::string(Entry(kTextNoticeFirstHalf)) + Entry(kTextNoticeSecondHalf);
  return WinMessageBox(HWND_DESKTOP, editor.frameWindow, text.c_str(), editor.programTitle, 0,
                       MB_OK | MB_MOVEABLE);
}

}  // namespace kelvor
