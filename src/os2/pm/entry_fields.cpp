// WC_ENTRYFIELD on QLineEdit: a one-line field of at most 32 characters
// unless told otherwise (EM_SETTEXTLIMIT), EN_CHANGE to the owner.
#include <QLineEdit>

#include "os2/pm/controls.h"
#include "os2/pm/painting.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Backs an entry-field record with a QLineEdit that does the editing and drawing. Creation
// attaches the widget and connects its textChanged signal; from then on a change of text marks the
// state as changed, is copied into the record and is reported to the owner. The window procedure
// answers EM_ messages by working on the widget directly, and hands keys the field does not use to
// the shared control handling.
struct EntryState : Extension {
  bool changed = false;
};

// Null when the widget is gone or is no QLineEdit; the window procedure then falls back to
// WinDefWindowProc.
QLineEdit* EditOf(const WindowPtr& window) { return qobject_cast<QLineEdit*>(window->widget.data()); }

// The keys a line edit handles itself; the others go to the owner.
bool EditingKey(USHORT flags, USHORT character, USHORT vk) {
  if (flags & KC_KEYUP) return true;
  if (flags & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_BACKSPACE:
      case VK_DELETE:
      case VK_LEFT:
      case VK_RIGHT:
      case VK_HOME:
      case VK_END:
      case VK_INSERT:
      case VK_SHIFT:
      case VK_CTRL:
      case VK_SPACE: return !(flags & KC_ALT);
      default: return false;
    }
  }
  if (flags & KC_ALT) return false;
  if (flags & KC_CTRL)
    return character == 'a' || character == 'c' || character == 'v' || character == 'x' || character == 'z';
  // Control characters are no text: Enter as character 13 is below 0x20 (32), so it is not claimed
  // as an editing key.
  return (flags & KC_CHAR) && character >= 0x20;
}

}  // namespace

void CreateEntryFieldWidget(const WindowPtr& window, const ENTRYFDATA* data) {
  window->extension = std::make_unique<EntryState>();
  auto* edit = new QLineEdit(ParentWidgetFor(FindWindow(window->parent)));
  edit->setMaxLength(data && data->cchEditLimit ? data->cchEditLimit : 32);
  edit->setFrame((window->style & ES_MARGIN) != 0);
  if (window->style & ES_UNREADABLE) edit->setEchoMode(QLineEdit::Password);
  if (window->style & ES_CENTER) edit->setAlignment(Qt::AlignHCenter);
  if (window->style & ES_RIGHT) edit->setAlignment(Qt::AlignRight);
  AttachWidget(window, edit);
  // Runs before the signal is connected, so setting up the initial text neither marks the field as
  // changed nor sends EN_CHANGE.
  ControlTextChanged(window);
  HWND hwnd = window->handle;
  // The handle is captured and looked up at each signal, so a signal that comes after the record
  // is gone does nothing.
  QObject::connect(edit, &QLineEdit::textChanged, [hwnd] {
    WindowPtr record = FindWindow(hwnd);
    if (!record) return;
    if (auto* state = record->As<EntryState>()) state->changed = true;
    // The record gets the new text before the notification, so an owner that reads it during
    // EN_CHANGE sees the current text.
    record->text = ControlText(record);
    SendControlNotification(record, EN_CHANGE);
  });
}

MRESULT EXPENTRY EntryFieldProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindow(hwnd);
  QLineEdit* edit = window ? EditOf(window) : nullptr;
  auto* state = window ? window->As<EntryState>() : nullptr;
  if (!edit || !state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case EM_SETTEXTLIMIT: edit->setMaxLength(std::max<int>(1, ParamLow(mp1))); return ResultLong(TRUE);
    case EM_QUERYCHANGED: {
      bool changed = state->changed;
      // Asking clears the flag: after one edit, two queries in a row answer TRUE, then FALSE.
      state->changed = false;
      return ResultLong(changed);
    }
    case EM_SETSEL: {
      // The halves are signed: 0xFFFF becomes -1 and is clamped to 0. With the text "hello", a
      // request for 2 to 32767 becomes 2 to 5 and selects three characters.
      int first = static_cast<SHORT>(ParamLow(mp1));
      int last = static_cast<SHORT>(ParamHigh(mp1));
      int length = static_cast<int>(edit->text().size());
      first = std::clamp(first, 0, length);
      last = std::clamp(last, 0, length);
      edit->setSelection(first, last - first);
      return ResultLong(TRUE);
    }
    case EM_QUERYSEL: {
      // Without a selection both ends are the cursor position.
      int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      int end = start + static_cast<int>(edit->selectedText().size());
      return MRFROM2SHORT(start, end);
    }
    case EM_SETREADONLY: {
      bool was = edit->isReadOnly();
      edit->setReadOnly(ParamLow(mp1) != 0);
      if (edit->isReadOnly())
        window->style |= ES_READONLY;
      else
        window->style &= ~ES_READONLY;
      return ResultLong(was);
    }
    case EM_QUERYREADONLY: return ResultLong(edit->isReadOnly());
    case EM_CUT: edit->cut(); return ResultLong(TRUE);
    case EM_COPY: edit->copy(); return ResultLong(TRUE);
    case EM_PASTE: edit->paste(); return ResultLong(TRUE);
    case EM_CLEAR: edit->del(); return ResultLong(TRUE);
    case EM_QUERYFIRSTCHAR: return nullptr;
    case EM_SETFIRSTCHAR:
    case EM_SETINSERTMODE: return ResultLong(TRUE);
    case WM_CHAR:
      return ControlCharResult(EditingKey(ParamLow(mp1), ParamLow(mp2), ParamHigh(mp2)), hwnd, msg, mp1, mp2);
    case WM_PAINT: return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm
