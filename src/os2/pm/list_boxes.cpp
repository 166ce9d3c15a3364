// WC_LISTBOX on QListWidget: LM_* messages, LN_SELECT when the selection
// changes and LN_ENTER on a double click or the Enter key.
#include <QListWidget>

#include <cstring>

#include "os2/pm/controls.h"
#include "os2/pm/painting.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Maps list box messages onto a QListWidget, which holds the rows, their text and the selection
// itself; a per-item role stores the handle that a program attaches to a row. CreateListBoxWidget
// builds the widget and connects its signals, and ListBoxProcedure then reads or changes it for
// each message. Signals come back through Notify, which turns them into owner notifications unless
// the shared quiet flag is set. The widget and its ListState must both exist before a message is
// handled here; until then messages go to WinDefWindowProc.
const int kHandleRole = Qt::UserRole + 1;

struct ListState : Extension {
  bool quiet = false;  // no LN_SELECT while the program rebuilds the list
};

QListWidget* ListOf(const WindowPtr& window) { return qobject_cast<QListWidget*>(window->widget.data()); }

// The window is looked up again by handle at each signal, so a signal that arrives after the
// window is gone ends here without a notification.
void Notify(HWND hwnd, USHORT code) {
  WindowPtr window = FindWindow(hwnd);
  if (!window) return;
  auto* state = window->As<ListState>();
  if (state && state->quiet) return;
  SendControlNotification(window, code);
}

// Linear scan for the first row that must come after the text, ignoring case. Equal texts do not
// stop it, so a duplicate goes behind the rows it equals: "mango" into apple, Mango, pear gives
// row 2. The result is right only if the rows are already in that order.
int SortedPosition(QListWidget* list, const QString& text, bool descending) {
  int count = list->count();
  for (int row = 0; row < count; ++row) {
    int order = QString::compare(text, list->item(row)->text(), Qt::CaseInsensitive);
    if (descending ? order > 0 : order < 0) return row;
  }
  return count;
}

bool ValidIndex(QListWidget* list, LONG index) { return index >= 0 && index < list->count(); }

}  // namespace

void CreateListBoxWidget(const WindowPtr& window) {
  // ListState has to be in place before the signals are connected, because Notify reads its quiet
  // flag.
  window->extension = std::make_unique<ListState>();
  auto* list = new QListWidget(ParentWidgetFor(FindWindow(window->parent)));
  // LS_MULTIPLESEL is tested first and so wins when both selection styles are set.
  if (window->style & LS_MULTIPLESEL)
    list->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (window->style & LS_EXTENDEDSEL)
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else
    list->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!(window->style & LS_HORZSCROLL)) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  AttachWidget(window, list);
  HWND hwnd = window->handle;
  // The lambdas capture the handle, not the window record; Qt drops both connections when the list
  // widget is destroyed.
  QObject::connect(list, &QListWidget::itemSelectionChanged, [hwnd] { Notify(hwnd, LN_SELECT); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, [hwnd] { Notify(hwnd, LN_ENTER); });
}

MRESULT EXPENTRY ListBoxProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindow(hwnd);
  QListWidget* list = window ? ListOf(window) : nullptr;
  auto* state = window ? window->As<ListState>() : nullptr;
  if (!list || !state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // The low half of mp1 is read as signed so that the negative LIT_* values survive: 0xFFFF
  // becomes -1, not 65535.
  auto index = static_cast<LONG>(static_cast<SHORT>(ParamLow(mp1)));
  switch (msg) {
    case LM_QUERYITEMCOUNT: return ResultLong(static_cast<ULONG>(list->count()));
    case LM_INSERTITEM: {
      QString text = ToQt(CopyText(static_cast<PCSZ>(mp2)));
      int row;
      // The sort codes and LIT_END are negative too, so they must be tested before the general
      // check for a negative index. An index past the last row appends.
      if (index == LIT_SORTASCENDING || index == LIT_SORTDESCENDING)
        row = SortedPosition(list, text, index == LIT_SORTDESCENDING);
      else if (index == LIT_END || index >= list->count())
        row = list->count();
      else if (index < 0)
        return MRFROMSHORT(LIT_ERROR);
      else
        row = index;
      // Inserting can shift Qt's selection and raise itemSelectionChanged; quiet keeps that from
      // reaching the owner as LN_SELECT.
      state->quiet = true;
      list->insertItem(row, text);
      state->quiet = false;
      return ResultLong(static_cast<ULONG>(row));
    }
    case LM_DELETEITEM:
      if (!ValidIndex(list, index)) return ResultLong(static_cast<ULONG>(list->count()));
      // takeItem hands the item's ownership to the caller, so it must be deleted here. The reply
      // is the number of rows left, or the unchanged count for a bad index.
      delete list->takeItem(index);
      return ResultLong(static_cast<ULONG>(list->count()));
    case LM_DELETEALL:
      state->quiet = true;
      list->clear();
      state->quiet = false;
      return ResultLong(TRUE);
    case LM_SELECTITEM: {
      bool select = ParamLow(mp2) != 0;
      if (index == LIT_NONE) {
        list->clearSelection();
        return ResultLong(TRUE);
      }
      if (!ValidIndex(list, index)) return ResultLong(FALSE);
      // With single selection the current row moves along, so that arrow keys go on from the
      // selected row. The quiet flag stays clear here: a selection made by message also notifies
      // the owner.
      if (list->selectionMode() == QAbstractItemView::SingleSelection && select)
        list->setCurrentRow(index);
      list->item(index)->setSelected(select);
      if (select) list->scrollToItem(list->item(index));
      return ResultLong(TRUE);
    }
    case LM_QUERYSELECTION: {
      // The search starts after the given row, so a caller walks a multiple selection by passing
      // back the last result: after row 2 it begins at row 3. LIT_FIRST begins at row 0.
      LONG start = index == LIT_FIRST ? -1 : index;
      for (int row = start + 1; row < list->count(); ++row)
        if (list->item(row)->isSelected()) return ResultLong(static_cast<ULONG>(row));
      return MRFROMSHORT(LIT_NONE);
    }
    case LM_SETITEMTEXT:
      if (!ValidIndex(list, index)) return ResultLong(FALSE);
      list->item(index)->setText(ToQt(CopyText(static_cast<PCSZ>(mp2))));
      return ResultLong(TRUE);
    case LM_QUERYITEMTEXTLENGTH:
      if (!ValidIndex(list, index)) return MRFROMSHORT(LIT_ERROR);
      // Measured after conversion by FromQt, as LM_QUERYITEMTEXT copies it, since a QString's
      // length can differ from the converted one.
      return ResultLong(static_cast<ULONG>(FromQt(list->item(index)->text()).size()));
    case LM_QUERYITEMTEXT: {
      auto* buffer = static_cast<PCH>(mp2);
      LONG cchMax = ParamHigh(mp1);
      if (!ValidIndex(list, index)) {
        if (buffer && cchMax > 0) buffer[0] = '\0';
        return nullptr;
      }
      return ResultLong(static_cast<ULONG>(CopyOut(FromQt(list->item(index)->text()), cchMax, buffer)));
    }
    case LM_SETITEMHANDLE:
      if (!ValidIndex(list, index)) return ResultLong(FALSE);
      list->item(index)->setData(kHandleRole, QVariant::fromValue<quint32>(ParamLong(mp2)));
      return ResultLong(TRUE);
    case LM_QUERYITEMHANDLE:
      if (!ValidIndex(list, index)) return nullptr;
      // A row that was never given a handle has no data under this role, and toUInt then yields 0.
      return ResultLong(list->item(index)->data(kHandleRole).toUInt());
    case LM_SETTOPINDEX:
      if (!ValidIndex(list, index)) return ResultLong(FALSE);
      list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
      return ResultLong(TRUE);
    case LM_QUERYTOPINDEX: {
      // The row is found by its position, one pixel inside the viewport's corner; an empty list
      // has no item there.
      QListWidgetItem* top = list->itemAt(1, 1);
      return top ? ResultLong(static_cast<ULONG>(list->row(top))) : MRFROMSHORT(LIT_NONE);
    }
    case LM_SEARCHSTRING: {
      QString text = ToQt(CopyText(static_cast<PCSZ>(mp2)));
      LONG start = static_cast<SHORT>(ParamHigh(mp1));
      for (int step = 0; step < list->count(); ++step) {
        // Starts behind the given row and wraps around, testing that row last: start 2 in 5 rows
        // visits 3, 4, 0, 1, 2. An empty list never enters the loop, so there is no division by
        // zero.
        int row = static_cast<int>((start + 1 + step + list->count()) % list->count());
        if (start == LIT_FIRST) row = step;
        if (list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) return ResultLong(static_cast<ULONG>(row));
      }
      return MRFROMSHORT(LIT_NONE);
    }
    case LM_SETITEMHEIGHT: return ResultLong(TRUE);
    case WM_CHAR: {
      USHORT flags = ParamLow(mp1);
      USHORT vk = ParamHigh(mp2);
      // Enter acts on the key press; the release falls through to the code below and sends no
      // second LN_ENTER.
      if (!(flags & KC_KEYUP) && (flags & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE)) {
        Notify(hwnd, LN_ENTER);
        return ResultLong(TRUE);
      }
      bool navigation = (flags & KC_VIRTUALKEY) && (vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP ||
                                                    vk == VK_PAGEDOWN || vk == VK_HOME || vk == VK_END ||
                                                    vk == VK_SPACE || vk == VK_LEFT || vk == VK_RIGHT);
      bool typed = (flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT)) && !(flags & KC_VIRTUALKEY);
      return ControlCharResult((flags & KC_KEYUP) || navigation || typed, hwnd, msg, mp1, mp2);
    }
    case WM_PAINT: return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm
