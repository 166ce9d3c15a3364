/*
 * Carries out a script's steps on the running program and turns what the program shows into plain
 * records. The free functions at the top read handles into class names, texts, ids and control
 * records; WindowHost builds its steps and descriptions on them. Commands, keys, characters,
 * clicks and button presses are posted, so they act only once the event loop gets to them, while
 * field texts, check boxes and list selections are done by the time ApplyStep returns. Screen
 * steps find their window through MainFrame and Client, whereas dialog steps work on the handle
 * the caller passes in. Between calls the host keeps just the found main frame and the wake timer.
 */
#include "os2/automation/window_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>

#include "os2/automation/reported_values.h"
#include "os2/dos/dos_seams.h"
#include "os2/gpi/gpi_seams.h"
#include "os2/internal/activity.h"
#include "os2/internal/layer_clock.h"
#include "os2/pm/pm_seams.h"
#include "os2/vio/vio_seams.h"

namespace os2::automation {
namespace {

// The public window classes as WinQueryClassName names them.
constexpr const char* kFrameClass = "#1";
constexpr const char* kButtonClass = "#3";
constexpr const char* kStaticClass = "#5";
constexpr const char* kEntryFieldClass = "#6";
constexpr const char* kListBoxClass = "#7";
constexpr const char* kComboBoxClass = "#2";
constexpr const char* kMleClass = "#10";
// Unlike the numbered public classes, this one is matched by a registered name.
constexpr const char* kStatusClass = "STATUS";

// Gathers the handles first and closes the enumeration before the caller touches a child, so
// callers may send messages or recurse while they walk the result. The list is a snapshot: it does
// not follow windows that come or go later. The order is that of the enumeration, which the
// index-based dialog steps depend on.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  HENUM enumeration = WinBeginEnumWindows(parent);
  if (enumeration == NULLHANDLE) return children;
  while (HWND child = WinGetNextWindow(enumeration)) children.push_back(child);
  WinEndEnumWindows(enumeration);
  return children;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  LONG length = WinQueryClassName(window, sizeof name, name);
  // At most 63 bytes are taken from the 64-byte buffer. A failed query gives an empty string,
  // which equals none of the class names above, so such a window is simply not matched.
  return length > 0 ? std::string(name, static_cast<std::size_t>(std::min<LONG>(length, sizeof name - 1))) : "";
}

std::string TextOf(HWND window) {
  LONG length = WinQueryWindowTextLength(window);
  if (length <= 0) return {};
  // One byte more than the text, because the query also writes a terminating zero. For "Hello" the
  // length is 5, the buffer 6 bytes, and the resize below brings the string back to 5, or to fewer
  // if the text got shorter between the two calls.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LONG got = WinQueryWindowText(window, length + 1, text.data());
  text.resize(static_cast<std::size_t>(std::max<LONG>(0, std::min(got, length))));
  return text;
}

ULONG StyleOf(HWND window) { return WinQueryWindowULong(window, QWL_STYLE); }
USHORT IdOf(HWND window) { return WinQueryWindowUShort(window, QWS_ID); }

std::optional<ULONG> NumberOf(const std::string& text) {
  // Nine digits are the limit so that the sum below cannot overflow: 999999999 still fits a 32-bit
  // ULONG, while ten digits might not. Signs, blanks and mixed text such as "12a" give no number
  // and are then treated as a button text.
  if (text.empty() || text.size() > 9) return std::nullopt;
  ULONG value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<ULONG>(c - '0');
  }
  return value;
}

// Button texts compare without their tilde and without regard to case.
std::string Plain(const std::string& text) {
  std::string plain;
  for (char c : text) {
    // "~Save" and "SAVE" both become "save". The cast to unsigned char is needed because
    // std::tolower is undefined for negative values, which code page characters above 0x7F would
    // be where char is signed.
    if (c != '~') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return plain;
}

enum class ButtonKind { Push, Check, Radio, Other };
ButtonKind KindOf(HWND button) {
  // The mask drops flag bits such as BS_DEFAULT; without it a default push button would equal none
  // of the cases and land in Other.
  switch (StyleOf(button) & BS_PRIMARYSTYLES) {
    case BS_PUSHBUTTON:
      return ButtonKind::Push;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return ButtonKind::Radio;
    default:
      return ButtonKind::Other;
  }
}

// Looks at direct children only and keeps their order, so that entry field 0 in a script is the
// first entry field enumerated.
std::vector<HWND> ControlsOfClass(HWND dialog, const char* className) {
  std::vector<HWND> found;
  for (HWND child : Children(dialog)) {
    if (ClassOf(child) == className) found.push_back(child);
  }
  return found;
}

// A button of one of the kinds, by id (a number) or by text.
HWND FindButton(HWND dialog, const std::string& target, bool (*wanted)(ButtonKind)) {
  std::vector<HWND> buttons;
  for (HWND button : ControlsOfClass(dialog, kButtonClass)) {
    if (wanted(KindOf(button))) buttons.push_back(button);
  }
  // A number is tried as an id before it is tried as a text: "7" picks the button with id 7 even
  // if an earlier button is labelled "7", and falls back to the label when no id fits. The id is
  // compared at full width, so 65543 does not wrap round to 7.
  if (std::optional<ULONG> id = NumberOf(target)) {
    for (HWND button : buttons) {
      if (IdOf(button) == *id) return button;
    }
  }
  for (HWND button : buttons) {
    if (Plain(TextOf(button)) == Plain(target)) return button;
  }
  return NULLHANDLE;
}

// Other counts as a push button, so that styles outside the three named groups can still be
// pressed. Together with the next function this covers each kind exactly once.
bool IsPush(ButtonKind kind) { return kind == ButtonKind::Push || kind == ButtonKind::Other; }
bool IsCheckOrRadio(ButtonKind kind) { return kind == ButtonKind::Check || kind == ButtonKind::Radio; }

// The buttons of a message box by their texts.
std::optional<ULONG> MessageBoxButtonId(const std::string& target) {
  static const std::pair<const char*, ULONG> kButtons[] = {
      {"ok", MBID_OK},       {"cancel", MBID_CANCEL}, {"abort", MBID_ABORT},
      {"retry", MBID_RETRY}, {"ignore", MBID_IGNORE}, {"yes", MBID_YES},
      {"no", MBID_NO},       {"help", MBID_HELP},     {"enter", MBID_ENTER},
  };
  std::string plain = Plain(target);
  for (const auto& [name, id] : kButtons) {
    if (plain == name) return id;
  }
  // Any other target must be a number, which is returned as it is, without a check that the box
  // has such a button.
  return NumberOf(target);
}

// Posts rather than sends, so the dialog handles the command from its own message loop and not
// nested inside the driver's call. The FALSE says that the command did not come from the pointer.
void PostPush(HWND dialog, ULONG id) {
  WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// Children with these ids belong to the frame itself and are kept out of the control descriptions.
bool IsFrameControl(USHORT id) {
  switch (id) {
    case FID_SYSMENU:
    case FID_TITLEBAR:
    case FID_MINMAX:
    case FID_MENU:
    case FID_VERTSCROLL:
    case FID_HORZSCROLL:
    case FID_CLIENT:
      return true;
    default:
      return false;
  }
}

std::vector<std::string> ListLines(HWND list) {
  std::vector<std::string> lines;
  LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  // The index travels in a signed 16-bit message parameter, hence the stop at 0x7FFF lines. A
  // negative count, as an error would give, yields an empty list.
  for (LONG index = 0; index < count && index < 0x7FFF; ++index) {
    LONG length = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(index), MPVOID));
    // The clamp turns an error result into an empty line instead of a huge allocation, and keeps
    // the buffer size within 0x7FFF so that it fits the 16-bit parameter of the next message. A
    // line of 4 characters gets 5 bytes, and the resize afterwards allows at most 4 again.
    std::string line(static_cast<std::size_t>(std::clamp<LONG>(length, 0, 0x7FFE)) + 1, '\0');
    LONG got = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, line.size()), MPFROMP(line.data())));
    line.resize(static_cast<std::size_t>(std::clamp<LONG>(got, 0, static_cast<LONG>(line.size()) - 1)));
    lines.push_back(std::move(line));
  }
  return lines;
}

// One control of a dialog block: its kind from its class and style.
ControlRecord DescribeControl(HWND control) {
  ControlRecord record;
  record.id = IdOf(control);
  record.disabled = (StyleOf(control) & WS_DISABLED) != 0;
  const std::string className = ClassOf(control);
  if (className == kButtonClass) {
    switch (KindOf(control)) {
      case ButtonKind::Check: record.kind = "check"; break;
      case ButtonKind::Radio: record.kind = "radio"; break;
      default: record.kind = "button"; break;
    }
    if (record.kind != "button") {
      // Any state but zero counts as checked, including the indeterminate state of a three-state
      // box.
      record.checked = LONGFROMMR(WinSendMsg(control, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
    }
  } else if (className == kStaticClass) {
    // The low four bits hold the type of the static; higher bits are flags such as DT_WORDBREAK,
    // which would spoil the comparison.
    switch (StyleOf(control) & 0x0F) {
      case SS_GROUPBOX: record.kind = "group"; break;
      case SS_ICON:
      case SS_SYSICON:
      case SS_BITMAP: record.kind = "icon"; break;
      default: record.kind = "static"; break;
    }
  } else if (className == kEntryFieldClass || className == kMleClass) {
    record.kind = "entry";
  } else if (className == kListBoxClass || className == kComboBoxClass) {
    record.kind = "list";
    record.lines = ListLines(control);
    // Only a list box is asked for its selection; for a combo box the field keeps the record's
    // initial value.
    if (className == kListBoxClass) {
      // The reply carries the index in its low 16 bits. Reading them as signed turns LIT_NONE
      // (0xFFFF) into -1 rather than 65535.
      record.selected = static_cast<SHORT>(
          SHORT1FROMMR(WinSendMsg(control, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    }
  } else {
    record.kind = "static";  // a class the block has no kind for: its text
  }
  if (record.kind != "list") record.text = TextOf(control);
  return record;
}

// Leaves out group boxes and icons, which share the static class but are not message text.
bool IsTextStatic(HWND window) {
  return ClassOf(window) == kStaticClass && (StyleOf(window) & 0x0F) == SS_TEXT;
}

// Implements the driver's host interface on real windows. The steps report failure in one of two
// ways: those without a result write to stderr through Complain and do nothing, while those
// returning bool fill in the problem text for the caller.
class WindowHost : public ScriptHost {
 public:
  void PostCommand(ULONG id) override {
    HWND frame = MainFrame();
    if (frame == NULLHANDLE) {
      Complain("cmd " + std::to_string(id) + ": the program has no main window\n");
      return;
    }
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }

  void PressKey(const KeyStroke& key) override {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = os2::pm::BackingWidget(WinQueryFocus(HWND_DESKTOP));
    if (target == nullptr) target = os2::pm::BackingWidget(Client());
    if (target == nullptr) {
      Complain("key: no window has the focus\n");
      return;
    }
    Qt::KeyboardModifiers modifiers;
    if (key.ctrl) modifiers |= Qt::ControlModifier;
    if (key.shift) modifiers |= Qt::ShiftModifier;
    if (key.alt) modifiers |= Qt::AltModifier;
    QString text = QString::fromUtf8(key.text.c_str());
    // Qt's event queue takes ownership of posted events and deletes them after delivery, so each
    // one must be its own heap object and must not be freed here.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key.qtKey, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key.qtKey, modifiers, text));
  }

  void TypeCharacter(unsigned char c) override {
    HWND target = WinQueryFocus(HWND_DESKTOP);
    if (target == NULLHANDLE) target = Client();
    if (target == NULLHANDLE) {
      Complain("type: no window has the focus\n");
      return;
    }
    // KC_CHAR marks only the character code as valid; the repeat count is 1, and the scan code and
    // virtual key stay 0.
    WinPostMsg(target, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT(c, 0));
  }

  bool Click(LONG row, LONG column, bool doubleClick, std::string& problem) override {
    HWND client = Client();
    QWidget* widget = os2::pm::BackingWidget(client);
    HVPS ps = os2::vio::PresentationSpaceOf(client);
    if (widget == nullptr || ps == NULLHANDLE) {
      problem = "the main window's client has no presentation space";
      return false;
    }
    SHORT cellHeight = 0, cellWidth = 0, originRow = 0, originColumn = 0;
    // The sizes must be positive before they are used, since a zero would put every click on the
    // same row or column of pixels.
    if (VioGetDeviceCellSize(&cellHeight, &cellWidth, ps) != 0 || cellHeight <= 0 || cellWidth <= 0 ||
        VioGetOrg(&originRow, &originColumn, ps) != 0) {
      problem = "the presentation space has no cell size";
      return false;
    }
    // Script cells count from the start of the presentation space, and the origin is its first
    // shown cell. With the origin at row 3, row 10 is shown as row 7.
    LONG shownRow = row - originRow, shownColumn = column - originColumn;
    if (shownRow < 0 || shownColumn < 0) {
      problem = "the cell is above or left of the shown part";
      return false;
    }
    // Half a cell is added to reach the middle, away from the borders where rounding could pick a
    // neighbour. With cells 8 wide and 16 high, shown column 5 and row 7 give the point (44, 120).
    QPointF local(shownColumn * cellWidth + cellWidth / 2, shownRow * cellHeight + cellHeight / 2);
    QPointF global = widget->mapToGlobal(local);
    auto post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
      QCoreApplication::postEvent(
          widget, new QMouseEvent(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    // Follows the order Qt uses for a real double click: press, release, double click, release.
    // The second press is thus replaced by the double-click event.
    if (doubleClick) {
      post(QEvent::MouseButtonDblClick, Qt::LeftButton);
      post(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return true;
  }

  void CaptureScreen(DumpState& state) override {
    // Windows shown since the last turn may not have been exposed yet: let Qt
    // deliver what it holds, then paint every window now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Has to come before the reads below, because the status text is taken from what was painted
    // and would otherwise be that of the previous paint.
    os2::pm::RepaintAllWindows();
    HWND frame = MainFrame();
    if (frame != NULLHANDLE) state.title = TextOf(frame);
    if (HWND status = FindByClass(frame, kStatusClass, 0)) state.status = os2::gpi::TextPaintedInto(status);
    // A program that has not reported a mode is shown as mode 0.
    state.mode = ReportedValue("mode").value_or(0);
    HVPS ps = os2::vio::PresentationSpaceOf(Client());
    // Without a presentation space the cursor and rows stay as the caller passed them, though
    // title, status and mode are already set.
    if (ps == NULLHANDLE) return;
    USHORT cursorRow = 0, cursorColumn = 0;
    if (VioGetCurPos(&cursorRow, &cursorColumn, ps) == 0) {
      state.cursorRow = cursorRow;
      state.cursorColumn = cursorColumn;
    }
    for (int row = 0; row < kDumpRows; ++row) {
      char cells[kDumpColumns];
      // Goes in as the room in the buffer and comes back as the count read, so it must be set
      // again for each row.
      USHORT length = kDumpColumns;
      // A row that cannot be read is added as an empty string, which keeps the position in the
      // list equal to the screen row.
      if (VioReadCharStr(cells, &length, static_cast<USHORT>(row), 0, ps) != 0) length = 0;
      state.rows.emplace_back(cells, std::min<USHORT>(length, kDumpColumns));
    }
  }

  std::vector<std::pair<ULONG, ULONG>> TakeBeeps() override {
    std::vector<std::pair<ULONG, ULONG>> beeps;
    // Taking the recorded beeps also empties their log, so a beep is handed out once and a second
    // call gives only newer ones.
    for (const os2::dos::RecordedBeep& beep : os2::dos::TakeRecordedBeeps()) {
      beeps.emplace_back(beep.frequency, beep.duration);
    }
    return beeps;
  }

  void RequestClose() override {
    HWND frame = MainFrame();
    if (frame != NULLHANDLE) {
      WinPostMsg(frame, WM_CLOSE, MPVOID, MPVOID);
    } else {
      // With no frame to close, the quit message goes straight to the calling thread's queue and
      // ends its message loop.
      WinPostQueueMsg(HMQ_CURRENT, WM_QUIT, MPVOID, MPVOID);
    }
  }

  void WakeAfter(ULONG milliseconds) override {
    if (QCoreApplication::instance() == nullptr) return;
    // The QPointer turns null by itself when the application object deletes the timer, so a stale
    // pointer is not used and a new timer is made if needed.
    if (timer_.isNull()) {
      // Owned by the application, so that it goes before the event loop does.
      timer_ = new QTimer(QCoreApplication::instance());
      timer_->setSingleShot(true);
      // Its only task is to wake the loop: an idle turn follows the timer event.
      QObject::connect(timer_.data(), &QTimer::timeout, [] {});
    }
    // Starting a running timer restarts it, so the latest call decides and at most one wake-up is
    // outstanding. The cap keeps the value within the int that Qt takes.
    timer_->start(static_cast<int>(std::min<ULONG>(milliseconds, 0x7FFFFFFF)));
  }

  std::uint64_t NowMilliseconds() override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(os2::clock::Now().time_since_epoch()).count());
  }

  void Print(const std::string& text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  void Complain(const std::string& text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }

  BoxRecord DescribeDialog(HWND dialog, ULONG templateId) override {
    BoxRecord box;
    box.templateId = templateId;
    std::vector<HWND> statics, wrapped;
    for (HWND child : Children(dialog)) {
      if (!IsTextStatic(child)) continue;
      statics.push_back(child);
      if (StyleOf(child) & DT_WORDBREAK) wrapped.push_back(child);
    }
    // One wrapped text is enough to drop the plain ones: with a plain label and a wrapped text, a
    // dialog other than a message box gets the wrapped text as upper and an empty lower.
    const std::vector<HWND>& texts = wrapped.empty() ? statics : wrapped;
    if (templateId == 0) {
      box.upper = TextOf(dialog);
      if (!texts.empty()) box.lower = TextOf(texts[0]);
    } else {
      if (texts.size() > 0) box.upper = TextOf(texts[0]);
      if (texts.size() > 1) box.lower = TextOf(texts[1]);
    }
    return box;
  }

  // Carries out one step of a response and returns true once it is done or posted. On false
  // nothing in the dialog was pressed or selected, and problem says what was not found or not
  // accepted. Field and line indexes count from zero.
  bool ApplyStep(HWND dialog, ULONG templateId, const ResponderStep& step, std::string& problem) override {
    switch (step.kind) {
      case ResponderStep::Kind::Field: {
        std::vector<HWND> fields = ControlsOfClass(dialog, kEntryFieldClass);
        if (step.index >= fields.size()) {
          problem = "the dialog has no entry field " + std::to_string(step.index);
          return false;
        }
        if (!WinSetWindowText(fields[step.index], step.target.c_str())) {
          problem = "entry field " + std::to_string(step.index) + " does not take the text";
          return false;
        }
        return true;
      }
      case ResponderStep::Kind::Check: {
        HWND button = FindButton(dialog, step.target, IsCheckOrRadio);
        if (button == NULLHANDLE) {
          problem = "the dialog has no check box or radio button \"" + step.target + "\"";
          return false;
        }
        bool checked = LONGFROMMR(WinSendMsg(button, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
        // A box that is already on is left alone, since a click would turn it off; repeating the
        // step is therefore harmless. A radio button is clicked even when it is set.
        if (KindOf(button) == ButtonKind::Radio || !checked) {
          WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
        }
        return true;
      }
      case ResponderStep::Kind::Select: {
        HWND list = NULLHANDLE;
        if (step.hasControlId) {
          list = WinWindowFromID(dialog, step.controlId);
          // An id that belongs to some other class is treated as missing, so that list messages do
          // not go to a control that would read them differently.
          if (list != NULLHANDLE && ClassOf(list) != kListBoxClass) list = NULLHANDLE;
        } else {
          std::vector<HWND> lists = ControlsOfClass(dialog, kListBoxClass);
          if (!lists.empty()) list = lists.front();
        }
        if (list == NULLHANDLE) {
          problem = step.hasControlId ? "the dialog has no list box " + std::to_string(step.controlId)
                                      : "the dialog has no list box";
          return false;
        }
        ULONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        // Checked here so the script gets an explanation; with 3 lines the valid indexes are 0 to
        // 2.
        if (step.index >= count) {
          problem = "the list box has no line " + std::to_string(step.index) + " (it has " +
                    std::to_string(count) + ")";
          return false;
        }
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(step.index), MPFROMSHORT(TRUE));
        return true;
      }
      case ResponderStep::Kind::Press: {
        if (HWND button = FindButton(dialog, step.target, IsPush)) {
          PostPush(dialog, IdOf(button));
          return true;
        }
        // Reached only when no child button fits, so a real button's own id wins over the table.
        if (templateId == 0) {
          if (std::optional<ULONG> id = MessageBoxButtonId(step.target)) {
            PostPush(dialog, *id);
            return true;
          }
        }
        problem = "the dialog has no push button \"" + step.target + "\"";
        return false;
      }
      case ResponderStep::Kind::Show:
      case ResponderStep::Kind::Wait:
        return true;  // the driver prints the block, or waits, itself
    }
    return false;
  }

  void Cancel(HWND dialog) override {
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  }

  // Gives the affirmative answer, preferring Yes to OK when both exist. For a message box the ids
  // are tried after the texts, which finds a Yes button with a different label. Unlike a press
  // step, it needs the child to exist and returns false otherwise.
  bool PressYes(HWND dialog, ULONG templateId) override {
    for (const char* text : {"Yes", "OK"}) {
      if (HWND button = FindButton(dialog, text, IsPush)) {
        PostPush(dialog, IdOf(button));
        return true;
      }
    }
    if (templateId == 0) {
      for (ULONG id : {MBID_YES, MBID_OK}) {
        if (WinWindowFromID(dialog, id) != NULLHANDLE) {
          PostPush(dialog, id);
          return true;
        }
      }
    }
    return false;
  }

  // Existence is tested first because the handle may outlive its window.
  bool IsOpen(HWND dialog) override {
    return WinIsWindow(NULLHANDLE, dialog) && WinIsWindowVisible(dialog);
  }

  std::string TitleOf(HWND dialog) override { return TextOf(dialog); }

  DialogBlock DescribeControls(HWND dialog, ULONG templateId) override {
    DialogBlock block;
    block.templateId = templateId;
    block.title = TextOf(dialog);
    for (HWND child : Children(dialog)) {
      if (IsFrameControl(IdOf(child))) continue;
      block.controls.push_back(DescribeControl(child));
    }
    return block;
  }

  std::optional<ControlRecord> DescribeControlOf(HWND dialog, ULONG, ULONG id) override {
    const HWND control = WinWindowFromID(dialog, id);
    // Frame controls are refused here too, so a lookup by id agrees with the list from
    // DescribeControls.
    if (control == NULLHANDLE || IsFrameControl(IdOf(control))) return std::nullopt;
    return DescribeControl(control);
  }

  bool MessagesPending() override {
    QMSG message = {};
    // PM_NOREMOVE leaves the message queued; removing it here would lose it for the program.
    return WinPeekMsg(NULLHANDLE, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) != FALSE;
  }

  ActivityState Activity() override {
    ActivityState activity;
    for (std::thread::id thread : os2::dos::RunningThreads()) {
      // A single running thread that is not blocked on its message queue clears the flag;
      // otherwise it keeps its initial value.
      if (!os2::pm::WaitsForMessage(thread)) activity.threadsWaiting = false;
    }
    const os2::gpi::PrintJobCounts jobs = os2::gpi::CountPrintJobs();
    activity.printJobsStarted = jobs.started;
    activity.printJobsEnded = jobs.ended;
    return activity;
  }

  bool OwnedByDesktop(HWND dialog) override {
    const HWND owner = WinQueryWindow(dialog, QW_OWNER);
    return owner == NULLHANDLE || owner == HWND_DESKTOP;
  }

  std::vector<std::pair<HWND, ULONG>> ModelessWindows() override {
    std::vector<std::pair<HWND, ULONG>> windows;
    for (HWND window : Children(HWND_DESKTOP)) {
      ULONG templateId = 0;
      bool modal = false;
      if (!os2::pm::QueryDialogFacts(window, templateId, modal)) continue;
      // A modal dialog is listed only if its owner is the desktop or nobody; one owned by another
      // window is left out.
      if (modal && !OwnedByDesktop(window)) continue;
      if (!WinIsWindowVisible(window)) continue;
      windows.emplace_back(window, templateId);
    }
    return windows;
  }

 private:
  // Returns the remembered frame while it still exists and searches the desktop again once it is
  // gone. A frame with a menu ends the search at once; the first one with only a client is held
  // back as second choice until the whole desktop has been looked through.
  HWND MainFrame() {
    if (mainFrame_ != NULLHANDLE && WinIsWindow(NULLHANDLE, mainFrame_)) return mainFrame_;
    mainFrame_ = NULLHANDLE;
    HWND withClient = NULLHANDLE;
    for (HWND window : Children(HWND_DESKTOP)) {
      if (ClassOf(window) != kFrameClass) continue;
      if (WinWindowFromID(window, FID_MENU) != NULLHANDLE) {
        mainFrame_ = window;
        return mainFrame_;
      }
      if (withClient == NULLHANDLE && WinWindowFromID(window, FID_CLIENT) != NULLHANDLE) withClient = window;
    }
    return withClient;  // not kept: a frame with a menu may still come
  }

  HWND Client() {
    HWND frame = MainFrame();
    return frame == NULLHANDLE ? NULLHANDLE : WinWindowFromID(frame, FID_CLIENT);
  }

  // The first window of the class below parent, depth first.
  static HWND FindByClass(HWND parent, const char* className, int depth) {
    // Nine levels are searched, depth 0 to 8. A null parent gives no result, which lets
    // CaptureScreen call this without a main window.
    if (parent == NULLHANDLE || depth > 8) return NULLHANDLE;
    for (HWND child : Children(parent)) {
      if (ClassOf(child) == className) return child;
      if (HWND below = FindByClass(child, className, depth + 1)) return below;
    }
    return NULLHANDLE;
  }

  // Holds only a frame found by its menu, or NULLHANDLE.
  HWND mainFrame_ = NULLHANDLE;
  QPointer<QTimer> timer_;
};

}  // namespace

std::unique_ptr<ScriptHost> MakeWindowHost() { return std::make_unique<WindowHost>(); }

}  // namespace os2::automation
