// WinMessageBox: a modal dialog of template 0 built for the text, with the
// buttons "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", "Enter",
// "Help" (ids MBID_*). Its text is the first SS_TEXT control (id
// kMessageTextId), its title the caption. Escape answers MBID_CANCEL, or the
// only button's id when there is one button.
#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

#include "os2/pm/controls.h"
#include "os2/pm/dialogs.h"
#include "os2/pm/frames.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Lays out a modal dialog in memory from two strings and the style bits, runs it and returns the
// id of the button that closed it. WinMessageBox passes the work to the main thread, where
// ShowMessageBox measures the text, places icon, text and buttons, and gives the finished template
// to the dialog code. MessageBoxProcedure then turns button commands into the result that
// WinProcessDlg hands back. Positions count from the bottom left corner, so the buttons have the
// small y values and the text the large ones.
const ULONG kMessageTextId = 100;
const ULONG kMessageIconId = 101;

struct ButtonSpec {
  ULONG id;
  const char* text;
};

// The low four bits hold one number, not separate flags, so they are compared as a whole; MB_OK
// and unlisted values give the single OK button. The order here is the order on screen from left
// to right, and the default button is chosen by its place in it.
std::vector<ButtonSpec> ButtonsOf(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL: return {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}};
    case MB_RETRYCANCEL: return {{MBID_RETRY, "Retry"}, {MBID_CANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{MBID_ABORT, "Abort"}, {MBID_RETRY, "Retry"}, {MBID_IGNORE, "Ignore"}};
    case MB_YESNO: return {{MBID_YES, "Yes"}, {MBID_NO, "No"}};
    case MB_YESNOCANCEL: return {{MBID_YES, "Yes"}, {MBID_NO, "No"}, {MBID_CANCEL, "Cancel"}};
    case MB_CANCEL: return {{MBID_CANCEL, "Cancel"}};
    case MB_ENTER: return {{MBID_ENTER, "Enter"}};
    case MB_ENTERCANCEL: return {{MBID_ENTER, "Enter"}, {MBID_CANCEL, "Cancel"}};
    default: return {{MBID_OK, "OK"}};
  }
}

// Returns 0 for a style without an icon; the layout then keeps no room for one and adds no icon
// control.
LONG IconOf(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ICONQUESTION: return SPTR_ICONQUESTION;
    case MB_ICONEXCLAMATION: return SPTR_ICONWARNING;
    case MB_ICONASTERISK: return SPTR_ICONINFORMATION;
    case MB_ICONHAND: return SPTR_ICONERROR;
    default: return 0;
  }
}

MRESULT EXPENTRY MessageBoxProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    ULONG id = ParamLow(mp1);
    // Returning without WinDismissDlg keeps the box open after Help is pressed.
    if (id == MBID_HELP) return nullptr;
    // A cancel command can come without a Cancel button to match it, as from Escape. A box with
    // just OK then answers MBID_OK; a Yes/No box has two push buttons, so the id stays DID_CANCEL.
    if (id == DID_CANCEL && !WinWindowFromID(hwnd, MBID_CANCEL)) {
      std::vector<HWND> buttons;
      for (HWND child : FindWindow(hwnd)->children)
        if (WindowPtr record = FindWindow(child); record && IsPushButton(record)) buttons.push_back(child);
      if (buttons.size() == 1) id = WinQueryWindowUShort(buttons.front(), QWS_ID);
    }
    WinDismissDlg(hwnd, id);
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace
}  // namespace os2::pm

using namespace os2::pm;

namespace {
ULONG ShowMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG flStyle) {
  if (!CurrentQueue()) {
    RecordError(PMERR_INVALID_HMQ);
    return MBID_ERROR;
  }
  QFontMetrics metrics(QApplication::font());
  const LONG margin = 12;
  const LONG iconSize = 32;
  std::string text = CopyText(pszText);
  // Only a null caption becomes "Error"; an empty one stays empty.
  std::string caption = pszCaption ? std::string(pszCaption) : std::string("Error");
  LONG icon = IconOf(flStyle);
  // Lines of at most 60 characters, wrapped at blanks, and never wider than the screen.
  const LONG screenRoom = std::max<LONG>(ScreenWidth() - 4 * margin - (IconOf(flStyle) ? iconSize + margin : 0),
                                         metrics.averageCharWidth() * 16);
  // With characters averaging 7 pixels, an icon and a screen 1024 wide, the limits are 420 and
  // 1024 - 48 - 44 = 932, so 420 wins.
  LONG wrapWidth = std::min<LONG>(metrics.averageCharWidth() * 60, screenRoom);
  // The height of 10000 is only a generous limit: the width decides where lines break, and the
  // result is the space the text really takes.
  QRect bounds = metrics.boundingRect(QRect(0, 0, wrapWidth, 10000), Qt::TextWordWrap, ToQt(text));
  LONG textWidth = std::max(bounds.width(), metrics.averageCharWidth() * 16) + 4;
  // Empty text still gets the height of one line.
  LONG textHeight = std::max<LONG>(bounds.height(), metrics.height()) + 4;

  std::vector<ButtonSpec> buttons = ButtonsOf(flStyle);
  if (flStyle & MB_HELP) buttons.push_back({MBID_HELP, "Help"});
  LONG buttonHeight = metrics.height() + 12;
  LONG buttonWidth = 0;
  for (const ButtonSpec& button : buttons)
    buttonWidth = std::max<LONG>(buttonWidth, metrics.horizontalAdvance(QString::fromLatin1(button.text)) + 24);
  buttonWidth = std::max<LONG>(buttonWidth, 72);
  // Gaps of 8 lie only between buttons: two buttons of 72 take 2 * 72 + 8 = 152.
  LONG rowWidth = static_cast<LONG>(buttons.size()) * buttonWidth + (static_cast<LONG>(buttons.size()) - 1) * 8;

  LONG textLeft = margin + (icon ? iconSize + margin : 0);
  // The wider of the text and the button row decides. With an icon the text starts at 12 + 32 + 12
  // = 56, so text of 200 needs 268, while a row of 152 needs only 176.
  LONG width = std::max(textLeft + textWidth + margin, rowWidth + 2 * margin);
  LONG bodyHeight = std::max(textHeight, icon ? iconSize : 0);
  LONG height = margin + buttonHeight + margin + bodyHeight + margin;

  std::vector<KVRCONTROL> controls;
  // Kept in a variable of its own because the control entry gets its c_str(), which must stay
  // valid until the dialog has been created.
  std::string iconText = "#" + std::to_string(icon);
  if (icon)
    controls.push_back({WC_STATIC, kMessageIconId, iconText.c_str(), SS_SYSICON | WS_VISIBLE, margin,
                        height - margin - iconSize, iconSize, iconSize});
  controls.push_back({WC_STATIC, kMessageTextId, text.c_str(), SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE,
                      textLeft, height - margin - textHeight, textWidth, textHeight});
  // The index counts from the left and includes Help, which was appended last.
  ULONG defaultIndex = (flStyle & MB_DEFBUTTON3) ? 2 : (flStyle & MB_DEFBUTTON2) ? 1 : 0;
  LONG x = (width - rowWidth) / 2;
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    // WS_GROUP on the first button alone makes the whole row one group for the arrow keys.
    ULONG style = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | (index == 0 ? WS_GROUP : 0);
    if (index == defaultIndex) style |= BS_DEFAULT;
    controls.push_back({WC_BUTTON, buttons[index].id, buttons[index].text, style, x, margin, buttonWidth, buttonHeight});
    x += buttonWidth + 8;
  }
  KVRDLGTEMPLATE box{};
  box.id = 0;
  box.pszTitle = caption.c_str();
  box.flStyle = FS_DLGBORDER | FS_SCREENALIGN;
  box.flCreateFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
  // Centred on its owner's frame when that is on the screen, else on the screen;
  // kept within the screen.
  LONG centreX = ScreenWidth() / 2, centreY = ScreenHeight() / 2;
  if (WindowPtr ownerFrame = FrameOf(FindWindow(hwndOwner)); ownerFrame && IsVisibleInternal(ownerFrame)) {
    POINTL origin = WindowOriginOnScreen(ownerFrame);
    centreX = origin.x + ownerFrame->cx / 2;
    centreY = origin.y + ownerFrame->cy / 2;
  }
  // Room is left for the border and the title bar the desktop adds.
  const LONG border = 8, titleBar = 40;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires; a box too wide for the screen thus starts at the border. On a screen 1024 wide, a
  // box of 268 centred on 1000 would start at 866 and is moved back to 748.
  box.x = std::clamp<LONG>(centreX - width / 2, border, std::max<LONG>(border, ScreenWidth() - width - border));
  box.y = std::clamp<LONG>(centreY - height / 2, border,
                           std::max<LONG>(border, ScreenHeight() - height - titleBar));
  box.cx = width;
  box.cy = height;
  box.pControls = controls.data();
  box.cControls = static_cast<ULONG>(controls.size());
  HWND dialog = CreateDialogFromTemplate(hwndParent == NULLHANDLE ? HWND_DESKTOP : hwndParent, hwndOwner,
                                         MessageBoxProcedure, box, nullptr, true);
  if (!dialog) return MBID_ERROR;
  // The default button takes the focus, as in PM's boxes.
  for (HWND child : FindWindow(dialog)->children)
    if (WindowPtr record = FindWindow(child); record && IsDefaultPushButton(record))
      WinSetFocus(HWND_DESKTOP, child);
  // Must follow the loop above, since it copies the focus as it stands now into the frame's state.
  if (WindowPtr record = FindWindow(dialog))
    if (FrameState* state = record->As<FrameState>()) state->focusSave = WinQueryFocus(HWND_DESKTOP);
  ULONG result = WinProcessDlg(dialog);
  // WinDismissDlg only ends the modal loop and hides the dialog, so the window has to be destroyed
  // here.
  WinDestroyWindow(dialog);
  return result;
}
}  // namespace

ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG,
                             ULONG flStyle) {
  if (!CurrentQueue()) {
    RecordError(PMERR_INVALID_HMQ);
    return MBID_ERROR;
  }
  ULONG result = MBID_ERROR;
  // The lambda writes to result by reference, so this relies on RunOnMainThread returning only
  // after the lambda has run.
  RunOnMainThread([&] { result = ShowMessageBox(hwndParent, hwndOwner, pszText, pszCaption, flStyle); });
  return result;
}
