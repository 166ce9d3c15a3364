// Dialogs from the program's templates: WinLoadDlg builds the frame and its
// controls (dialog units -> pixels from the font), WinProcessDlg runs the
// modal loop with the owner disabled, WinDismissDlg ends it. WinDefDlgProc:
// Enter presses the default push button, Escape is DID_CANCEL, Tab and the
// arrow keys move the focus, a mnemonic letter presses its button.
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QFont>

#include <cctype>
#include <cmath>

#include "os2/pm/controls.h"
#include "os2/pm/dialogs.h"
#include "os2/pm/frames.h"
#include "os2/pm/keys.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"
#include "os2/pm/work_area_fit.h"

namespace os2::pm {
namespace {

// Builds dialog frames from templates, runs them modally and moves the focus by keyboard.
// CreateDialogFromTemplate marks the next frame as a dialog, creates it hidden, adds its controls
// and sends WM_INITDLG before showing it. The FrameState of the frame then carries what the calls
// share: WinDismissDlg sets the dismissed flag and the result, and the loop in WinProcessDlg
// watches the one and returns the other. Keys come through WinDefDlgProc to HandleDialogKey, which
// steps through the controls in the order of the child list. Dismissing only hides a dialog, so it
// must still be destroyed afterwards, as WinDlgBox does.
thread_local bool nextFrameIsDialog = false;
// Meaningful only while the flag above is set. Both are kept per thread, so a frame created on
// another thread cannot pick up the mark.
thread_local ULONG nextDialogTemplate = 0;

// Lists the dialog's own controls, without the parts that belong to the frame. The order, topmost
// first, is the order for Tab, for groups and for mnemonics.
std::vector<WindowPtr> Controls(const WindowPtr& dialog) {
  std::vector<WindowPtr> controls;
  for (HWND child : dialog->children) {
    WindowPtr record = FindWindow(child);
    if (!record) continue;
    switch (record->id) {
      case FID_SYSMENU:
      case FID_TITLEBAR:
      case FID_MINMAX:
      case FID_MENU:
      case FID_VERTSCROLL:
      case FID_HORZSCROLL: continue;
      default: controls.push_back(record);
    }
  }
  return controls;
}

// Static texts never take the focus, which is why a mnemonic in a label passes on to a control
// after it.
bool CanFocus(const WindowPtr& control) {
  return (control->style & WS_VISIBLE) && !(control->style & WS_DISABLED) && control->Kind() != Builtin::Static;
}

// Finds the next tab stop in the given direction, wrapping at the ends. If from is null or not a
// stop itself, such as a radio button without WS_TABSTOP, the search starts at the first stop
// going forward or the last going back. Null means that the dialog has no usable stop.
WindowPtr StepTabStop(const WindowPtr& dialog, const WindowPtr& from, int step) {
  std::vector<WindowPtr> stops;
  for (const WindowPtr& control : Controls(dialog))
    if ((control->style & WS_TABSTOP) && CanFocus(control)) stops.push_back(control);
  if (stops.empty()) return nullptr;
  auto at = std::find(stops.begin(), stops.end(), from);
  if (at == stops.end()) return step > 0 ? stops.front() : stops.back();
  long index = (at - stops.begin()) + step;
  long count = static_cast<long>(stops.size());
  // The remainder of a negative number is negative in C++, hence the second one. With 3 stops, a
  // step back from index 0 gives -1, then 2.
  return stops[static_cast<std::size_t>(((index % count) + count) % count)];
}

// A group runs from a control with WS_GROUP up to the one before the next WS_GROUP. Steps wrap
// inside it and pass over controls that cannot take the focus. The result is null if from is not a
// control of the dialog or no other member of the group can take the focus.
WindowPtr StepInGroup(const WindowPtr& dialog, const WindowPtr& from, int step) {
  std::vector<WindowPtr> controls = Controls(dialog);
  auto at = std::find(controls.begin(), controls.end(), from);
  if (at == controls.end()) return nullptr;
  long index = at - controls.begin();
  long first = index, last = index;
  while (first > 0 && !(controls[static_cast<std::size_t>(first)]->style & WS_GROUP)) --first;
  while (last + 1 < static_cast<long>(controls.size()) &&
         !(controls[static_cast<std::size_t>(last + 1)]->style & WS_GROUP))
    ++last;
  long size = last - first + 1;
  // Starts at 1 and ends before size, so each other member is tried once and the starting control
  // is never returned.
  for (long offset = 1; offset < size; ++offset) {
    // For a group at indices 2 to 4, one step forward from 4 gives (2 + 1) % 3 = 0, that is index
    // 2 again.
    long candidate = first + (((index - first) + step * offset) % size + size) % size;
    if (CanFocus(controls[static_cast<std::size_t>(candidate)])) return controls[static_cast<std::size_t>(candidate)];
  }
  return nullptr;
}

// Only the first tilde decides, and case does not matter: "~Save" answers to both s and S. A tilde
// at the very end marks no letter.
bool HasMnemonic(const std::string& text, unsigned char letter) {
  for (std::size_t index = 0; index + 1 < text.size(); ++index)
    if (text[index] == '~')
      return std::tolower(static_cast<unsigned char>(text[index + 1])) == std::tolower(letter);
  return false;
}

// The dialog manager moves the focus: an entry field reached so shows its
// whole text selected, and what is typed replaces it.
void FocusControl(const WindowPtr& control) {
  WinSetFocus(HWND_DESKTOP, control->handle);
  // The focus is asked for again because a window told of the change may have moved it elsewhere.
  // The text is selected only if the field really has it.
  if (control->Kind() == Builtin::EntryField && WinQueryFocus(HWND_DESKTOP) == control->handle)
    WinSendMsg(control->handle, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
}

// Rounds to the nearest pixel, halves away from zero: 7 units at 1.5 make 11 pixels, and -7 make
// -11.
LONG Scale(LONG value, double factor) { return static_cast<LONG>(std::lround(value * factor)); }

// A dialog unit is a quarter of the average character width and an eighth of the character height.
// A font 6 wide and 16 high gives 1.5 and 2.0 pixels. The lower limit of 1 keeps both factors
// above zero, since WinMapDlgPoints divides by them.
DialogUnits UnitsOfFont(const QFont& font) {
  QFontMetrics metrics(font);
  DialogUnits units;
  units.perX = std::max(1, metrics.averageCharWidth()) / 4.0;
  units.perY = std::max(1, metrics.height()) / 8.0;
  return units;
}

// The dialog font at step k of the display scale: k / scale of its size.
QFont FontAtStep(int step, int scale) {
  QFont font = QApplication::font();
  // A QFont is sized either in points or in pixels, and the other value is then -1, so the one in
  // use is scaled. At step 1 of 2, a 10 point font becomes 5 points.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * step / scale);
  else if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, font.pixelSize() * step / scale));
  return font;
}

}  // namespace

// The mark is good for one frame. Creating that frame must follow on the same thread, and
// TakeDialogMark clears the mark when it copies it into the frame's state.
void MarkNextFrameAsDialog(ULONG templateId) {
  nextFrameIsDialog = true;
  nextDialogTemplate = templateId;
}

void TakeDialogMark(FrameState& state) {
  if (!nextFrameIsDialog) return;
  state.isDialog = true;
  state.templateId = nextDialogTemplate;
  nextFrameIsDialog = false;
}

DialogUnits CurrentDialogUnits() { return UnitsOfFont(QApplication::font()); }

// Looks upward from the window for the dialog it belongs to, so a control's handle works as well
// as the dialog's. A dialog that was shrunk to fit the screen has its own units in its state; the
// rest use those of the application font.
DialogUnits DialogUnitsOf(HWND hwnd) {
  WindowPtr window = FindWindow(hwnd);
  for (WindowPtr current = window; current; current = FindWindow(current->parent)) {
    if (const FrameState* state = current->As<FrameState>(); state && state->isDialog) {
      if (state->unitX > 0 && state->unitY > 0) return {state->unitX, state->unitY};
      break;
    }
    if (current->parent == HWND_DESKTOP) break;
  }
  return CurrentDialogUnits();
}

// Returns true if the dialog has used the key, and false to let it go on. Releases are ignored, so
// a key acts once, when it is pressed.
bool HandleDialogKey(const WindowPtr& dialog, const CharMessage& key) {
  if (key.flags & KC_KEYUP) return false;
  WindowPtr focus = FindWindow(WinQueryFocus(HWND_DESKTOP));
  // A focus outside this dialog counts as none: Tab then starts at the first stop and the arrow
  // keys are not used.
  if (focus && !WinIsChild(focus->handle, dialog->handle)) focus = nullptr;
  if (key.flags & KC_VIRTUALKEY) {
    switch (key.virtualKey) {
      case VK_ESC:
        // Posted as a command and not dismissed here, so the program's own procedure sees the
        // cancel and can act on it first.
        WinPostMsg(dialog->handle, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return true;
      case VK_ENTER:
      case VK_NEWLINE: {
        // A push button with the focus goes before the default one. Otherwise the first enabled
        // default button is clicked, and without one the key is not used.
        if (focus && IsPushButton(focus)) {
          ClickButton(focus);
          return true;
        }
        for (const WindowPtr& control : Controls(dialog)) {
          if (IsDefaultPushButton(control) && !(control->style & WS_DISABLED)) {
            ClickButton(control);
            return true;
          }
        }
        return false;
      }
      case VK_TAB:
      case VK_BACKTAB: {
        // Shift+Tab may arrive as VK_BACKTAB or as VK_TAB with the shift flag; both step back.
        int step = (key.virtualKey == VK_BACKTAB || (key.flags & KC_SHIFT)) ? -1 : 1;
        if (WindowPtr next = StepTabStop(dialog, focus, step)) FocusControl(next);
        return true;
      }
      case VK_UP:
      case VK_LEFT:
      case VK_DOWN:
      case VK_RIGHT: {
        if (!focus) return false;
        int step = (key.virtualKey == VK_UP || key.virtualKey == VK_LEFT) ? -1 : 1;
        if (WindowPtr next = StepInGroup(dialog, focus, step)) {
          FocusControl(next);
          // Arrow keys select an automatic radio button as they reach it. Other buttons only get
          // the focus, for a click could start their action.
          if (next->Kind() == Builtin::Button && (next->style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON)
            ClickButton(next);
        }
        return true;
      }
      default: break;
    }
  }
  // Control combinations, the space and control characters are not mnemonics.
  if ((key.flags & KC_CHAR) && !(key.flags & KC_CTRL) && key.character > ' ') {
    std::vector<WindowPtr> controls = Controls(dialog);
    for (std::size_t index = 0; index < controls.size(); ++index) {
      const WindowPtr& control = controls[index];
      if (!HasMnemonic(control->text, static_cast<unsigned char>(key.character))) continue;
      // A button that is hidden or disabled does not end the search, so a later control with the
      // same letter can still answer.
      if (control->Kind() == Builtin::Button && CanFocus(control)) {
        WinSetFocus(HWND_DESKTOP, control->handle);
        ClickButton(control);
        return true;
      }
      if (control->Kind() == Builtin::Static) {
        // A label passes its mnemonic to the first control after it that can take the focus, so a
        // label must stand before its field in the template.
        for (std::size_t next = index + 1; next < controls.size(); ++next) {
          if (CanFocus(controls[next])) {
            FocusControl(controls[next]);
            return true;
          }
        }
      }
    }
  }
  return false;
}

// Returns the finished dialog, or NULLHANDLE if the parent is invalid, the frame or a control
// cannot be created, or the program destroys the dialog while handling WM_INITDLG.
HWND CreateDialogFromTemplate(HWND hwndParent, HWND hwndOwner, PFNWP proc, const KVRDLGTEMPLATE& dlgTemplate,
                              PVOID createParams, bool templateInPixels) {
  // A template already in pixels gets a factor of 1, so the same scaling code leaves its numbers
  // alone.
  DialogUnits units = templateInPixels ? DialogUnits{1.0, 1.0} : CurrentDialogUnits();
  WindowPtr parent = ResolveParent(hwndParent == NULLHANDLE ? HWND_DESKTOP : hwndParent);
  if (!parent) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  LONG x = Scale(dlgTemplate.x, units.perX), y = Scale(dlgTemplate.y, units.perY);
  LONG cx = Scale(dlgTemplate.cx, units.perX), cy = Scale(dlgTemplate.cy, units.perY);
  // Without FS_SCREENALIGN a template's position is relative to its owner.
  POINTL base{0, 0};
  WindowPtr owner = FindWindow(hwndOwner);
  if (dlgTemplate.flStyle & FS_MOUSEALIGN) {
    QPoint cursor = QCursor::pos();
    // Qt gives the pointer from the top of the screen, PM needs it from the bottom.
    base = {cursor.x(), ScreenHeight() - cursor.y()};
  } else if (!(dlgTemplate.flStyle & FS_SCREENALIGN) && owner && owner->handle != HWND_DESKTOP) {
    base = WindowOriginOnScreen(owner);
  }
  POINTL parentOrigin = WindowOriginOnScreen(parent);
  // The base is in screen coordinates, the record's position in those of its parent. An offset of
  // 20 from an owner at 300, in a parent at 100, becomes 220.
  x += base.x - parentOrigin.x;
  y += base.y - parentOrigin.y;
  FRAMECDATA data{};
  data.cb = sizeof data;
  data.flCreateFlags = dlgTemplate.flCreateFlags;
  data.idResources = static_cast<USHORT>(dlgTemplate.id);
  MarkNextFrameAsDialog(dlgTemplate.id);
  // WS_VISIBLE is held back until the controls are in place and WM_INITDLG is answered, so that
  // the user does not see the dialog being built.
  HWND hwnd = CreateWindowRecord(parent->handle, WC_FRAME, dlgTemplate.pszTitle, dlgTemplate.flStyle & ~WS_VISIBLE,
                                 x, y, cx, cy, hwndOwner, HWND_TOP, dlgTemplate.id, &data, nullptr);
  // If creation failed before the mark was taken, the next ordinary frame would otherwise become a
  // dialog.
  nextFrameIsDialog = false;
  WindowPtr dialog = FindWindow(hwnd);
  if (!dialog) return NULLHANDLE;
  Margins margins = DecorationMargins(dialog);
  // Too large for the work area at the desktop's scale: the whole dialog, its
  // font and its units, at the largest smaller step of the scale that fits.
  const int scale = DisplayScaleStep();
  // At scale 1 there is no smaller step to choose, and a template in pixels keeps the size it
  // states.
  if (!templateInPixels && scale > 1 && parent->handle == HWND_DESKTOP && dialog->widget) {
    const RECTL area = WorkArea();
    const int step = FittingScaleStep({cx, cy}, {margins.left + margins.right, margins.top + margins.bottom},
                                      {area.xRight - area.xLeft, area.yTop - area.yBottom}, scale);
    if (step < scale) {
      const QFont font = FontAtStep(step, scale);
      dialog->widget->setFont(font);
      units = UnitsOfFont(font);
      // Kept in the state so that DialogUnitsOf, and with it WinMapDlgPoints, converts by the same
      // units that placed the controls.
      if (FrameState* state = dialog->As<FrameState>()) {
        state->unitX = units.perX;
        state->unitY = units.perY;
      }
      // Only the template's share is scaled again. The base and the parent's origin are screen
      // pixels and stay as they are.
      x = base.x - parentOrigin.x + Scale(dlgTemplate.x, units.perX);
      y = base.y - parentOrigin.y + Scale(dlgTemplate.y, units.perY);
      cx = Scale(dlgTemplate.cx, units.perX);
      cy = Scale(dlgTemplate.cy, units.perY);
    }
  }
  // The template gives the inside, the record holds the outside. An inside 200 wide at 100, with
  // borders of 5, becomes 210 wide at 95.
  SetWindowPosInternal(dialog, NULLHANDLE, x - margins.left, y - margins.bottom, cx + margins.left + margins.right,
                       cy + margins.top + margins.bottom, SWP_MOVE | SWP_SIZE);
  for (ULONG index = 0; dlgTemplate.pControls && index < dlgTemplate.cControls; ++index) {
    const KVRCONTROL& control = dlgTemplate.pControls[index];
    // Positions are moved in by the border because child records count from the frame's outer
    // corner. HWND_BOTTOM puts each control below the one before, which keeps the template's
    // order, and the dialog as owner receives the notifications.
    HWND created = CreateWindowRecord(hwnd, control.pszClass, control.pszText, control.flStyle,
                                      margins.left + Scale(control.x, units.perX),
                                      margins.bottom + Scale(control.y, units.perY), Scale(control.cx, units.perX),
                                      Scale(control.cy, units.perY), hwnd, HWND_BOTTOM, control.id, nullptr, nullptr);
    if (!created) {
      // The error is read before the cleanup, as destroying the window could replace it. If none
      // was recorded, a general one is reported.
      ERRORID error = WinGetLastError(0);
      WinDestroyWindow(hwnd);
      RecordError(ERRORIDERROR(error) ? ERRORIDERROR(error) : PMERR_PARAMETER_OUT_OF_RANGE);
      return NULLHANDLE;
    }
  }
  // PM's order: the first control of a template lies on top; group boxes
  // below all, and so do borderless push buttons: one that covers the
  // dialog (to close it on a click anywhere) is the face the texts are
  // drawn on, and they let the mouse through to it.
  std::vector<WindowPtr> controls = Controls(dialog);
  // Raising from last to first leaves the first control on top: of three, the third is raised,
  // then the second, then the first.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->widget) (*it)->widget->raise();
  for (const WindowPtr& control : controls)
    if (IsPushButton(control) && (control->style & BS_NOBORDER) && control->widget) control->widget->lower();
  // Each lower() goes beneath everything, so group boxes, lowered last, also end up under the
  // borderless buttons.
  for (const WindowPtr& control : controls)
    if (qobject_cast<QGroupBox*>(control->widget.data())) control->widget->lower();
  // Put in only now, so that the program's procedure finds its controls already there when
  // WM_INITDLG arrives.
  dialog->procedure = proc ? proc : WinDefDlgProc;
  // Without any tab stop, the first control that can take the focus is used.
  WindowPtr first = StepTabStop(dialog, nullptr, 1);
  if (!first)
    for (const WindowPtr& control : controls)
      if (CanFocus(control)) {
        first = control;
        break;
      }
  // A nonzero answer means that the program has set the focus itself, and it is then left alone.
  MRESULT keepFocus =
      CallProcedure(dialog, WM_INITDLG, ParamFromLong(first ? first->handle : NULLHANDLE), createParams);
  if (dialog->destroyed) return NULLHANDLE;
  FrameState* state = dialog->As<FrameState>();
  if (!keepFocus && first) FocusControl(first);
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  // Remembers the control that has the focus, or else the first candidate, for WinProcessDlg to
  // give the focus back once the dialog is active.
  if (state && focus && WinIsChild(focus, hwnd)) state->focusSave = focus;
  else if (state && first) state->focusSave = first->handle;
  if (dlgTemplate.flStyle & WS_VISIBLE) WinShowWindow(hwnd, TRUE);
  return hwnd;
}

}  // namespace os2::pm

using namespace os2::pm;

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams) {
  // Templates are looked up only for a null module handle; any other handle ends in
  // PMERR_RESOURCE_NOT_FOUND.
  const KVRDLGTEMPLATE* dlgTemplate = hmod == NULLHANDLE ? FindDialogTemplate(idDlg) : nullptr;
  if (!dlgTemplate) {
    RecordError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  WindowPtr parent = ResolveParent(hwndParent == NULLHANDLE ? HWND_DESKTOP : hwndParent);
  if (!parent) {
    RecordError(PMERR_INVALID_HWND);
    return NULLHANDLE;
  }
  HWND dialog = NULLHANDLE;
  RunOnMainThread([&] {
    dialog = CreateDialogFromTemplate(hwndParent, hwndOwner, pfnDlgProc, *dlgTemplate, pCreateParams, false);
  });
  return dialog;
}

// Runs until the dialog is dismissed or destroyed and returns the result. The dialog is not
// destroyed here. DID_ERROR comes back for a window that is not a frame.
ULONG APIENTRY WinProcessDlg(HWND hwndDlg) {
  WindowPtr dialog = FindWindowOrFail(hwndDlg);
  FrameState* state = dialog ? dialog->As<FrameState>() : nullptr;
  if (!state) {
    if (dialog) RecordError(PMERR_INVALID_HWND);
    return DID_ERROR;
  }
  ULONG result = DID_ERROR;
  RunOnWindowThread(dialog, [&] {
    // Cleared so that a dialog dismissed earlier can be run again.
    state->dismissed = false;
    state->modalLoop = true;
    WindowPtr ownerFrame = FrameOf(FindWindow(dialog->owner));
    bool disabledOwner = false;
    // An owner that is already disabled, for instance by an outer dialog, is not touched. It then
    // stays disabled when this loop ends and is left to whoever disabled it.
    if (ownerFrame && ownerFrame != dialog && !(ownerFrame->style & WS_DISABLED)) {
      WinEnableWindow(ownerFrame->handle, FALSE);
      disabledOwner = true;
    }
    WinShowWindow(hwndDlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, hwndDlg);
    if (WindowPtr saved = FindWindow(state->focusSave)) FocusControl(saved);
    // The handler may already dismiss the dialog. The loop tests ended() before it waits, so it is
    // then not entered at all.
    CallDialogHandler(hwndDlg, state->templateId);
    HAB hab = dialog->queue ? dialog->queue->hab : NULLHANDLE;
    QMSG message{};
    // The loop also ends when the dialog is dismissed by a procedure called
    // straight from an input event, with no message to follow.
    auto ended = [&] { return state->dismissed || dialog->destroyed; };
    while (!ended()) {
      if (!GetModalMessage(message, ended)) {
        if (!ended()) state->result = DID_CANCEL;  // this thread's queue is gone
        break;
      }
      if (message.msg == WM_QUIT) {
        // The quit is for the loop that called us; the dialog ends as cancelled.
        WinPostMsg(NULLHANDLE, WM_QUIT, message.mp1, message.mp2);
        // A dismissal that came before the quit keeps its result.
        if (!state->dismissed) state->result = DID_CANCEL;
        break;
      }
      WinDispatchMsg(hab, &message);
    }
    // The owner may have been destroyed while the loop ran, so its handle is looked up again
    // before use.
    if (disabledOwner && FindWindow(ownerFrame->handle)) {
      WinEnableWindow(ownerFrame->handle, TRUE);
      if (QWidget* widget = ownerFrame->widget.data(); widget && widget->isVisible())
        WinSetActiveWindow(HWND_DESKTOP, ownerFrame->handle);
    }
    state->modalLoop = false;
    result = state->result;
  });
  return result;
}

// Stores the result and hides the dialog; the modal loop then sees the flag and ends. The window
// and its controls still exist, so their contents can be read after WinProcessDlg returns.
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  WindowPtr dialog = FindWindowOrFail(hwndDlg);
  FrameState* state = dialog ? dialog->As<FrameState>() : nullptr;
  if (!state) {
    if (dialog) RecordError(PMERR_INVALID_HWND);
    return FALSE;
  }
  // On the dialog's thread, whose modal loop watches the flag.
  RunOnWindowThread(dialog, [&] {
    state->dismissed = true;
    state->result = usResult;
    WinShowWindow(hwndDlg, FALSE);
  });
  return TRUE;
}

// Loads, runs and destroys the dialog in one piece on the main thread. The result is taken before
// the window goes, and DID_ERROR is returned if loading failed.
ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams) {
  ULONG result = DID_ERROR;
  RunOnMainThread([&] {
    HWND dialog = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!dialog) return;
    result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
  });
  return result;
}

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr dialog = FindWindow(hwndDlg);
  if (!dialog) return nullptr;
  switch (msg) {
    case WM_INITDLG: return ResultLong(FALSE);
    // A command the program leaves to the default ends the dialog with the command's id as the
    // result. That is how a posted DID_CANCEL closes it.
    case WM_COMMAND: WinDismissDlg(hwndDlg, ParamLow(mp1)); return nullptr;
    case WM_CLOSE:
      // Turned into the same command that Escape posts, so the program has one place to handle
      // cancelling.
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_CHAR: return ResultLong(HandleDialogKey(dialog, CharMessageFromParams(mp1, mp2)));
    case WM_HELP: return nullptr;
    default: return FrameProcedure(hwndDlg, msg, mp1, mp2);
  }
}

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    RecordError(PMERR_INVALID_HWND);
    return nullptr;
  }
  return WinSendMsg(item, msg, mp1, mp2);
}

BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    RecordError(PMERR_INVALID_HWND);
    return FALSE;
  }
  return WinSetWindowText(item, pszText);
}

ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    RecordError(PMERR_INVALID_HWND);
    // The buffer is left as an empty string, so a caller that ignores the return value does not
    // read old contents.
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  return static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}

LONG APIENTRY WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    RecordError(PMERR_INVALID_HWND);
    return 0;
  }
  return WinQueryWindowTextLength(item);
}

// The same bits read two ways: 65535 is written as "-1" when signed and as "65535" when not.
BOOL APIENTRY WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned) {
  std::string text = fSigned ? std::to_string(static_cast<SHORT>(usValue)) : std::to_string(usValue);
  return WinSetDlgItemText(hwndDlg, idItem, text.c_str());
}

// Reads a whole number and accepts nothing else around it but spaces: " -12 " gives -12 when
// signed, while "12a" fails. Once the item and the pointer are found good, a failure leaves 0 in
// the result.
BOOL APIENTRY WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned) {
  char buffer[64];
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item || !pResult) {
    RecordError(PMERR_INVALID_HWND);
    return FALSE;
  }
  WinQueryWindowText(item, sizeof buffer, buffer);
  std::string text = buffer;
  std::size_t start = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  *pResult = 0;
  if (start == std::string::npos) return FALSE;
  text = text.substr(start, end - start + 1);
  bool negative = false;
  std::size_t index = 0;
  if (fSigned && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    index = 1;
  }
  // A sign with no digits after it is not a number.
  if (index >= text.size()) return FALSE;
  long value = 0;
  for (; index < text.size(); ++index) {
    if (!std::isdigit(static_cast<unsigned char>(text[index]))) return FALSE;
    value = value * 10 + (text[index] - '0');
    // Checked after each digit, so the value never exceeds 655359 and cannot overflow however long
    // the text is.
    if (value > 65535) return FALSE;
  }
  if (negative) value = -value;
  // "40000" is refused when signed. Unsigned it is accepted and stored in the SHORT as -25536,
  // which the caller has to read back as a USHORT.
  if (fSigned ? (value < -32768 || value > 32767) : value > 65535) return FALSE;
  *pResult = static_cast<SHORT>(value);
  return TRUE;
}

HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
  WindowPtr dialog = FindWindowOrFail(hwndDlg);
  if (!dialog) return NULLHANDLE;
  WindowPtr from = FindWindow(hwnd);
  WindowPtr found;
  switch (code) {
    case EDI_FIRSTTABITEM: found = StepTabStop(dialog, nullptr, 1); break;
    case EDI_LASTTABITEM: found = StepTabStop(dialog, nullptr, -1); break;
    // An unknown starting window counts as none, so the next stop is the first one and the
    // previous stop is the last.
    case EDI_NEXTTABITEM: found = StepTabStop(dialog, from, 1); break;
    case EDI_PREVTABITEM: found = StepTabStop(dialog, from, -1); break;
    // Without a starting window there is no group to step in, and the answer is NULLHANDLE.
    case EDI_NEXTGROUPITEM: found = from ? StepInGroup(dialog, from, 1) : nullptr; break;
    case EDI_PREVGROUPITEM: found = from ? StepInGroup(dialog, from, -1) : nullptr; break;
    case EDI_FIRSTGROUPITEM:
    case EDI_LASTGROUPITEM: found = from; break;
    default: RecordError(PMERR_PARAMETER_OUT_OF_RANGE); return NULLHANDLE;
  }
  return found ? found->handle : NULLHANDLE;
}

// Converts the points in place, to pixels if fCalcWindowCoords is set and to dialog units if not.
// With 1.5 pixels to a unit, 10 becomes 15 and 15 becomes 10 again. Pixel positions that fall
// between units are rounded, so going to units and back can shift them.
BOOL APIENTRY WinMapDlgPoints(HWND hwnd, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  if (!prgwptl) return FALSE;
  DialogUnits units = DialogUnitsOf(hwnd);
  for (ULONG index = 0; index < cwpt; ++index) {
    if (fCalcWindowCoords) {
      prgwptl[index].x = Scale(prgwptl[index].x, units.perX);
      prgwptl[index].y = Scale(prgwptl[index].y, units.perY);
    } else {
      prgwptl[index].x = Scale(prgwptl[index].x, 1.0 / units.perX);
      prgwptl[index].y = Scale(prgwptl[index].y, 1.0 / units.perY);
    }
  }
  return TRUE;
}
