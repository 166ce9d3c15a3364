// WC_BUTTON: push buttons (WM_COMMAND to the owner), check boxes and radio
// buttons (WM_CONTROL BN_CLICKED), with BM_* messages.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "os2/pm/controls.h"
#include "os2/pm/painting.h"
#include "os2/pm/window_table.h"

namespace os2::pm {

bool InDialog(const WindowPtr& window);

namespace {

// The PM side of the button: check is 0 unchecked, 1 checked, 2 indeterminate. These values are
// authoritative, and the Qt widget is brought into line with them.
struct ButtonState : Extension {
  USHORT check = 0;
  bool isDefault = false;
};

// The primary style is a number within the mask, not a set of bits, so it must be compared as a
// whole.
ULONG PrimaryStyle(const WindowPtr& window) { return window->style & BS_PRIMARYSTYLES; }

bool IsRadio(const WindowPtr& window) {
  ULONG kind = PrimaryStyle(window);
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Copies the stored check to the widget. Setting it this way does not emit clicked(), so it does
// not lead back into Clicked.
void ShowCheck(const WindowPtr& window) {
  auto* state = window->As<ButtonState>();
  auto* button = qobject_cast<QAbstractButton*>(window->widget.data());
  if (!state || !button) return;
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    box->setCheckState(state->check == 2 ? Qt::PartiallyChecked : state->check ? Qt::Checked : Qt::Unchecked);
  } else if (button->isCheckable()) {
    button->setChecked(state->check != 0);
  }
}

// The radio buttons of the group the button is in (WS_GROUP starts a group).
std::vector<WindowPtr> RadioGroup(const WindowPtr& window) {
  // Collects siblings in child order and starts afresh at each WS_GROUP. With A (group), B, C
  // (group), D, asking for B stops at C with A and B; asking for D drops those two at C and
  // returns the radio buttons among C and D.
  std::vector<WindowPtr> group;
  WindowPtr parent = FindWindow(window->parent);
  if (!parent) return group;
  std::vector<WindowPtr> current;
  bool found = false;
  for (HWND child : parent->children) {
    WindowPtr record = FindWindow(child);
    if (!record) continue;
    if ((record->style & WS_GROUP) && !current.empty()) {
      if (found) break;
      current.clear();
    }
    current.push_back(record);
    if (record == window) found = true;
  }
  for (const WindowPtr& record : current)
    if (record->Kind() == Builtin::Button && IsRadio(record)) group.push_back(record);
  return group;
}

// Push buttons post a command message, with BS_HELP taking precedence over BS_SYSCOMMAND; the
// other kinds send BN_CLICKED.
void NotifyOwner(const WindowPtr& window) {
  ULONG kind = PrimaryStyle(window);
  if (kind == BS_PUSHBUTTON || kind == BS_USERBUTTON) {
    ULONG msg = (window->style & BS_HELP) ? WM_HELP : (window->style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    WinPostMsg(NotificationTarget(window), msg, MPFROMSHORT(window->id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    return;
  }
  SendControlNotification(window, BN_CLICKED);
}

// The common path of user clicks and BM_CLICK: update the stored check, show it, then notify, so
// the owner finds the new state when it asks.
void Clicked(HWND hwnd) {
  WindowPtr window = FindWindow(hwnd);
  if (!window) return;
  auto* state = window->As<ButtonState>();
  if (!state) return;
  switch (PrimaryStyle(window)) {
    case BS_AUTOCHECKBOX: state->check = state->check ? 0 : 1; break;
    // Cycles 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: state->check = static_cast<USHORT>((state->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      for (const WindowPtr& other : RadioGroup(window)) {
        if (auto* otherState = other->As<ButtonState>()) {
          otherState->check = other == window ? 1 : 0;
          ShowCheck(other);
        }
      }
      break;
    // The styles without AUTO leave the check to the program. Qt has already toggled its widget on
    // a user click, and the ShowCheck below puts the stored value back.
    default: break;
  }
  ShowCheck(window);
  NotifyOwner(window);
}

}  // namespace

void CreateButtonWidget(const WindowPtr& window) {
  window->extension = std::make_unique<ButtonState>();
  auto* state = window->As<ButtonState>();
  QWidget* parent = ParentWidgetFor(FindWindow(window->parent));
  QAbstractButton* button = nullptr;
  switch (PrimaryStyle(window)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* box = new QCheckBox(parent);
      box->setTristate(PrimaryStyle(window) == BS_3STATE || PrimaryStyle(window) == BS_AUTO3STATE);
      button = box;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* radio = new QRadioButton(parent);
      // Qt would make all radio buttons under one parent exclusive; here WS_GROUP sets the limits,
      // and Clicked clears the others.
      radio->setAutoExclusive(false);
      button = radio;
      break;
    }
    default: {
      auto* push = new QPushButton(parent);
      // Otherwise Qt could make a focused button in a dialog the default by itself; the default is
      // to follow BS_DEFAULT and BM_SETDEFAULT.
      push->setAutoDefault(false);
      if (window->style & BS_NOBORDER) {
        // Without its border, but with its face: a flat Qt button would let
        // its parent show through behind the text.
        push->setFlat(true);
        push->setAutoFillBackground(true);
      }
      if (window->style & BS_DEFAULT) {
        push->setDefault(true);
        state->isDefault = true;
      }
      button = push;
      break;
    }
  }
  // With BS_NOPOINTERFOCUS a mouse click leaves the focus where it is, but Tab still reaches the
  // button.
  button->setFocusPolicy((window->style & BS_NOPOINTERFOCUS) ? Qt::TabFocus : Qt::StrongFocus);
  AttachWidget(window, button);
  ControlTextChanged(window);
  HWND hwnd = window->handle;
  // The handle is captured instead of the window record: a click whose handle no longer resolves
  // simply does nothing in Clicked.
  QObject::connect(button, &QAbstractButton::clicked, [hwnd] { Clicked(hwnd); });
}

bool IsPushButton(const WindowPtr& window) {
  return window->Kind() == Builtin::Button &&
         (PrimaryStyle(window) == BS_PUSHBUTTON || PrimaryStyle(window) == BS_USERBUTTON);
}

bool IsDefaultPushButton(const WindowPtr& window) {
  auto* state = window->As<ButtonState>();
  return IsPushButton(window) && state && state->isDefault;
}

// A disabled button ignores this, as Qt ignores the mouse on a disabled widget.
void ClickButton(const WindowPtr& window) {
  if (window->Kind() != Builtin::Button || (window->style & WS_DISABLED)) return;
  Clicked(window->handle);
}

MRESULT EXPENTRY ButtonProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindow(hwnd);
  auto* state = window ? window->As<ButtonState>() : nullptr;
  // Until CreateButtonWidget has attached the state, messages get the default handling.
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case BM_CLICK: ClickButton(window); return nullptr;
    case BM_SETCHECK: {
      USHORT previous = state->check;
      // Larger values are cut to 2, so 5 is stored as 2. The owner is not notified, and the answer
      // is the previous check.
      state->check = static_cast<USHORT>(std::min<ULONG>(ParamLow(mp1), 2));
      ShowCheck(window);
      return ResultLong(previous);
    }
    case BM_QUERYCHECK: return ResultLong(state->check);
    // The position counts radio buttons only, from 0: with the second of three checked the answer
    // is 1, and with none it is -1.
    case BM_QUERYCHECKINDEX: {
      auto group = RadioGroup(window);
      for (std::size_t index = 0; index < group.size(); ++index)
        if (auto* member = group[index]->As<ButtonState>(); member && member->check)
          return ResultLong(static_cast<ULONG>(index));
      return MRFROMSHORT(-1);
    }
    case BM_SETHILITE:
      // Changes the pressed look alone; no click results.
      if (auto* button = qobject_cast<QAbstractButton*>(window->widget.data())) button->setDown(ParamLow(mp1) != 0);
      return ResultLong(TRUE);
    case BM_QUERYHILITE: {
      auto* button = qobject_cast<QAbstractButton*>(window->widget.data());
      return ResultLong(button && button->isDown());
    }
    case BM_SETDEFAULT:
      state->isDefault = ParamLow(mp1) != 0;
      if (auto* push = qobject_cast<QPushButton*>(window->widget.data())) push->setDefault(state->isDefault);
      return ResultLong(TRUE);
    case WM_CHAR: {
      // Only a plain space is claimed for the button; with Ctrl or Alt held it is not.
      bool space = ParamHigh(mp2) == VK_SPACE && !(ParamLow(mp1) & (KC_CTRL | KC_ALT));
      return ControlCharResult(space, hwnd, msg, mp1, mp2);
    }
    // The Qt widget draws itself, so there is nothing left to paint here.
    case WM_PAINT: return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm
