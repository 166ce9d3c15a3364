// WinMessageBox on the desktop: sized to its text within the screen, wrapped
// at blanks, centred on its owner, transient for the owner's window, and with
// no minimise or maximise button.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <string>

#include "pm_test_support.h"
#include "program_support/screen_rect.h"
#include "test_resources.h"

namespace {

using harness::ScreenRect;

// Opens real message boxes without a user and checks how they are laid out. Each test makes an
// owner frame, clears the shared `seen`, installs RecordAndClose as the dialog handler and calls
// WinMessageBox, which comes back once the handler has closed the box. The box no longer exists by
// then, so the checks read only what the handler stored in `seen`.
struct Seen {
  RECTL box{};
  RECTL text{};
  QWindow* transientParent = nullptr;
  Qt::WindowFlags flags;
  QString shownText;
};
Seen seen;

struct OwnerFrame {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  OwnerFrame(LONG x, LONG y, LONG cx, LONG cy) {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "BOXOWNER", WinDefWindowProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "BOXOWNER", "Owner", 0, NULLHANDLE, 1, &client);
    WinSetWindowPos(frame, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  }
  // The handler is global to the layer, so it is taken out here, which also covers a test that an
  // ASSERT leaves early.
  ~OwnerFrame() {
    os2::pm::SetDialogHandler(nullptr);
    WinDestroyWindow(frame);
  }
};

void RecordAndClose(HWND dialog, ULONG) {
  seen.box = ScreenRect(dialog);
  seen.text = ScreenRect(WinWindowFromID(dialog, 100));
  QWidget* widget = os2::pm::BackingWidget(dialog);
  seen.flags = widget ? widget->windowFlags() : Qt::WindowFlags();
  // A widget has no window handle until its native window exists; null is stored then and the
  // test's ASSERT_NE reports it.
  seen.transientParent = widget && widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
  auto* label = qobject_cast<QLabel*>(os2::pm::BackingWidget(WinWindowFromID(dialog, 100)));
  seen.shownText = label ? label->text() : QString();
  // Posted, not sent: the box's own loop takes the command after this handler has returned, so the
  // dialog is not ended while it is still being measured.
  WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

TEST(MessageBoxLayout, ACentredTransientBoxWithOnlyAClose) {
  OwnerFrame owner(40, 60, 500, 300);
  seen = {};
  os2::pm::SetDialogHandler(RecordAndClose);
  WinMessageBox(HWND_DESKTOP, owner.frame, "Short text.", "KELVOR", 0, MB_OK | MB_INFORMATION);
  // Read back, since the frame may not lie exactly where it was asked to. At the requested place
  // the centre would be (40 + 540) / 2 = 290 across and (60 + 360) / 2 = 210 up.
  const RECTL frame = ScreenRect(owner.frame);
  const LONG ownerCentreX = (frame.xLeft + frame.xRight) / 2, ownerCentreY = (frame.yBottom + frame.yTop) / 2;
  EXPECT_NEAR((seen.box.xLeft + seen.box.xRight) / 2, ownerCentreX, 30);
  EXPECT_NEAR((seen.box.yBottom + seen.box.yTop) / 2, ownerCentreY, 30);
  ASSERT_NE(seen.transientParent, nullptr);
  EXPECT_EQ(seen.transientParent, os2::pm::BackingWidget(owner.frame)->windowHandle());
  EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
  // A short text gives a small box, not a fixed one.
  EXPECT_LT(seen.box.xRight - seen.box.xLeft, 300);
}

TEST(MessageBoxLayout, LongTextsWrapAtBlanksWithinTheScreen) {
  OwnerFrame owner(0, 0, 300, 200);
  seen = {};
  os2::pm::SetDialogHandler(RecordAndClose);
  std::string text;
  // Gives "sector0 " to "sector199 ", 1890 characters in all, with blanks as the only places to
  // wrap.
  for (int word = 0; word < 200; ++word) text += "sector" + std::to_string(word) + " ";
  WinMessageBox(HWND_DESKTOP, owner.frame, text.c_str(), "KELVOR", 0, MB_OK);
  const LONG screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  const LONG screenHeight = QGuiApplication::primaryScreen()->geometry().height();
  EXPECT_GE(seen.box.xLeft, 0);
  EXPECT_GE(seen.box.yBottom, 0);
  EXPECT_LE(seen.box.xRight, screenWidth);
  EXPECT_LE(seen.box.yTop - seen.box.yBottom, screenHeight);
  // Every line the label shows ends at a blank: the wrapped lines fit the
  // text rectangle, word by word.
  auto* dummy = new QLabel;
  // The box's own label is gone, so a new label supplies the font; the measurement holds as long
  // as the box uses the default label font.
  QFontMetrics metrics(dummy->font());
  delete dummy;
  const LONG textWidth = seen.text.xRight - seen.text.xLeft;
  // The height of 100000 sets no limit, so the result is the full height the text needs at this
  // width; a text rectangle lower than that would cut lines off.
  QRect wrapped = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, seen.shownText);
  EXPECT_LE(wrapped.width(), textWidth);
  EXPECT_LE(wrapped.height(), seen.text.yTop - seen.text.yBottom);
  // The longest word fits, so no word is broken.
  EXPECT_GT(textWidth, metrics.horizontalAdvance(QStringLiteral("sector199 ")));
}

}  // namespace
