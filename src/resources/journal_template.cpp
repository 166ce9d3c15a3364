// Template of the journal window: one line a record, newest first; the note
// line tells of an empty or damaged journal.
#include "resources/dialog_templates.h"
#include "resources/journal_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kLineStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;

const KVRCONTROL journalControls[] = {
    {WC_STATIC, ID_JOURNAL_CAPTION, "Writes of the journal, newest first: record, time, sector, length, medium",
     kLineStyle, 8, 166, 344, 10},
    {WC_LISTBOX, ID_JOURNAL_LIST, "", WS_VISIBLE | WS_TABSTOP, 8, 42, 344, 120},
    {WC_STATIC, ID_JOURNAL_NOTE, "", kLineStyle, 8, 28, 344, 10},
    {WC_BUTTON, ID_JOURNAL_UNDO, "~Undo record", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 100, 6, 64,
     14},
    {WC_BUTTON, ID_JOURNAL_CLOSE, "~Close", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 196, 6, 64, 14},
};

}  // namespace

const KVRDLGTEMPLATE journalTemplate = {
    IDD_JOURNAL,
    "KELVOR journal of writes",
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    20,
    20,
    360,
    182,
    journalControls,
    KVR_COUNT(journalControls)};

}  // namespace kelvor
