// The warning, notice and question boxes take the size of their texts, break
// them at blanks only, lie within the screen, centred on their owner, and
// belong to the visible main window. The texts are measured here as the
// layer's controls show them: with the font of the field's widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "messages/box_layout.h"
#include "messages/message_reporter.h"
#include "program_support/program_harness.h"
#include "program_support/screen_rect.h"

namespace {

using namespace harness;

// ---- breaking a text into lines ----

LONG OnePerCharacter(std::string_view text) { return static_cast<LONG>(text.size()); }

// With one unit per character a width counts characters: "one two" is 7 wide and just fits 7,
// while "three" must go to a new line. Runs of blanks fold into one and blanks at the ends are
// dropped, but every line feed counts, so "line end\n" ends with an empty line. Only the empty
// text gives no line at all.
TEST(BreakAtBlanks, BreaksAtBlanksAndLineFeedsOnly) {
  struct Case {
    const char* text;
    LONG width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 13, {"one two three"}},
      {"one two three", 3, {"one", "two", "three"}},  // "three" is wider, but whole
      {"first\nsecond line", 20, {"first", "second line"}},
      {"a\n\nb", 20, {"a", "", "b"}},
      {"  spaced   out  ", 20, {"spaced out"}},
      {"averyveryverylongword x", 5, {"averyveryverylongword", "x"}},
      {"line end\n", 20, {"line end", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(kelvor::BreakAtBlanks(c.text, c.width, OnePerCharacter), c.lines) << c.text;
}

TEST(BreakAtBlanks, NoLineIsWiderThanAllowedUnlessOneWordIs) {
  std::string text;
  // The words are a "w" with 0 to 8 "x" behind it, so the longest has 9 characters and fits even
  // the smallest width, 10. The exception for a single overlong word can't apply, and the limit
  // must hold for every line.
  for (int word = 0; word < 60; ++word) text += "w" + std::string(static_cast<std::size_t>(word % 9), 'x') + " ";
  for (LONG width : {10L, 17L, 40L}) {
    std::string joined;
    for (const std::string& line : kelvor::BreakAtBlanks(text, width, OnePerCharacter)) {
      EXPECT_LE(static_cast<LONG>(line.size()), width) << line;
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
      // Each word of the text is followed by one blank. A line break swallows that blank, so one
      // is put back per line; the result equals the text only if no word is lost, doubled or
      // moved.
      joined += line + " ";
    }
    EXPECT_EQ(joined, text);  // every word kept, in order
  }
}

// ---- the boxes as shown ----

// A text field as the user sees it: whether every line it wraps to fits.
struct FieldCheck {
  bool wordsFit = true;       // no word is wider than the field
  bool linesFit = true;       // the wrapped text is no taller than the field
  std::string text;
};

// Must be called while the box is open, since it reads the live label. Width and height are judged
// apart: a word too wide for the field can't be wrapped and would not show in the height alone.
FieldCheck CheckField(HWND box, ULONG id) {
  FieldCheck check;
  auto* label = qobject_cast<QLabel*>(os2::pm::BackingWidget(WinWindowFromID(box, id)));
  // Both flags start as true, so a missing field, or one that is not a label, has to clear them
  // here; otherwise the tests would pass without having measured anything.
  if (!label) {
    check.wordsFit = check.linesFit = false;
    return check;
  }
  const QFontMetrics metrics(label->font());
  const QString text = label->text();
  check.text = text.toStdString();
  const int width = label->width();
  for (const QString& line : text.split('\n'))
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
      if (metrics.horizontalAdvance(word) > width) check.wordsFit = false;
  // The rectangle is as wide as the field but far higher than any text here, so the height that
  // comes back is what the wrapped lines need, to be compared with what the label has.
  const QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
  if (!text.isEmpty() && wrapped.height() > label->height()) check.linesFit = false;
  return check;
}

// What a test needs from a box, copied while the box is open, because the box is gone by the time
// the checks run. Rectangles are in screen coordinates counted from the bottom left, so yTop is
// the larger number and "above" means greater.
struct SeenBox {
  RECTL box{};
  RECTL lower{};
  // The key line and the whole-box button stay all zero in a box that has no such control.
  RECTL keyLine{};
  RECTL wholeButton{};
  HWND owner = NULLHANDLE;
  FieldCheck upperField;
  FieldCheck lowerField;
  QWindow* transientParent = nullptr;
  Qt::WindowFlags flags;
};

// Runs in the dialog handler, before the key press that closes the box.
SeenBox Record(HWND box) {
  SeenBox seen;
  seen.box = ScreenRect(box);
  seen.lower = ScreenRect(WinWindowFromID(box, ID_BOX_LOWER_TEXT));
  if (WinWindowFromID(box, ID_BOX_KEY_LINE)) seen.keyLine = ScreenRect(WinWindowFromID(box, ID_BOX_KEY_LINE));
  if (WinWindowFromID(box, ID_BOX_WHOLE_BUTTON))
    seen.wholeButton = ScreenRect(WinWindowFromID(box, ID_BOX_WHOLE_BUTTON));
  seen.owner = WinQueryWindow(box, QW_OWNER);
  seen.upperField = CheckField(box, ID_BOX_UPPER_TEXT);
  seen.lowerField = CheckField(box, ID_BOX_LOWER_TEXT);
  if (QWidget* widget = os2::pm::BackingWidget(box)) {
    seen.flags = widget->windowFlags();
    // A widget has no window handle until its native window exists; the null then stands for "no
    // transient parent" and fails the test that asks for one.
    seen.transientParent = widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
  }
  return seen;
}

// The three kinds of box share one call signature, so each test can run the same steps over all of
// them and tell them apart by the template.
struct Kind {
  const char* name;
  ULONG (*show)(HWND, USHORT);
  ULONG templateId;
};
const Kind kinds[] = {
    {"warning", ShowWarning, IDD_WARNING_BOX},
    {"notice", ShowNotice, IDD_NOTICE_BOX},
    {"question", AskYesNo, IDD_QUESTION_BOX},
};

std::string LongText() {
  std::string text;
  // Each round adds 15 characters, as in "sector1000 and ", so the loop stops after 14 rounds with
  // 210. The text ends with a blank, which the field must keep as well.
  for (int word = 0; text.size() < 200; ++word) text += "sector" + std::to_string(1000 + word * 37) + " and ";
  return text;
}

class BoxLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    WinRegisterClass(ProgramWindow::hab, "BOXLAYOUTOWNER", WinDefWindowProc, 0, 0);
  }
  void TearDown() override {
    // Owners live until the test ends, also those made inside a loop; the test with three places
    // has up to nine at once.
    for (HWND frame : owners_) WinDestroyWindow(frame);
  }
  // Makes a frame of the given place and size and enters it in owners_ for TearDown to destroy. x
  // and y are the lower left corner, and may lie off the screen.
  HWND VisibleOwner(LONG x, LONG y, LONG cx, LONG cy) {
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "BOXLAYOUTOWNER", "Owner", 0, NULLHANDLE, 1,
                                    &client);
    WinSetWindowPos(frame, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    owners_.push_back(frame);
    return frame;
  }
  // Shows one box and returns what was recorded of it. The handler has to be registered first,
  // because kind.show returns only after the box is closed, and the handler is what closes it.
  SeenBox Show(const Kind& kind, HWND owner, const std::string& title, const std::string& body) {
    SeenBox seen;
    dialogs().Clear();
    dialogs().Expect(kind.templateId, [&](HWND box) {
      seen = Record(box);
      PressEscape(box);
    });
    {
      // Title, body and the call that shows them belong under one ComposedMessage, so that they
      // are used together as one message.
      ComposedMessage hold;
      SetMessageTitle(title.c_str());
      SetMessageBody(body.c_str());
      kind.show(owner, 4);
    }
    // Exactly one box, made from the expected template, must have appeared. Had the handler not
    // run, the record returned would be all defaults.
    EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>{kind.templateId}) << kind.name;
    return seen;
  }
  std::vector<HWND> owners_;
};

TEST_F(BoxLayout, AShortAndALongTextGiveBoxesOfDifferentSizes) {
  const HWND owner = VisibleOwner(40, 40, 600, 400);
  for (const Kind& kind : kinds) {
    // Both boxes get the same owner, so only their texts can make the sizes differ.
    const SeenBox small = Show(kind, owner, "Short", "A short text.");
    const SeenBox large = Show(kind, owner, "A longer title of the message", LongText());
    EXPECT_GT(Width(large.box), Width(small.box)) << kind.name;
    EXPECT_GT(Height(large.box), Height(small.box)) << kind.name;
    // The long text is more than one line: it is broken, not laid out across the screen.
    EXPECT_GT(Height(large.lower), Height(small.lower)) << kind.name;
    // A short text gives a small box, not the old fixed one.
    EXPECT_LT(Width(small.box), 330) << kind.name;
  }
}

TEST_F(BoxLayout, NoLineIsCutInsideAWord) {
  const HWND owner = VisibleOwner(40, 40, 600, 400);
  const std::string upper = "Title words that go on for some length so that they wrap between the icons";
  for (const Kind& kind : kinds) {
    // One body has no line feed and has to be wrapped; the other brings its own line feeds, with
    // an empty line among them that must get its height too.
    for (const std::string& body : {LongText(), std::string("Line one\nline two is a bit longer\n\nline four")}) {
      const SeenBox seen = Show(kind, owner, upper, body);
      // The field holds the body exactly as it was set, so the wrapping is done by the label and
      // no line feeds are put into the text.
      EXPECT_EQ(seen.lowerField.text, body) << kind.name;
      EXPECT_TRUE(seen.lowerField.wordsFit) << kind.name << ": " << body;
      EXPECT_TRUE(seen.lowerField.linesFit) << kind.name << ": " << body;
      EXPECT_TRUE(seen.upperField.wordsFit) << kind.name;
      EXPECT_TRUE(seen.upperField.linesFit) << kind.name;
    }
  }
}

TEST_F(BoxLayout, ALargerDialogFontStillFitsEveryLine) {
  const HWND owner = VisibleOwner(40, 40, 600, 400);
  const QFont before = QApplication::font();
  for (int points : {11, 13, 16, 20}) {
    QFont large = before;
    large.setPointSize(points);
    // The font is set before the box is created, so the layout has to measure with it. Sizes
    // worked out for the default font would cut the text at 20 points.
    QApplication::setFont(large);
    for (const Kind& kind : kinds) {
      for (const std::string& body : {LongText(), std::string("WIDE CAPITALS MMMM WWWW 0000 8888 MMMM WWWW")}) {
        const SeenBox seen = Show(kind, owner, "A title of some words", body);
        EXPECT_TRUE(seen.lowerField.wordsFit) << kind.name << " " << points << ": " << body;
        EXPECT_TRUE(seen.lowerField.linesFit) << kind.name << " " << points << ": " << body;
        EXPECT_TRUE(seen.upperField.linesFit) << kind.name << " " << points;
      }
    }
  }
  // The font belongs to the whole application and would carry over into later tests. EXPECT
  // failures don't leave the function, so this line is reached after them too.
  QApplication::setFont(before);
}

// The label has no rectangle of its own to measure, so the button's middle stands for it. With a
// button from 0 to 200 the middle is 100: the lower text must end above 100 and the key line must
// stay below it.
TEST_F(BoxLayout, TheWholeBoxButtonsLabelLiesBetweenTheTextsAndTheKeyLine) {
  const HWND owner = VisibleOwner(40, 40, 600, 400);
  for (const Kind& kind : kinds) {
    if (kind.templateId == IDD_QUESTION_BOX) continue;
    for (const std::string& body : {std::string("Short."), LongText()}) {
      const SeenBox seen = Show(kind, owner, "Title", body);
      // The button covers the inside of the box; its label is drawn in its middle.
      const LONG middle = (seen.wholeButton.yBottom + seen.wholeButton.yTop) / 2;
      EXPECT_GE(Width(seen.wholeButton), Width(seen.lower)) << kind.name;
      EXPECT_GT(seen.lower.yBottom, middle) << kind.name;
      EXPECT_LT(seen.keyLine.yTop, middle) << kind.name;
      EXPECT_GE(seen.keyLine.yBottom, seen.wholeButton.yBottom) << kind.name;
    }
  }
}

TEST_F(BoxLayout, ABoxIsCentredOnItsOwnerAndLiesInsideTheScreen) {
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  struct Place {
    LONG x, y, cx, cy;
    bool roomAround;  // the owner's centre is far enough from the screen's edges
  };
  // The second owner is asked for 120 from the right edge and is 400 wide, so its centre lies 80
  // beyond the screen; the third has its centre at -100, -50. A box merely centred on them would
  // leave the screen and has to be moved in.
  const Place places[] = {
      {100, 80, 500, 360, true},
      {screenWidth - 120, screenHeight - 90, 400, 300, false},  // mostly off the screen
      {-300, -200, 400, 300, false},
  };
  for (const Kind& kind : kinds) {
    for (const Place& place : places) {
      const HWND owner = VisibleOwner(place.x, place.y, place.cx, place.cy);
      for (const std::string& body : {std::string("Short."), LongText()}) {
        const SeenBox seen = Show(kind, owner, "Title", body);
        EXPECT_GE(seen.box.xLeft, 0) << kind.name;
        EXPECT_GE(seen.box.yBottom, 0) << kind.name;
        EXPECT_LE(seen.box.xRight, screenWidth) << kind.name;
        EXPECT_LE(seen.box.yTop, screenHeight) << kind.name;
        if (place.roomAround) {
          const RECTL frame = ScreenRect(owner);
          // Halving whole numbers drops a remainder on either side, hence the tolerance of 2. The
          // owner's rectangle is read back from the window, not taken from the table.
          EXPECT_NEAR((seen.box.xLeft + seen.box.xRight) / 2, (frame.xLeft + frame.xRight) / 2, 2) << kind.name;
          EXPECT_NEAR((seen.box.yBottom + seen.box.yTop) / 2, (frame.yBottom + frame.yTop) / 2, 2) << kind.name;
        }
      }
    }
  }
}

TEST_F(BoxLayout, AWordWiderThanTheScreenStillGivesABoxInsideIt) {
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const HWND owner = VisibleOwner(40, 40, 600, 400);
  for (const Kind& kind : kinds) {
    // Neither text has a blank, so nothing can be broken. Whether the word fits is not asked; the
    // box must stay within the screen's width and the field must still hold the whole text.
    const SeenBox seen = Show(kind, owner, std::string(200, 'T'), std::string(220, 'w'));
    EXPECT_GE(seen.box.xLeft, 0) << kind.name;
    EXPECT_LE(seen.box.xRight, screenWidth) << kind.name;
    EXPECT_EQ(seen.lowerField.text, std::string(220, 'w')) << kind.name;
  }
}

TEST_F(BoxLayout, ABoxBelongsToTheVisibleMainWindowWithOnlyAClose) {
  const HWND main = VisibleOwner(60, 60, 500, 300);
  editor.frameWindow = main;
  // Created after the main window and then hidden. A box asked for with this owner must go to
  // editor.frameWindow instead.
  const HWND hidden = VisibleOwner(200, 200, 100, 100);
  WinShowWindow(hidden, FALSE);
  for (const Kind& kind : kinds) {
    for (HWND owner : {main, hidden}) {
      const SeenBox seen = Show(kind, owner, "Title", "Text.");
      EXPECT_EQ(seen.owner, main) << kind.name;
      // Stops the test here, because a null on both sides would let the next comparison pass.
      ASSERT_NE(seen.transientParent, nullptr) << kind.name;
      EXPECT_EQ(seen.transientParent, os2::pm::BackingWidget(main)->windowHandle()) << kind.name;
      EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint) << kind.name;
      EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint) << kind.name;
      EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint) << kind.name;
    }
  }
}

TEST_F(BoxLayout, ClosingABoxAnswersAsEscapeDoes) {
  const HWND owner = VisibleOwner(40, 40, 600, 400);
  for (const Kind& kind : kinds) {
    dialogs().Clear();
    dialogs().Expect(kind.templateId, [](HWND box) { WinSendMsg(box, WM_CLOSE, nullptr, nullptr); });
    const ULONG result = kind.show(owner, 3);
    // Closing gives 0 for a question and 1 for a warning or notice. messageShown must be back at
    // 0, or the editor would go on as if a message were still open.
    EXPECT_EQ(result, kind.templateId == IDD_QUESTION_BOX ? 0u : 1u) << kind.name;
    EXPECT_EQ(editor.messageShown, 0u) << kind.name;
  }
}

}  // namespace
