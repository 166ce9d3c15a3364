// The Qt widgets of WC_MENU: a menu bar is a QMenuBar, its submenus are
// QMenus rebuilt from the item records before each opens. A submenu whose
// items start new columns (MIS_BREAK, MIS_BREAKSEPARATOR) is shown as one grid
// of item cells inside its QMenu; items marked MIS_HELP sit at the right end
// of the menu bar.
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>

#include "os2/pm/menu_model.h"
#include "os2/pm/menus.h"
#include "os2/pm/painting.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {
// Shows menu records as Qt menus and reports what the user does back to the model. RebuildMenuBar
// makes the bar and an empty QMenu per submenu; each is filled by FillQtMenu when it is about to
// show, after the owner has had WM_INITMENU. Filling adds one action per item through AddItem, or
// a single ColumnGrid of MenuCell widgets when the items break into columns. Choices from either
// path end in PostMenuChoice. When records change, MenuItemsChanged rebuilds a bar or refreshes an
// existing grid, while other submenus wait for their next opening.
class ColumnGrid;
}  // namespace

// Both members are QPointers because Qt may delete the widgets first; they then read as null
// instead of dangling.
struct MenuWidgets {
  std::vector<QPointer<QMenu>> popups;  // Qt menus made for the bar
  QPointer<ColumnGrid> grid;            // the columns shown for this menu, while they exist
};

// Defined here because the deletion needs the complete MenuWidgets type, which the header only
// declares.
void MenuWidgetsDeleter::operator()(MenuWidgets* widgets) const { delete widgets; }

namespace {

MenuWidgets& WidgetsOf(MenuState& state) {
  if (!state.widgets) state.widgets.reset(new MenuWidgets);
  return *state.widgets;
}

// Declared ahead because the two call each other: AddItem's pop-ups are filled by FillQtMenu,
// which adds their items through AddItem.
void FillQtMenu(QMenu* qmenu, HWND menuHandle);

// A pop-up of the bar keeps its title's state while its frame is disabled
// for a modal dialog and enabled again: the bar, disabled with the frame,
// draws every title greyed meanwhile, and Qt would otherwise lay the bar out
// anew for each title turned off and on again.
class TitleStateKept : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::EnabledChange; }
};

QObject* TitleStateKeeper() {
  static QPointer<TitleStateKept> keeper;
  if (!keeper) keeper = new TitleStateKept(QApplication::instance());
  return keeper;
}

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
  bool disabled = (item.attribute & MIA_DISABLED) || (item.style & MIS_STATIC) || item.text.empty();
  if (WindowPtr submenu = FindWindow(item.submenu)) {
    auto* popup = new QMenu(text, target);
    HWND submenuHandle = submenu->handle;
    USHORT id = item.id;
    QObject::connect(popup, &QMenu::aboutToShow, [popup, submenuHandle, root, id] {
      MenuOpening(root, id, submenuHandle);
      FillQtMenu(popup, submenuHandle);
    });
    QObject::connect(popup, &QMenu::aboutToHide, [root, popup] {
      // The last pop-up open is the one hanging from the bar: nothing above it.
      auto* bar = qobject_cast<QMenuBar*>(popup->parentWidget());
      MenuClosed(root, bar != nullptr);
      // Qt gives the bar the focus again after it has hidden the menu (Escape
      // does so): once it is done with the key, menu mode ends unless Left or
      // Right has opened the next menu of the bar meanwhile.
      if (bar) QTimer::singleShot(0, bar, [root] { LeaveMenuMode(root); });
    });
    // The popup is disabled itself as well: a popup that follows its parent's
    // enabled state turns its menu action on again when the frame is enabled
    // after a modal dialog.
    popup->setEnabled(!disabled);
    QAction* action = popup->menuAction();
    action->setEnabled(!disabled);
    if (menuBar) {
      menuBar->addMenu(popup);
      popup->installEventFilter(TitleStateKeeper());
    }
    if (qmenu) qmenu->addMenu(popup);
    if (WindowPtr bar = FindWindow(root); bar && inBar)
      if (MenuState* state = MenuStateOf(bar)) WidgetsOf(*state).popups.push_back(popup);
    return;
  }
  QAction* action = new QAction(text, target);
  action->setEnabled(!disabled);
  if (item.attribute & MIA_CHECKED) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  MenuItemRecord copy = item;
  QObject::connect(action, &QAction::triggered, [root, copy] { PostMenuChoice(root, copy); });
  QObject::connect(action, &QAction::hovered, [root, copy] {
    SetSelectedItem(root, static_cast<SHORT>(copy.id));
  });
  target->addAction(action);
}

// Columns are drawn for a menu of plain items; a menu that also holds
// submenus keeps Qt's single column, its breaks shown as separators.
bool NeedsColumns(const MenuState& state) {
  bool anyBreak = false;
  for (std::size_t index = 0; index < state.items.size(); ++index) {
    if (state.items[index].submenu) return false;
    // A break on the first item starts no second column, so a menu whose only break is at index 0
    // stays an ordinary one.
    if (index > 0 && StartsColumn(state.items[index])) anyBreak = true;
  }
  return anyBreak;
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
  // The base class is not called, so Qt's own press and click handling does not start; the mouse
  // release makes the choice. Accepting the event keeps it from travelling on to the menu.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStyleOptionMenuItem Option() const;
  ColumnGrid* grid_;
  USHORT id_;
  bool current_ = false;
};

class ColumnGrid : public QWidget {
 public:
  ColumnGrid(QMenu* menu, HWND menuHandle, HWND root) : QWidget(menu), menuHandle_(menuHandle), root_(root) {
    setFocusPolicy(Qt::NoFocus);
    // Neither the grid nor its cells take the focus, so key presses arrive at the QMenu and are
    // caught there by the event filter.
    menu->installEventFilter(this);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    MenuState* state = MenuStateOf(FindWindow(menuHandle));
    if (!state) return;
    QVBoxLayout* column = nullptr;
    for (std::size_t index = 0; index < state->items.size(); ++index) {
      const MenuItemRecord& item = state->items[index];
      // A new column begins at the first item and at each later break. Items A, B, C with a break,
      // D give the columns A B and C D, with columnOf_ 0, 0, 1, 1.
      if (!column || (index > 0 && StartsColumn(item))) {
        if (column) {
          // The stretch takes up the spare height, keeping a short column's items at the top.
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
      // A separator becomes a line without a cell, so the arrow keys pass over it.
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
    // Inside the loop this was the index of the column being filled; one more makes it the number
    // of columns, 1 + 1 = 2 in the example above.
    ++columnCount_;
    Refresh();
  }

  HWND MenuHandle() const { return menuHandle_; }
  int ShortcutWidth() const { return shortcutWidth_; }

  // Brings the cells up to date with the item records.
  void Refresh() {
    shortcutWidth_ = 0;
    for (MenuCell* cell : cells_) {
      const MenuItemRecord* item = MenuItemOf(menuHandle_, cell->Id());
      QString text = item ? MnemonicToQt(item->text) : QString();
      cell->setText(text);
      // A cell whose item has since been removed finds no record and is left blank and disabled.
      cell->setEnabled(item && IsChoosable(*item));
      cell->setCheckable(true);
      cell->setChecked(item && (item->attribute & MIA_CHECKED));
      // The widest text behind a tab sets the room that the cells reserve for shortcuts, so these
      // line up across the grid.
      if (qsizetype tab = text.indexOf(u'\t'); tab >= 0)
        shortcutWidth_ = std::max(shortcutWidth_, fontMetrics().horizontalAdvance(text.mid(tab + 1)));
      cell->updateGeometry();
      cell->update();
    }
  }

  // Highlights at most one cell and tells the root which item it is; a null target clears both.
  void SetCurrent(MenuCell* target) {
    current_ = -1;
    for (std::size_t index = 0; index < cells_.size(); ++index) {
      cells_[index]->SetCurrent(cells_[index] == target);
      if (cells_[index] == target) current_ = static_cast<int>(index);
    }
    SetSelectedItem(root_, target ? static_cast<SHORT>(target->Id()) : MIT_NONE);
  }

  void Choose(MenuCell* cell) {
    const MenuItemRecord* item = cell ? MenuItemOf(menuHandle_, cell->Id()) : nullptr;
    if (!item || !IsChoosable(*item)) return;
    // Copied before the menus close, because closing runs other code and the pointer leads into
    // the live records. The menus close first, so the earlier focus is restored before the choice
    // is posted.
    MenuItemRecord chosen = *item;
    CloseOpenMenus();
    SetSelectedItem(root_, MIT_NONE);
    PostMenuChoice(root_, chosen);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true keeps the key from the QMenu. Keys that HandleKey leaves alone, such as
    // Escape, still get Qt's usual menu handling.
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

  bool HandleKey(QKeyEvent* event) {
    if (cells_.empty()) return false;
    int key = event->key();
    // With no cell chosen yet, Up and Down choose the first; Left and Right
    // move along the menu bar.
    if (current_ < 0 && (key == Qt::Key_Left || key == Qt::Key_Right)) return false;
    if (current_ < 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      MoveTo(0);
      return true;
    }
    int column = current_ >= 0 ? columnOf_[static_cast<std::size_t>(current_)] : 0;
    std::vector<int> here = Column(column);
    auto row = static_cast<int>(std::find(here.begin(), here.end(), current_) - here.begin());
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_Down: {
        int count = static_cast<int>(here.size());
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
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint()) return false;
    for (MenuCell* cell : cells_) {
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
  // Runs parallel to cells_: the column of the cell at the same index.
  std::vector<int> columnOf_;
  int columnCount_ = 0;
  // Index into cells_ of the highlighted cell, or -1 for none.
  int current_ = -1;
  int shortcutWidth_ = 0;
};

MenuCell::MenuCell(ColumnGrid* grid, USHORT id, QWidget* parent) : QAbstractButton(parent), grid_(grid), id_(id) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Mouse clicks do not come this way, as press and release are overridden; this serves a click
  // raised by other means, such as the button's shortcut.
  QObject::connect(this, &QAbstractButton::clicked, [this] { grid_->Choose(this); });
}

QChar MenuCell::Mnemonic() const {
  QString label = text();
  // A doubled ampersand is a literal one and is skipped as a pair: "Save && E&xit" gives x. An
  // ampersand at the very end marks nothing.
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
  // initFrom also sets states such as hover and focus; they are dropped so that only enabled and
  // current decide how the cell looks.
  option.state = QStyle::State_None;
  if (isEnabled()) option.state |= QStyle::State_Enabled;
  if (current_ && isEnabled()) option.state |= QStyle::State_Selected;
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.checkType = isChecked() ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
  option.checked = isChecked();
  // Set for checked and unchecked cells alike, so that the style leaves room for the mark and the
  // labels line up.
  option.menuHasCheckableItems = true;
  option.text = text();
  option.reservedShortcutWidth = grid_->ShortcutWidth();
  option.maxIconWidth = 0;
  option.font = font();
  option.menuRect = grid_->rect();
  return option;
}

QSize MenuCell::sizeHint() const {
  QStyleOptionMenuItem option = Option();
  QString label = text();
  // The cell's own shortcut is cut off and the grid's widest one added instead, so each cell
  // reserves the same shortcut width. The style then adds its margins.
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
  // A button held down and released outside the cell where it was pressed chooses nothing.
  if (rect().contains(event->position().toPoint())) grid_->Choose(this);
}

void FillColumns(QMenu* qmenu, HWND menuHandle, MenuState& state) {
  auto* action = new QWidgetAction(qmenu);
  auto* grid = new ColumnGrid(qmenu, menuHandle, state.root);
  // The action takes ownership of the grid, so clearing the menu deletes both; the QPointer in
  // MenuWidgets then turns null.
  action->setDefaultWidget(grid);
  qmenu->addAction(action);
  WidgetsOf(state).grid = grid;
}

void FillQtMenu(QMenu* qmenu, HWND menuHandle) {
  for (QAction* action : qmenu->actions()) {
    // clear() removes a submenu's action but not the QMenu behind it, which would otherwise pile
    // up with each opening. The deletion is deferred because this runs inside a menu signal.
    if (QMenu* sub = action->menu()) sub->deleteLater();
  }
  qmenu->clear();
  WindowPtr menu = FindWindow(menuHandle);
  MenuState* state = MenuStateOf(menu);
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

}  // namespace

void RebuildMenuBar(const WindowPtr& bar) {
  auto* menuBar = qobject_cast<QMenuBar*>(bar->widget.data());
  MenuState* state = MenuStateOf(bar);
  if (!menuBar || !state) return;
  MenuWidgets& widgets = WidgetsOf(*state);
  // Clearing the bar does not delete its pop-ups, so those of the last build are released here.
  for (auto& popup : widgets.popups)
    if (popup) popup->deleteLater();
  widgets.popups.clear();
  menuBar->clear();
  bool anyHelp = false;
  for (const MenuItemRecord& item : state->items) {
    if (item.style & MIS_HELP) {
      anyHelp = true;
      continue;
    }
    // The bar's own separators are left out, because HelpAtRightStyle would let one push the items
    // after it to the right.
    if (!(item.style & MIS_SEPARATOR)) AddItem(menuBar, item, bar->handle, true);
  }
  if (!anyHelp) return;
  // The bar is rebuilt at each change, so the style is installed only once. setStyle does not take
  // ownership; the parent set here ties the style's life to the bar.
  if (!dynamic_cast<HelpAtRightStyle*>(menuBar->style())) {
    auto* style = new HelpAtRightStyle;
    style->setParent(menuBar);
    menuBar->setStyle(style);
  }
  // This separator must come after the ordinary items and before the help items, since its place
  // decides what is moved to the right.
  menuBar->addSeparator();
  for (const MenuItemRecord& item : state->items)
    if (item.style & MIS_HELP) AddItem(menuBar, item, bar->handle, true);
}

void MenuItemsChanged(const WindowPtr& menu) {
  MenuState* state = MenuStateOf(menu);
  if (!state) return;
  // Only a root menu has a bar to rebuild; RebuildMenuBar returns at once for a root without a
  // QMenuBar, such as a system menu.
  if (state->root == menu->handle) RebuildMenuBar(menu);
  if (state->widgets && state->widgets->grid) state->widgets->grid->Refresh();
}

void CloseOpenMenus() {
  for (int guard = 0; guard < 16 && QApplication::activePopupWidget(); ++guard)
    QApplication::activePopupWidget()->close();
  if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) LeaveMenuMode(WindowOfWidget(bar));
}

void LeaveMenuMode(HWND root) {
  WindowPtr bar = FindWindow(root);
  auto* menuBar = bar ? qobject_cast<QMenuBar*>(bar->widget.data()) : nullptr;
  // The bar holds the focus of its window, active or not (the desktop may
  // not have given the window back its activation yet).
  if (!menuBar || QApplication::activePopupWidget() || menuBar->window()->focusWidget() != menuBar) return;
  // The frame hands the focus on to the window it saved.
  if (WindowPtr frame = FrameOf(bar); frame && frame != bar) WinSetFocus(HWND_DESKTOP, frame->handle);
  // Losing the focus ends the bar's keyboard mode; in a window that is not
  // active Qt tells the bar nothing, so it is told here.
  if (menuBar->activeAction() && !menuBar->hasFocus()) {
    QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(menuBar, &lost);
  }
}

void CreateMenuWidget(const WindowPtr& window) {
  MenuState* state = MenuStateOf(window);
  WindowPtr parent = FindWindow(window->parent);
  QWidget* parentWidget = ParentWidgetFor(parent);
  if (window->id == FID_MENU && parent && parent->Kind() == Builtin::Frame) {
    auto* bar = new QMenuBar(parentWidget);
    bar->setNativeMenuBar(false);
    GiveExtensionIconWhenShown(bar);
    AttachWidget(window, bar);
  } else {
    // A menu that PM would draw as a system menu or a pop-up: no widget of its own.
    auto* placeholder = new QWidget(parentWidget);
    placeholder->hide();
    AttachWidget(window, placeholder);
  }
  state->root = window->handle;
}

}  // namespace os2::pm
