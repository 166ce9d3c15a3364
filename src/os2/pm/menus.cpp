// WC_MENU: menu bars, their submenus and system menus, kept as PM's item
// records (id, style, attributes, text, submenu window) and shown with Qt's
// QMenuBar / QMenu, rebuilt from the records before each submenu opens.
// A submenu whose items start new columns (MIS_BREAK, MIS_BREAKSEPARATOR) is
// shown as one grid of item cells inside its QMenu; items marked MIS_HELP sit
// at the right end of the menu bar.
// MM_* messages search submenus when asked to; choices post WM_COMMAND,
// WM_SYSCOMMAND or WM_HELP to the owner of the menu bar.
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// One item as PM describes it. This record, not the Qt action or cell made from it, is what the
// MM_* messages read and change, so a change in Qt objects alone is lost at the next rebuild.
// submenu is a window handle to be looked up at each use, since that window may be gone by then.
struct MenuItemRecord {
  USHORT id = 0;
  USHORT style = MIS_TEXT;
  USHORT attribute = 0;
  std::string text;
  HWND submenu = NULLHANDLE;
  ULONG handle = 0;
};

// Declared early because MenuState points to the grid, while the grid's own code reads MenuState
// through StateOf.
class ColumnGrid;

// Per-window data of a menu, hung on the window record. The Qt objects are held by QPointer
// because Qt may delete them first; such a pointer then reads as null.
struct MenuState : Extension {
  std::vector<MenuItemRecord> items;
  HWND root = NULLHANDLE;          // the menu bar (or system menu) this menu hangs from
  SHORT selected = MIT_NONE;       // kept on the root while a menu is open
  std::vector<QPointer<QMenu>> popups;  // Qt menus made for the bar
  QPointer<ColumnGrid> grid;       // the columns shown for this menu, while they exist
};

// Creates the state on first use, with the menu as its own root; CreateSubmenu and MM_INSERTITEM
// later replace that root for submenus. Gives null for a missing window or one that is not a menu,
// which callers use as their validity test.
MenuState* StateOf(const WindowPtr& menu) {
  if (!menu || menu->Kind() != Builtin::Menu) return nullptr;
  if (!menu->extension) {
    auto state = std::make_unique<MenuState>();
    state->root = menu->handle;
    menu->extension = std::move(state);
  }
  return menu->As<MenuState>();
}

// Position of an item as menu plus index. The index holds just until that menu's items vector is
// inserted into or erased from.
struct Found {
  WindowPtr menu;
  std::size_t index = 0;
};

// Looks through the menu's own items before going into submenus, so with duplicate ids the nearer
// level wins, and within a level the first. Separators with id 0 are passed over, so a search for
// id 0 can still reach a real item. The depth limit ends the recursion even if submenu handles
// form a loop.
bool FindItem(const WindowPtr& menu, USHORT id, bool withSubmenus, Found& found, int depth = 0) {
  MenuState* state = StateOf(menu);
  if (!state || depth > 16) return false;
  for (std::size_t index = 0; index < state->items.size(); ++index) {
    if (state->items[index].id == id && !(state->items[index].style & MIS_SEPARATOR && id == 0)) {
      found = {menu, index};
      return true;
    }
  }
  if (!withSubmenus) return false;
  for (const MenuItemRecord& item : state->items)
    if (WindowPtr submenu = FindWindow(item.submenu); submenu && FindItem(submenu, id, true, found, depth + 1))
      return true;
  return false;
}

HWND RootOf(const WindowPtr& menu) {
  MenuState* state = StateOf(menu);
  return state ? state->root : NULLHANDLE;
}

// MIS_SYSCOMMAND is tested before MIS_HELP, so an item with both styles posts WM_SYSCOMMAND. The
// message is posted, not sent, so the owner handles it after the Qt menu code has returned.
void PostChoice(HWND root, const MenuItemRecord& item) {
  WindowPtr bar = FindWindow(root);
  if (!bar) return;
  HWND owner = NotificationTarget(bar);
  ULONG msg = (item.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (item.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
  WinPostMsg(owner, msg, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

// Needed ahead of AddItem because the two call each other: a popup made by AddItem fills itself
// through FillQtMenu, which adds its items with AddItem.
void FillQtMenu(QMenu* qmenu, HWND menuHandle);

// Turns one record into a Qt separator, popup or action on a bar or a menu; exactly one of the two
// casts is expected to succeed. A popup starts empty and gets its items when it is about to show,
// so nested menus are built one level at a time as the user opens them.
void AddItem(QWidget* target, const MenuItemRecord& item, HWND root, bool inBar) {
  auto* menuBar = qobject_cast<QMenuBar*>(target);
  auto* qmenu = qobject_cast<QMenu*>(target);
  auto addSeparator = [&] {
    if (menuBar) menuBar->addSeparator();
    if (qmenu) qmenu->addSeparator();
  };
  if (item.style & MIS_SEPARATOR) {
    addSeparator();
    return;
  }
  if ((item.style & MIS_BREAKSEPARATOR) && !inBar) addSeparator();
  QString text = MnemonicToQt(item.text);
  // The opposite of IsChoosable, which decides the same for column cells; keep the two in step.
  bool disabled = (item.attribute & MIA_DISABLED) || (item.style & MIS_STATIC) || item.text.empty();
  if (WindowPtr submenu = FindWindow(item.submenu)) {
    auto* popup = new QMenu(text, target);
    HWND submenuHandle = submenu->handle;
    USHORT id = item.id;
    // The owner's procedure runs before the fill, so items it checks, disables or adds while
    // handling WM_INITMENU already appear in this opening. Handles are captured instead of
    // pointers, so a bar or submenu destroyed in the meantime is simply not found.
    QObject::connect(popup, &QMenu::aboutToShow, [popup, submenuHandle, root, id] {
      if (WindowPtr bar = FindWindow(root))
        if (WindowPtr owner = FindWindow(NotificationTarget(bar)))
          CallProcedure(owner, WM_INITMENU, MPFROMSHORT(id), ParamFromLong(submenuHandle));
      FillQtMenu(popup, submenuHandle);
    });
    QObject::connect(popup, &QMenu::aboutToHide, [root] {
      if (WindowPtr bar = FindWindow(root))
        if (MenuState* state = StateOf(bar)) state->selected = MIT_NONE;
    });
    // The popup is disabled itself as well: a popup that follows its parent's
    // enabled state turns its menu action on again when the frame is enabled
    // after a modal dialog.
    popup->setEnabled(!disabled);
    QAction* action = popup->menuAction();
    action->setEnabled(!disabled);
    if (menuBar) menuBar->addMenu(popup);
    if (qmenu) qmenu->addMenu(popup);
    // Popups directly on the bar are listed for RebuildBar to delete; nested ones are deleted by
    // FillQtMenu when their parent menu is refilled.
    if (WindowPtr bar = FindWindow(root); bar && inBar)
      if (MenuState* state = StateOf(bar)) state->popups.push_back(popup);
    return;
  }
  QAction* action = new QAction(text, target);
  action->setEnabled(!disabled);
  if (item.attribute & MIA_CHECKED) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  // The handlers outlive this call and the record may move or vanish when the items vector
  // changes, so they keep their own copy.
  MenuItemRecord copy = item;
  QObject::connect(action, &QAction::triggered, [root, copy] { PostChoice(root, copy); });
  QObject::connect(action, &QAction::hovered, [root, copy] {
    if (WindowPtr bar = FindWindow(root))
      if (MenuState* state = StateOf(bar)) state->selected = static_cast<SHORT>(copy.id);
  });
  target->addAction(action);
}

// Column menus use this both to enable a cell and, again at the moment of choice, to refuse an
// item that has been disabled since.
bool IsChoosable(const MenuItemRecord& item) {
  return !(item.attribute & MIA_DISABLED) && !(item.style & MIS_STATIC) && !item.text.empty();
}

bool StartsColumn(const MenuItemRecord& item) { return item.style & (MIS_BREAK | MIS_BREAKSEPARATOR); }

// Columns are drawn for a menu of plain items; a menu that also holds
// submenus keeps Qt's single column, its breaks shown as separators.
bool NeedsColumns(const MenuState& state) {
  // A break on the first item does not count, as there is no column before it to end: a break at
  // index 0 alone gives one plain column, a break at index 3 gives two. A cell can post a choice
  // but not open a submenu, hence the early return.
  bool anyBreak = false;
  for (std::size_t index = 0; index < state.items.size(); ++index) {
    if (state.items[index].submenu) return false;
    if (index > 0 && StartsColumn(state.items[index])) anyBreak = true;
  }
  return anyBreak;
}

// Finds an item in this menu alone, the first match winning. The pointer leads into the items
// vector and must not be kept across anything that may insert or erase items.
const MenuItemRecord* RecordOf(HWND menuHandle, USHORT id) {
  MenuState* state = StateOf(FindWindow(menuHandle));
  if (!state) return nullptr;
  for (const MenuItemRecord& item : state->items)
    if (item.id == id && !(item.style & MIS_SEPARATOR)) return &item;
  return nullptr;
}

void SetSelected(HWND root, SHORT id) {
  if (MenuState* state = StateOf(FindWindow(root))) state->selected = id;
}

// Closes the topmost popup repeatedly until none is left, which unwinds a chain of nested menus.
// The bound keeps a popup that refuses to close from looping forever.
void CloseOpenMenus() {
  for (int guard = 0; guard < 16 && QApplication::activePopupWidget(); ++guard)
    QApplication::activePopupWidget()->close();
}

// One item of a column menu, drawn as Qt draws a menu item. Checked and
// enabled mirror the item's MIA_CHECKED and MIA_DISABLED.
class MenuCell : public QAbstractButton {
 public:
  MenuCell(ColumnGrid* grid, USHORT id, QWidget* parent);
  USHORT Id() const { return id_; }
  QChar Mnemonic() const;
  void SetCurrent(bool current) {
    if (current_ == current) return;
    current_ = current;
    update();
  }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  // Accepted without calling the base class, so the press neither starts QAbstractButton's own
  // click tracking nor travels on to the QMenu beneath.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStyleOptionMenuItem Option() const;
  ColumnGrid* grid_;
  USHORT id_;
  bool current_ = false;
};

// Shows a whole menu as side-by-side columns of MenuCells and does the work QMenu would do for
// ordinary actions: highlight, arrow keys, mnemonics and choice. cells_ and columnOf_ run in
// parallel, in item order without separators, and current_ indexes both, or is -1 when nothing is
// highlighted.
class ColumnGrid : public QWidget {
 public:
  ColumnGrid(QMenu* menu, HWND menuHandle, HWND root) : QWidget(menu), menuHandle_(menuHandle), root_(root) {
    setFocusPolicy(Qt::NoFocus);
    // The QMenu receives the keyboard input while it is open, and the grid takes no focus, so keys
    // are caught on their way to the menu.
    menu->installEventFilter(this);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    MenuState* state = StateOf(FindWindow(menuHandle));
    if (!state) return;
    QVBoxLayout* column = nullptr;
    for (std::size_t index = 0; index < state->items.size(); ++index) {
      const MenuItemRecord& item = state->items[index];
      // While building, columnCount_ is the index of the column being filled; the increment after
      // the loop turns it into a count. With five items and a break at index 3, items 0 to 2 get
      // column 0, items 3 and 4 get column 1, and the count ends at 2.
      if (!column || (index > 0 && StartsColumn(item))) {
        if (column) {
          // The stretch takes up the spare height, so a short column keeps its cells at the top
          // beside a taller one.
          column->addStretch(1);
          if (item.style & MIS_BREAKSEPARATOR) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            columns->addWidget(line);
          }
          ++columnCount_;
        }
        column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        columns->addLayout(column);
      }
      if (item.style & MIS_SEPARATOR) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line);
        continue;
      }
      auto* cell = new MenuCell(this, item.id, this);
      cells_.push_back(cell);
      columnOf_.push_back(columnCount_);
      column->addWidget(cell);
    }
    if (column) column->addStretch(1);
    ++columnCount_;
    Refresh();
  }

  HWND MenuHandle() const { return menuHandle_; }
  int ShortcutWidth() const { return shortcutWidth_; }

  // Brings the cells up to date with the item records.
  void Refresh() {
    shortcutWidth_ = 0;
    for (MenuCell* cell : cells_) {
      const MenuItemRecord* item = RecordOf(menuHandle_, cell->Id());
      QString text = item ? MnemonicToQt(item->text) : QString();
      cell->setText(text);
      cell->setEnabled(item && IsChoosable(*item));
      cell->setCheckable(true);
      cell->setChecked(item && (item->attribute & MIA_CHECKED));
      // The widest text after a tab, over all columns, is reserved in every cell so that the
      // accelerator texts line up.
      if (qsizetype tab = text.indexOf(u'\t'); tab >= 0)
        shortcutWidth_ = std::max(shortcutWidth_, fontMetrics().horizontalAdvance(text.mid(tab + 1)));
      cell->updateGeometry();
      cell->update();
    }
  }

  // Passes over all cells so that at most one stays highlighted, and records the id on the root,
  // where MM_QUERYSELITEMID looks for it. A null target clears both. Disabled cells can become
  // current too, but Option draws no highlight on them.
  void SetCurrent(MenuCell* target) {
    current_ = -1;
    for (std::size_t index = 0; index < cells_.size(); ++index) {
      cells_[index]->SetCurrent(cells_[index] == target);
      if (cells_[index] == target) current_ = static_cast<int>(index);
    }
    SetSelected(root_, target ? static_cast<SHORT>(target->Id()) : MIT_NONE);
  }

  void Choose(MenuCell* cell) {
    const MenuItemRecord* item = cell ? RecordOf(menuHandle_, cell->Id()) : nullptr;
    if (!item || !IsChoosable(*item)) return;
    // Copied before the menus close, because closing runs other handlers and the pointer is good
    // just as long as the items vector is untouched.
    MenuItemRecord chosen = *item;
    CloseOpenMenus();
    SetSelected(root_, MIT_NONE);
    PostChoice(root_, chosen);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A handled key stops here. Others, such as Escape, go on to QMenu's normal handling.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!HandleKey(event)) event->ignore();
  }

 private:
  // The cells of one column, top to bottom.
  std::vector<int> Column(int column) const {
    std::vector<int> indices;
    for (std::size_t index = 0; index < cells_.size(); ++index)
      if (columnOf_[index] == column) indices.push_back(static_cast<int>(index));
    return indices;
  }

  void MoveTo(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < cells_.size()) SetCurrent(cells_[static_cast<std::size_t>(index)]);
  }

  // Returns true when the key is used up. Arrow keys with nothing highlighted go to the first
  // cell; after that they move within or between columns. Any other printable key is tried as a
  // mnemonic.
  bool HandleKey(QKeyEvent* event) {
    if (cells_.empty()) return false;
    int key = event->key();
    if (current_ < 0 && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)) {
      MoveTo(0);
      return true;
    }
    int column = current_ >= 0 ? columnOf_[static_cast<std::size_t>(current_)] : 0;
    std::vector<int> here = Column(column);
    // Without a current cell, find returns the end and row is meaningless, but the arrow cases
    // that use row are reached just with a current cell, which is therefore in this column.
    auto row = static_cast<int>(std::find(here.begin(), here.end(), current_) - here.begin());
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_Down: {
        int count = static_cast<int>(here.size());
        // Up is a step of count - 1 so the remainder never sees a negative number. In a column of
        // four, Up from row 0 gives (0 + 3) % 4 = 3, the bottom; Down from row 3 gives (3 + 1) % 4
        // = 0, the top.
        int step = key == Qt::Key_Down ? 1 : count - 1;
        MoveTo(here[static_cast<std::size_t>((row + step) % count)]);
        return true;
      }
      case Qt::Key_Left:
      case Qt::Key_Right: {
        int next = column + (key == Qt::Key_Right ? 1 : -1);
        if (next < 0 || next >= columnCount_) return false;  // the menu bar moves on to the next menu
        std::vector<int> there = Column(next);
        if (there.empty()) return false;
        // Keeps the row when changing columns, limited to the last cell of a shorter one: from row
        // 3 into a column of two cells, min(3, 1) lands on row 1.
        MoveTo(there[static_cast<std::size_t>(std::min<int>(row, static_cast<int>(there.size()) - 1))]);
        return true;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
        if (current_ < 0) return false;
        Choose(cells_[static_cast<std::size_t>(current_)]);
        return true;
      default: break;
    }
    // Ctrl and Alt combinations are not mnemonics and are left to others. Shift is let through, as
    // the comparison below ignores case.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint()) return false;
    for (MenuCell* cell : cells_) {
      // The first enabled cell with the letter is chosen at once; a disabled cell does not block a
      // later one with the same letter.
      if (cell->isEnabled() && !cell->Mnemonic().isNull() && cell->Mnemonic().toLower() == typed[0].toLower()) {
        SetCurrent(cell);
        Choose(cell);
        return true;
      }
    }
    return false;
  }

  HWND menuHandle_;
  HWND root_;
  std::vector<MenuCell*> cells_;
  std::vector<int> columnOf_;
  int columnCount_ = 0;
  int current_ = -1;
  int shortcutWidth_ = 0;
};

MenuCell::MenuCell(ColumnGrid* grid, USHORT id, QWidget* parent) : QAbstractButton(parent), grid_(grid), id_(id) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The mouse handlers bypass the base class and so do not emit clicked; this connection serves
  // clicks made by code, such as click().
  QObject::connect(this, &QAbstractButton::clicked, [this] { grid_->Choose(this); });
}

// Returns the character after the first single ampersand, or a null QChar. A doubled ampersand is
// literal text and is skipped as a pair: in "R&&D &Plan" the pair at 1 and 2 is stepped over and
// the ampersand at 5 yields P. Stopping one short of the end keeps a trailing ampersand from
// reading past the text.
QChar MenuCell::Mnemonic() const {
  QString label = text();
  for (qsizetype index = 0; index + 1 < label.size(); ++index) {
    if (label[index] != u'&') continue;
    if (label[index + 1] != u'&') return label[index + 1];
    ++index;
  }
  return {};
}

QStyleOptionMenuItem MenuCell::Option() const {
  QStyleOptionMenuItem option;
  option.initFrom(this);
  // Drops the hover and focus flags that initFrom sets. The highlight then depends on current_
  // alone, so moving with the keys does not leave a second highlight under a resting mouse.
  option.state = QStyle::State_None;
  if (isEnabled()) option.state |= QStyle::State_Enabled;
  if (current_ && isEnabled()) option.state |= QStyle::State_Selected;
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.checkType = isChecked() ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
  option.checked = isChecked();
  // Claimed even if nothing is checked, so the style leaves room for a check mark in every cell
  // and the labels start at the same place.
  option.menuHasCheckableItems = true;
  option.text = text();
  option.reservedShortcutWidth = grid_->ShortcutWidth();
  option.maxIconWidth = 0;
  option.font = font();
  option.menuRect = grid_->rect();
  return option;
}

// Measures the label without its shortcut and ampersands, then adds the shared shortcut width.
// "&Close\tAlt+F4" is measured as "Close" plus the widest shortcut in the grid, which may belong
// to another cell.
QSize MenuCell::sizeHint() const {
  QStyleOptionMenuItem option = Option();
  QString label = text();
  if (qsizetype tab = label.indexOf(u'\t'); tab >= 0) label = label.left(tab);
  label.remove(u'&');
  QFontMetrics metrics = fontMetrics();
  QSize contents(metrics.horizontalAdvance(label) + grid_->ShortcutWidth(), metrics.height());
  return style()->sizeFromContents(QStyle::CT_MenuItem, &option, contents, this);
}

void MenuCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionMenuItem option = Option();
  style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
}

void MenuCell::enterEvent(QEnterEvent*) { grid_->SetCurrent(this); }

void MenuCell::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // The press has made this cell the mouse grabber, so the release arrives here even when the
  // pointer has left; releasing outside the cell chooses nothing.
  if (rect().contains(event->position().toPoint())) grid_->Choose(this);
}

// The QWidgetAction belongs to the menu and owns the grid as its default widget. Clearing the menu
// deletes the action and the grid with it, and state.grid falls back to null by itself.
void FillColumns(QMenu* qmenu, HWND menuHandle, MenuState& state) {
  auto* action = new QWidgetAction(qmenu);
  auto* grid = new ColumnGrid(qmenu, menuHandle, state.root);
  action->setDefaultWidget(grid);
  qmenu->addAction(action);
  state.grid = grid;
}

// Empties the popup and builds it anew from the records, on each opening. Nothing in a Qt submenu
// therefore needs updating when a record changes while it is closed.
void FillQtMenu(QMenu* qmenu, HWND menuHandle) {
  // clear() removes the actions of nested popups but not the QMenu objects behind them, which are
  // children of this menu and would pile up with every opening.
  for (QAction* action : qmenu->actions()) {
    if (QMenu* sub = action->menu()) sub->deleteLater();
  }
  qmenu->clear();
  WindowPtr menu = FindWindow(menuHandle);
  MenuState* state = StateOf(menu);
  if (!state) return;
  if (NeedsColumns(*state)) {
    FillColumns(qmenu, menuHandle, *state);
    return;
  }
  for (const MenuItemRecord& item : state->items) AddItem(qmenu, item, state->root, false);
}

// QMenuBar right-aligns the items after a separator when its style asks for
// menu-bar separators; that is how the items marked MIS_HELP reach the right end.
class HelpAtRightStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Does nothing for a menu without a QMenuBar, so it can be called for system and pop-up menus too.
// Ordinary items go in first and MIS_HELP items in a second pass behind a separator, whatever
// their place in the records; item positions reported to callers still follow the records.
void RebuildBar(const WindowPtr& bar) {
  auto* menuBar = qobject_cast<QMenuBar*>(bar->widget.data());
  MenuState* state = StateOf(bar);
  if (!menuBar || !state) return;
  for (auto& popup : state->popups)
    if (popup) popup->deleteLater();
  state->popups.clear();
  menuBar->clear();
  bool anyHelp = false;
  for (const MenuItemRecord& item : state->items) {
    if (item.style & MIS_HELP) {
      anyHelp = true;
      continue;
    }
    // Separators in the records are left out of the bar, since under HelpAtRightStyle one would
    // push the ordinary items after it to the right.
    if (!(item.style & MIS_SEPARATOR)) AddItem(menuBar, item, bar->handle, true);
  }
  if (!anyHelp) return;
  // Installed once per bar, on the first rebuild that finds a help item. QWidget::setStyle does
  // not take ownership, so the bar is made the style's parent.
  if (!dynamic_cast<HelpAtRightStyle*>(menuBar->style())) {
    auto* style = new HelpAtRightStyle;
    style->setParent(menuBar);
    menuBar->setStyle(style);
  }
  menuBar->addSeparator();
  for (const MenuItemRecord& item : state->items)
    if (item.style & MIS_HELP) AddItem(menuBar, item, bar->handle, true);
}

// Call after changing a menu's records. The bar is always on screen and is rebuilt at once; a
// submenu waits for its next opening, except that a column grid still in existence is refreshed in
// place.
void Changed(const WindowPtr& menu) {
  WindowPtr root = FindWindow(RootOf(menu));
  if (root && root == menu) RebuildBar(root);
  if (MenuState* state = StateOf(menu); state && state->grid) state->grid->Refresh();
}

void DestroySubmenu(HWND submenu) {
  if (FindWindow(submenu)) WinDestroyWindow(submenu);
}

// The submenu is an object window, owned by its parent menu but not its child. Its state starts
// out naming itself as root, so the real root is written in; otherwise its choices and selection
// would be handled as if it were a separate menu.
HWND CreateSubmenu(const WindowPtr& owner, USHORT id, HWND root) {
  HWND submenu = CreateWindowRecord(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner->handle, HWND_BOTTOM, id,
                                    nullptr, nullptr);
  if (WindowPtr record = FindWindow(submenu))
    if (MenuState* state = StateOf(record)) state->root = root;
  return submenu;
}

// Appends to the records already there and does not touch any widget, so the caller rebuilds the
// bar afterwards. A submenu is created and filled before the item that refers to it is added.
void FillItems(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count, HWND root, int depth) {
  MenuState* state = StateOf(menu);
  if (!state || !items || depth > 16) return;
  for (ULONG index = 0; index < count; ++index) {
    const KVRMENUITEM& source = items[index];
    MenuItemRecord item;
    item.id = source.id;
    // A style of zero in the resource means a plain text item.
    item.style = source.afStyle ? source.afStyle : MIS_TEXT;
    item.attribute = source.afAttribute;
    item.text = CopyText(source.pszText);
    if (source.pSubmenu && source.cSubmenu) {
      item.style |= MIS_SUBMENU;
      item.submenu = CreateSubmenu(menu, source.id, root);
      if (WindowPtr submenu = FindWindow(item.submenu))
        FillItems(submenu, source.pSubmenu, source.cSubmenu, root, depth + 1);
    }
    state->items.push_back(item);
  }
}

}  // namespace

// Only a FID_MENU window under a frame becomes a visible bar. Other menus still get a hidden
// widget, so their window record has one attached like the bar's.
void CreateMenuWidget(const WindowPtr& window) {
  MenuState* state = StateOf(window);
  WindowPtr parent = FindWindow(window->parent);
  QWidget* parentWidget = ParentWidgetFor(parent);
  if (window->id == FID_MENU && parent && parent->Kind() == Builtin::Frame) {
    auto* bar = new QMenuBar(parentWidget);
    // Keeps the bar inside the frame on platforms that would move it to a global menu bar, where
    // Qt styles have no effect on it.
    bar->setNativeMenuBar(false);
    AttachWidget(window, bar);
  } else {
    // A menu that PM would draw as a system menu or a pop-up: no widget of its own.
    auto* placeholder = new QWidget(parentWidget);
    placeholder->hide();
    AttachWidget(window, placeholder);
  }
  state->root = window->handle;
}

void FillMenuFromResource(const WindowPtr& menu, const KVRMENUITEM* items, ULONG count) {
  FillItems(menu, items, count, menu->handle, 0);
  RebuildBar(menu);
}

// Builds two levels: a single SC_SYSMENU item whose submenu holds the commands. Finding SC_CLOSE
// from the menu itself thus needs a search that includes submenus.
void FillSystemMenu(const WindowPtr& menu, bool dialog) {
  static const KVRMENUITEM kItems[] = {
      {SC_RESTORE, "~Restore", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_MOVE, "~Move", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_SIZE, "~Size", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_MINIMIZE, "Mi~nimize", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_MAXIMIZE, "Ma~ximize", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_CLOSE, "~Close\tAlt+F4", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
      {SC_TASKMANAGER, "Window ~list\tCtrl+Esc", MIS_TEXT | MIS_SYSCOMMAND, 0, nullptr, 0},
  };
  static const KVRMENUITEM kRoot[] = {{SC_SYSMENU, "", MIS_SYSCOMMAND, 0, kItems, KVR_COUNT(kItems)}};
  FillItems(menu, kRoot, 1, menu->handle, 0);
  (void)dialog;
}

MRESULT EXPENTRY MenuProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr menu = FindWindow(hwnd);
  MenuState* state = StateOf(menu);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // Many messages pack the item id in the low word of mp1 and the include-submenus flag in the
  // high word. These two values mean nothing for MM_INSERTITEM, whose mp1 is a pointer, and the
  // flag is not used where the high word is a buffer length.
  USHORT id = ParamLow(mp1);
  bool withSubmenus = ParamHigh(mp1) != 0;
  Found found;
  // Valid after a successful FindItem, and until the items change; it looks the record up afresh
  // at each call.
  auto item = [&]() -> MenuItemRecord& { return found.menu->As<MenuState>()->items[found.index]; };
  switch (msg) {
    case MM_SETITEMATTR: {
      if (!FindItem(menu, id, withSubmenus, found)) return ResultLong(FALSE);
      USHORT mask = ParamLow(mp2);
      USHORT data = ParamHigh(mp2);
      // Only bits in the mask change. With attribute 0101, mask 0100 and data 0000 the result is
      // 0001; data bits outside the mask are ignored.
      item().attribute = static_cast<USHORT>((item().attribute & ~mask) | (data & mask));
      Changed(found.menu);
      return ResultLong(TRUE);
    }
    case MM_QUERYITEMATTR:
      if (!FindItem(menu, id, withSubmenus, found)) return nullptr;
      return ResultLong(item().attribute & ParamLow(mp2));
    case MM_QUERYITEMCOUNT: return ResultLong(static_cast<ULONG>(state->items.size()));
    case MM_ITEMIDFROMPOSITION: {
      auto position = static_cast<SHORT>(ParamLow(mp1));
      if (position < 0 || static_cast<std::size_t>(position) >= state->items.size()) return MRFROMSHORT(MIT_ERROR);
      return MRFROMSHORT(state->items[static_cast<std::size_t>(position)].id);
    }
    case MM_ITEMPOSITIONFROMID:
      if (!FindItem(menu, id, withSubmenus, found)) return MRFROMSHORT(MIT_NONE);
      return MRFROMSHORT(static_cast<SHORT>(found.index));
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
      // An unknown id leaves this menu as it is and returns its count. Otherwise the count is that
      // of the menu which held the item, possibly a submenu.
      if (!FindItem(menu, id, withSubmenus, found)) return ResultLong(static_cast<ULONG>(state->items.size()));
      MenuState* owner = found.menu->As<MenuState>();
      HWND submenu = owner->items[found.index].submenu;
      owner->items.erase(owner->items.begin() + static_cast<long>(found.index));
      // MM_REMOVEITEM leaves the submenu window alive so it can be inserted elsewhere;
      // MM_DELETEITEM destroys it, after the record pointing to it is gone.
      if (msg == MM_DELETEITEM) DestroySubmenu(submenu);
      Changed(found.menu);
      return ResultLong(static_cast<ULONG>(owner->items.size()));
    }
    case MM_QUERYITEM: {
      auto* out = static_cast<PMENUITEM>(mp2);
      if (!out || !FindItem(menu, id, withSubmenus, found)) return ResultLong(FALSE);
      out->iPosition = static_cast<SHORT>(found.index);
      out->afStyle = item().style;
      out->afAttribute = item().attribute;
      out->id = item().id;
      out->hwndSubMenu = item().submenu;
      out->hItem = item().handle;
      return ResultLong(TRUE);
    }
    case MM_SETITEM: {
      auto* in = static_cast<PMENUITEM>(mp2);
      if (!in || !FindItem(menu, in->id, withSubmenus, found)) return ResultLong(FALSE);
      item().style = in->afStyle;
      item().attribute = in->afAttribute;
      item().submenu = in->hwndSubMenu;
      item().handle = in->hItem;
      Changed(found.menu);
      return ResultLong(TRUE);
    }
    case MM_INSERTITEM: {
      auto* in = static_cast<PMENUITEM>(mp1);
      if (!in) return MRFROMSHORT(MIT_ERROR);
      MenuItemRecord record;
      record.id = in->id;
      record.style = in->afStyle;
      record.attribute = in->afAttribute;
      record.submenu = in->hwndSubMenu;
      record.handle = in->hItem;
      record.text = CopyText(static_cast<PCSZ>(mp2));
      // A negative or too large position appends. In a menu of five, position 2 goes before the
      // old third item, while -1 and 9 both give index 5.
      std::size_t position = state->items.size();
      if (in->iPosition >= 0 && static_cast<std::size_t>(in->iPosition) < position)
        position = static_cast<std::size_t>(in->iPosition);
      state->items.insert(state->items.begin() + static_cast<long>(position), record);
      // The inserted submenu takes over this menu's root, so its choices go to the owner of the
      // bar it now hangs from.
      if (WindowPtr submenu = FindWindow(record.submenu))
        if (MenuState* sub = StateOf(submenu)) sub->root = state->root;
      Changed(menu);
      return MRFROMSHORT(static_cast<SHORT>(position));
    }
    case MM_QUERYITEMTEXT:
      // The high word of mp1 is the buffer size here, so submenus are always searched. A missing
      // item leaves an empty string in the buffer if it has room for one character.
      if (!FindItem(menu, id, true, found)) {
        if (mp2 && ParamHigh(mp1)) static_cast<PCH>(mp2)[0] = '\0';
        return nullptr;
      }
      return ResultLong(static_cast<ULONG>(CopyOut(item().text, ParamHigh(mp1), static_cast<PCH>(mp2))));
    case MM_QUERYITEMTEXTLENGTH:
      if (!FindItem(menu, id, true, found)) return nullptr;
      return ResultLong(static_cast<ULONG>(item().text.size()));
    case MM_SETITEMTEXT:
      if (!FindItem(menu, id, true, found)) return ResultLong(FALSE);
      item().text = CopyText(static_cast<PCSZ>(mp2));
      Changed(found.menu);
      return ResultLong(TRUE);
    case MM_SETITEMHANDLE:
      if (!FindItem(menu, id, true, found)) return ResultLong(FALSE);
      // No call to Changed: the handle is stored for the caller and nothing displayed depends on
      // it.
      item().handle = ParamLong(mp2);
      return ResultLong(TRUE);
    case MM_ISITEMVALID:
      if (!FindItem(menu, id, withSubmenus, found)) return ResultLong(FALSE);
      return ResultLong((item().attribute & MIA_DISABLED) == 0);
    case MM_QUERYSELITEMID: {
      WindowPtr root = FindWindow(state->root);
      MenuState* rootState = StateOf(root);
      return MRFROMSHORT(rootState ? rootState->selected : MIT_NONE);
    }
    case MM_ENDMENUMODE: {
      CloseOpenMenus();
      if (WindowPtr root = FindWindow(state->root))
        if (MenuState* rootState = StateOf(root)) rootState->selected = MIT_NONE;
      return ResultLong(TRUE);
    }
    case MM_STARTMENUMODE:
    case MM_SELECTITEM: return ResultLong(TRUE);
    case MM_QUERYITEMRECT: return ResultLong(FALSE);
    case WM_DESTROY:
      // Submenus made by CreateSubmenu are children of HWND_OBJECT, not of this menu, so they must
      // be destroyed explicitly.
      for (const MenuItemRecord& record : state->items) DestroySubmenu(record.submenu);
      state->items.clear();
      return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm

using namespace os2::pm;

// Loads a menu for a frame as its FID_MENU bar; for any other window it makes an object window
// with idMenu as its id. Resources are looked up just for a null module handle, and any other
// module ends in PMERR_RESOURCE_NOT_FOUND.
HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  const KVRMENU* resource = hmod == NULLHANDLE ? FindMenuResource(idMenu) : nullptr;
  if (!resource) {
    SetError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  WindowPtr frame = ResolveParent(hwndFrame);
  if (!frame) {
    SetError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  HWND menu = NULLHANDLE;
  // Widgets have to be made on the thread of the window they belong to. menu is captured by
  // reference and returned below, so this relies on the call finishing before it returns.
  RunOnWindowThread(frame, [&] {
    bool isFrame = frame->Kind() == Builtin::Frame;
    menu = CreateWindowRecord(isFrame ? frame->handle : HWND_OBJECT, WC_MENU, nullptr, isFrame ? WS_VISIBLE : 0, 0,
                              0, 0, 0, frame->handle, HWND_BOTTOM, isFrame ? FID_MENU : idMenu, nullptr, nullptr);
    if (WindowPtr record = FindWindow(menu)) FillMenuFromResource(record, resource->pItems, resource->cItems);
    if (isFrame) FormatFrame(frame);
  });
  return menu;
}
