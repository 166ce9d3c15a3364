// WC_STATIC: texts (SS_TEXT with the DT_* alignment and word break), group
// boxes, icons (SS_ICON "#id", SS_SYSICON, SM_SETHANDLE) and rectangles.
// Like PM's, they let the mouse through to what lies below them. Texts are
// measured for them (MeasureControlText) in the font they show.
#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QThread>

#include <cmath>
#include <functional>
#include <utility>

#include "os2/pm/controls.h"
#include "os2/pm/dialogs.h"
#include "os2/pm/painting.h"
#include "os2/pm/pm_seams.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Backs each static control with a Qt widget chosen from the low four style bits: a group box, a
// label or a plain frame. CreateStaticWidget attaches the extension and the widget first, then
// StaticTextChanged turns the record's text into a title, a label text or an icon number. Icons go
// through StaticState: its pointer is what ShowPointer draws and SM_QUERYHANDLE returns. A system
// icon may instead wait in pendingSystemIcon until the label's first paint or a query of the
// handle, whichever comes first; a new text or handle replaces it.
struct StaticState : Extension {
  HPOINTER pointer = NULLHANDLE;
  // SS_SYSICON: the system icon shown once the control is first painted
  // (finding it in the desktop's icon theme takes a while, and a box that is
  // answered before it is painted never needs it).
  LONG pendingSystemIcon = 0;
};

// The label of an icon: until its first paint, an icon it is to show may wait.
class IconLabel : public QLabel {
 public:
  using QLabel::QLabel;
  bool Painted() const { return painted_; }
  std::function<void()> beforeFirstPaint;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!painted_) {
      // Set before the callback runs, and the callback is moved out of its member, so it runs once
      // at most. It runs ahead of QLabel's own painting, so the first paint already shows the
      // icon.
      painted_ = true;
      if (beforeFirstPaint) std::exchange(beforeFirstPaint, nullptr)();
    }
    QLabel::paintEvent(event);
  }

 private:
  bool painted_ = false;
};

// The kinds are numbers, not flags, so compare the masked value whole; the DT_* bits share the
// same style word.
ULONG StaticKind(const WindowPtr& window) { return window->style & 0x000F; }

// "#4196" -> 4196
ULONG ResourceNumber(const std::string& text) {
  // 0 means "no number", and callers then leave the icon as it is.
  if (text.size() < 2 || text[0] != '#') return 0;
  ULONG value = 0;
  // Stopping at 0x10000 keeps the value from overflowing on long digit strings: the largest value
  // multiplied is 65535, giving 655359 at most.
  for (std::size_t index = 1; index < text.size() && value < 0x10000; ++index) {
    if (text[index] < '0' || text[index] > '9') return 0;
    value = value * 10 + static_cast<ULONG>(text[index] - '0');
  }
  return value;
}

void ShowPointer(const WindowPtr& window) {
  auto* label = qobject_cast<QLabel*>(window->widget.data());
  auto* state = window->As<StaticState>();
  if (!label || !state) return;
  QPixmap pixmap = PointerPixmap(state->pointer);
  // In a dialog built at a smaller step of the display scale, icons shrink
  // with its font.
  const double factor = DialogUnitsOf(window->handle).perY / CurrentDialogUnits().perY;
  if (!pixmap.isNull() && factor > 0 && factor < 1) {
    // The size is reckoned in device-independent units and turned back into pixels for scaling.
    // With factor 0.75 and pixel ratio 2, a 64-pixel icon is 32 units, becomes 24, and is scaled
    // to 48 pixels.
    const QSize size = pixmap.deviceIndependentSize().toSize() * factor;
    QPixmap smaller = pixmap.scaled(size * pixmap.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The scaled pixmap must carry the ratio, or those 48 pixels would be shown as 48 units
    // instead of 24.
    smaller.setDevicePixelRatio(pixmap.devicePixelRatio());
    pixmap = smaller;
  }
  label->setPixmap(pixmap);
}

// The system icon a control waits for, shown now. Main thread.
void ShowPendingSystemIcon(const WindowPtr& window) {
  auto* state = window->As<StaticState>();
  if (!state || state->pendingSystemIcon == 0) return;
  // Cleared before the lookup, so a second call, from the paint or from a query, finds nothing
  // left to do.
  const LONG icon = std::exchange(state->pendingSystemIcon, 0);
  state->pointer = WinQuerySysPointer(HWND_DESKTOP, icon, FALSE);
  ShowPointer(window);
}

QString DisplayText(const WindowPtr& window) {
  std::string text = window->text;
  // With DT_MNEMONIC every tilde is dropped and no letter is marked: "~Name:" shows as "Name:".
  // Without it tildes are shown as they are.
  if (window->style & DT_MNEMONIC) {
    std::string plain;
    for (char c : text)
      if (c != '~') plain += c;
    text = plain;
  }
  return ToQt(text);
}

}  // namespace

bool MeasureControlText(HWND hwnd, const std::string& cp850, LONG& width, LONG& above, LONG& below) {
  // The widget's font is read directly, so this works on the application's thread alone. On every
  // false return the three results are left untouched.
  if (!QApplication::instance() || QThread::currentThread() != QApplication::instance()->thread()) return false;
  WindowPtr window = FindWindow(hwnd);
  if (!window || !window->widget) return false;
  const bool textControl = (window->Kind() == Builtin::Static && StaticKind(window) == SS_TEXT) ||
                           window->Kind() == Builtin::Button;
  if (!textControl) return false;
  // Rounded up from the exact metrics, as the control lays its lines out.
  const QFontMetricsF metrics(window->widget->font());
  width = static_cast<LONG>(std::ceil(metrics.horizontalAdvance(ToQt(cp850))));
  // Ascent and leading are added before rounding, so 11.3 and 0.5 give 12; a negative leading
  // counts as zero.
  above = static_cast<LONG>(std::ceil(metrics.ascent() + std::max<qreal>(0, metrics.leading())));
  below = static_cast<LONG>(std::ceil(metrics.descent()));
  return true;
}

void StaticTextChanged(const WindowPtr& window) {
  QWidget* widget = window->widget.data();
  if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setTitle(DisplayText(window));
    return;
  }
  auto* label = qobject_cast<QLabel*>(widget);
  if (!label) return;
  ULONG kind = StaticKind(window);
  auto* state = window->As<StaticState>();
  if (kind == SS_ICON || kind == SS_SYSICON) {
    ULONG number = ResourceNumber(window->text);
    auto* iconLabel = dynamic_cast<IconLabel*>(label);
    // Waiting makes sense only while a first paint is still to come; once painted, the label takes
    // the branch below and loads at once.
    if (number && state && kind == SS_SYSICON && iconLabel && !iconLabel->Painted()) {
      state->pointer = NULLHANDLE;
      state->pendingSystemIcon = static_cast<LONG>(number);
      // The callback keeps the handle rather than the record, so it does not prolong the record's
      // life and does nothing if the window is gone by then.
      const HWND hwnd = window->handle;
      iconLabel->beforeFirstPaint = [hwnd] {
        if (WindowPtr record = FindWindow(hwnd)) ShowPendingSystemIcon(record);
      };
    } else if (number && state) {
      // Drops an icon still waiting, which the first paint would otherwise put over this one.
      state->pendingSystemIcon = 0;
      state->pointer = kind == SS_ICON ? LoadPointerResource(number)
                                       : WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(number), FALSE);
      ShowPointer(window);
    }
    return;
  }
  if (kind == SS_TEXT) label->setText(DisplayText(window));
}

void CreateStaticWidget(const WindowPtr& window) {
  // Must exist before StaticTextChanged runs below, which stores icons in it.
  window->extension = std::make_unique<StaticState>();
  QWidget* parent = ParentWidgetFor(FindWindow(window->parent));
  ULONG kind = StaticKind(window);
  QWidget* widget = nullptr;
  if (kind == SS_GROUPBOX) {
    widget = new QGroupBox(parent);
  } else if (kind == SS_TEXT || kind == SS_ICON || kind == SS_SYSICON || kind == SS_BITMAP) {
    auto* label = kind == SS_SYSICON ? new IconLabel(parent) : new QLabel(parent);
    // Otherwise QLabel would guess the format and could render a text with tags in it as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    if (kind == SS_TEXT) {
      // When flags are combined, DT_RIGHT wins over DT_CENTER and DT_VCENTER over DT_BOTTOM. Top
      // is set explicitly because QLabel centres vertically by default.
      Qt::Alignment alignment = Qt::AlignLeft;
      if (window->style & DT_CENTER) alignment = Qt::AlignHCenter;
      if (window->style & DT_RIGHT) alignment = Qt::AlignRight;
      if (window->style & DT_VCENTER)
        alignment |= Qt::AlignVCenter;
      else if (window->style & DT_BOTTOM)
        alignment |= Qt::AlignBottom;
      else
        alignment |= Qt::AlignTop;
      label->setAlignment(alignment);
      label->setWordWrap((window->style & DT_WORDBREAK) != 0);
    } else {
      label->setAlignment(Qt::AlignCenter);
    }
    widget = label;
  } else {
    auto* frame = new QFrame(parent);
    bool filled = kind == SS_FGNDRECT || kind == SS_HALFTONERECT || kind == SS_BKGNDRECT;
    if (filled) {
      frame->setAutoFillBackground(true);
      QPalette palette = frame->palette();
      QColor colour = kind == SS_BKGNDRECT ? palette.color(QPalette::Window)
                      : kind == SS_FGNDRECT ? palette.color(QPalette::WindowText)
                                            : palette.color(QPalette::Mid);
      // The automatic background fill paints with the Window role, so the chosen colour has to be
      // put there.
      palette.setColor(QPalette::Window, colour);
      frame->setPalette(palette);
    } else {
      frame->setFrameShape(QFrame::Box);
    }
    widget = frame;
  }
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget->setFocusPolicy(Qt::NoFocus);
  AttachWidget(window, widget);
  // Comes after AttachWidget because it works on the window's widget.
  StaticTextChanged(window);
}

MRESULT EXPENTRY StaticProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WindowPtr window = FindWindow(hwnd);
  auto* state = window ? window->As<StaticState>() : nullptr;
  switch (msg) {
    case SM_SETHANDLE:
      if (state) {
        // A handle set by the program cancels a waiting system icon; the paint callback may still
        // run but then finds 0 and returns.
        state->pendingSystemIcon = 0;
        state->pointer = ParamLong(mp1);
        ShowPointer(window);
      }
      return ResultLong(TRUE);
    case SM_QUERYHANDLE:
      // The lookup is forced here so that the caller gets the real handle even before the first
      // paint. It also sets the label's pixmap, hence the main thread.
      if (state && state->pendingSystemIcon != 0) RunOnMainThread([&] { ShowPendingSystemIcon(window); });
      return ResultLong(state ? state->pointer : 0);
    case WM_PAINT: return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm
