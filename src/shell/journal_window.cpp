#include "shell/journal_window.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/trim_system_menu.h"
#include "resources/journal_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "shell/journal_lines.h"

namespace kelvor {
namespace {

// A list box holds at most 32767 lines: the newest records that fit.
constexpr ULONG kListedRecords = 32767;

// What the window shows: the records' numbers, line by line.
struct JournalRun {
  std::vector<std::uint64_t> numbers;
};

// The records of the journal, newest first; the note line tells of none, or
// of damaged stretches that were skipped.
void FillList(HWND dialog, JournalRun& run) {
  const HWND list = WinWindowFromID(dialog, ID_JOURNAL_LIST);
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  run.numbers.clear();
  char problems[512] = {};
  ULONG total = 0;
  APIRET rc = KvrQueryJournal(nullptr, 0, &total, problems, sizeof problems);
  const ULONG room = total < kListedRecords ? total : kListedRecords;
  std::vector<KVRJOURNALRECORD> records(room);
  if (rc == NO_ERROR && room != 0) {
    rc = KvrQueryJournal(records.data(), room, &total, problems, sizeof problems);
    records.resize(total < room ? total : room);
  }
  if (rc != NO_ERROR) records.clear();
  for (const KVRJOURNALRECORD& record : records) {
    run.numbers.push_back(record.ullNumber);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(JournalLine(record).c_str()));
  }
  std::string note = problems;
  for (char& c : note) {
    if (c == '\n') c = ' ';
  }
  if (note.empty() && records.empty()) note = textTable[kTextJournalEmpty];
  if (note.empty() && records.size() < total) {
    char more[96];
    std::snprintf(more, sizeof more, textTable[kTextJournalNewestListed], static_cast<unsigned long>(records.size()),
                  static_cast<unsigned long>(total));
    note = more;
  }
  WinSetDlgItemText(dialog, ID_JOURNAL_NOTE, note.c_str());
  WinEnableWindow(WinWindowFromID(dialog, ID_JOURNAL_UNDO), records.empty() ? FALSE : TRUE);
}

void SelectRecord(HWND dialog, const JournalRun& run, std::uint64_t number) {
  for (std::size_t line = 0; line < run.numbers.size(); ++line) {
    if (run.numbers[line] != number) continue;
    WinSendDlgItemMsg(dialog, ID_JOURNAL_LIST, LM_SELECTITEM, MPFROMSHORT(line), MPFROMSHORT(TRUE));
    return;
  }
}

struct UndoQuestion {
  HWND owner;
  std::string title;
};

std::string UndoTitle(std::uint64_t number) {
  char title[64];
  std::snprintf(title, sizeof title, textTable[kTextUndoRecordTitle], static_cast<unsigned long long>(number));
  return title;
}

// The undo's boxes are system message boxes: their texts name the medium by
// its whole path, which the work texts of message 4 cannot always hold.
// The question's default is No, as on the command line.
BOOL APIENTRY AskUndo(PCSZ question, PVOID user) {
  const UndoQuestion* asking = static_cast<const UndoQuestion*>(user);
  return WinMessageBox(HWND_DESKTOP, asking->owner, question, asking->title.c_str(), 0,
                       MB_YESNO | MB_QUERY | MB_DEFBUTTON2 | MB_MOVEABLE) == MBID_YES
             ? TRUE
             : FALSE;
}

void TellOutcome(const UndoQuestion& asking, ULONG outcome, const char* text) {
  if (outcome == KVRUNDO_DECLINED) return;  // the answer No needs no box of its own
  const ULONG kind = outcome == KVRUNDO_REFUSED ? MB_WARNING : MB_INFORMATION;
  WinMessageBox(HWND_DESKTOP, asking.owner, BoxText(text).c_str(), asking.title.c_str(), 0,
                MB_OK | kind | MB_MOVEABLE);
}

// "~Undo record" on the selected line; a beep without one.
void UndoSelected(HWND dialog, JournalRun& run) {
  const SHORT line = SHORT1FROMMR(
      WinSendDlgItemMsg(dialog, ID_JOURNAL_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  if (line < 0 || static_cast<std::size_t>(line) >= run.numbers.size()) {
    DosBeep(300, 100);
    return;
  }
  const std::uint64_t number = run.numbers[static_cast<std::size_t>(line)];
  UndoQuestion asking{dialog, UndoTitle(number)};
  char text[4096 + 512] = {};  // room for a whole path and the words around it
  const ULONG outcome = KvrUndoJournalRecord(number, AskUndo, &asking, text, sizeof text);
  TellOutcome(asking, outcome, text);
  // A done undo is a record of its own, at the top.
  FillList(dialog, run);
  SelectRecord(dialog, run, number);
}

MRESULT EXPENTRY JournalProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  JournalRun* run = static_cast<JournalRun*>(WinQueryWindowPtr(dialog, QWL_USER));
  switch (message) {
    case WM_INITDLG:
      run = static_cast<JournalRun*>(PVOIDFROMMP(mp2));
      WinSetWindowPtr(dialog, QWL_USER, run);
      WinSendMsg(dialog, WM_SETICON, MPFROMLONG(editor.programIcon), MPVOID);
      TrimSystemMenu(dialog, false);
      FillList(dialog, *run);
      if (!run->numbers.empty()) SelectRecord(dialog, *run, run->numbers.front());
      return MRFROMSHORT(FALSE);
    case WM_CONTROL:
      // Enter or a double click on a line is "~Undo record" for it.
      if (SHORT1FROMMP(mp1) == ID_JOURNAL_LIST && SHORT2FROMMP(mp1) == LN_ENTER && run != nullptr) {
        UndoSelected(dialog, *run);
        return MRFROMSHORT(0);
      }
      return WinDefDlgProc(dialog, message, mp1, mp2);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ID_JOURNAL_UNDO && run != nullptr) {
        UndoSelected(dialog, *run);
        return MRFROMSHORT(TRUE);
      }
      WinDismissDlg(dialog, 1);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

void ShowJournalWindow() {
  JournalRun run;
  WinDlgBox(HWND_DESKTOP, editor.frameWindow, JournalProcedure, NULLHANDLE, IDD_JOURNAL, &run);
}

}  // namespace kelvor
