// The help and information panels take the size of their rows: the rows from
// the top, the whole-panel button's label right below the last row with a
// text, the key line right below the label; no empty band between them. The
// message boxes have no band either.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

#include "messages/message_reporter.h"
#include "panels/help_panels.h"
#include "program_support/program_harness.h"
#include "program_support/screen_rect.h"

namespace {

using namespace harness;

// Applied to the whole-panel or whole-box button, this is the height at which its label is drawn.
LONG Middle(const RECTL& rect) { return (rect.yBottom + rect.yTop) / 2; }

// Copied while the panel is open, in screen coordinates that grow upwards; a row further down has
// smaller numbers.
struct SeenPanel {
  RECTL panel{};
  RECTL wholeButton{};
  RECTL keyLine{};
  std::vector<RECTL> rows;
  std::vector<bool> rowFits;  // its text is no wider than its field
  // The largest font height among the rows, used as the unit for the gaps allowed between them.
  LONG lineHeight = 0;
};

SeenPanel Record(HWND panel) {
  SeenPanel seen;
  seen.panel = ScreenRect(panel);
  seen.wholeButton = ScreenRect(WinWindowFromID(panel, ID_PANEL_WHOLE_BUTTON));
  seen.keyLine = ScreenRect(WinWindowFromID(panel, ID_PANEL_KEY_LINE));
  // The fields are found by counting up from the first row's id, so the ids of the rows have to be
  // consecutive. Rows without a text are recorded too.
  for (USHORT row = 0; row < kPanelRows; ++row) {
    const HWND field = WinWindowFromID(panel, ID_PANEL_FIRST_ROW + row);
    seen.rows.push_back(ScreenRect(field));
    auto* label = qobject_cast<QLabel*>(os2::pm::BackingWidget(field));
    // Without a label the default font keeps the measuring possible, while rowFits becomes false
    // below.
    const QFontMetrics metrics(label ? label->font() : QFont());
    seen.lineHeight = std::max<LONG>(seen.lineHeight, metrics.height());
    seen.rowFits.push_back(label && metrics.horizontalAdvance(label->text()) <= label->width());
  }
  return seen;
}

class PanelLayout : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
  SeenPanel Show(const kelvor::PanelTexts& texts) {
    SeenPanel seen;
    dialogs().Clear();
    // Registered before ShowPanel, which waits until the panel is closed; the handler records
    // first and then closes it.
    dialogs().Expect(IDD_PANEL, [&](HWND panel) {
      seen = Record(panel);
      PressEscape(panel);
    });
    kelvor::ShowPanel(texts, 13126);
    EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_PANEL});
    return seen;
  }
};

// The label lies right below the last row, the key line right below the label.
void ExpectNoBand(const SeenPanel& seen, LONG lastRowBottom, const std::string& what) {
  // From top to bottom the order must be last row, label, key line, with at most two line heights
  // in each gap. With lines of 16, a last row ending at 120, the label at 104 and the key line's
  // top at 88 leave gaps of 16, within the 32 allowed. A panel that kept the height of its unused
  // rows would exceed the limit.
  const LONG label = Middle(seen.wholeButton);
  EXPECT_LT(label, lastRowBottom) << what;
  EXPECT_LE(lastRowBottom - label, 2 * seen.lineHeight) << what;
  EXPECT_GT(label, seen.keyLine.yTop) << what;
  EXPECT_LE(label - seen.keyLine.yTop, 2 * seen.lineHeight) << what;
  // The button still covers everything inside the panel, from the first row
  // to the key line.
  EXPECT_GE(seen.wholeButton.yTop, seen.rows[0].yTop) << what;
  EXPECT_LE(seen.wholeButton.yBottom, seen.keyLine.yBottom) << what;
  EXPECT_LE(seen.wholeButton.xLeft, seen.rows[0].xLeft) << what;
  EXPECT_GE(seen.wholeButton.xRight, seen.rows[0].xRight) << what;
}

TEST_F(PanelLayout, APanelTakesTheHeightOfItsRows) {
  kelvor::PanelTexts two;
  two.title = "Two rows";
  two.rows[0] = "The first row of a short panel.";
  two.rows[1] = "The second row.";
  kelvor::PanelTexts twelve;
  twelve.title = "Twelve rows";
  const std::string longRow = "A row that is a good deal longer than the others, as help texts are.";
  // Row 5 is longer than the others, so a width taken from the first row, or from a typical one,
  // would fail the rowFits check.
  for (int row = 0; row < 12; ++row) twelve.rows[row] = row == 5 ? longRow.c_str() : "A row of the help.";

  const SeenPanel small = Show(two);
  const SeenPanel large = Show(twelve);
  // The large panel has ten rows more. Eight lines are demanded, which leaves some play for rows
  // that are not exactly one font height.
  EXPECT_LT(Height(small.panel) + 8 * small.lineHeight, Height(large.panel));
  // Only rows with a text count: the last is index 1 here and index 11 for the large panel,
  // although a field was recorded for every row.
  ExpectNoBand(small, small.rows[1].yBottom, "two rows");
  ExpectNoBand(large, large.rows[11].yBottom, "twelve rows");
  for (int row = 0; row < 12; ++row) EXPECT_TRUE(large.rowFits[static_cast<std::size_t>(row)]) << row;
  // Rows follow each other from the top, a line each.
  for (int row = 1; row < 12; ++row)
    EXPECT_EQ(large.rows[static_cast<std::size_t>(row)].yTop,
              large.rows[static_cast<std::size_t>(row - 1)].yBottom);
}

TEST_F(PanelLayout, AnEmptyRowBetweenTextsKeepsItsLine) {
  kelvor::PanelTexts texts;
  // Nothing can be laid out without the topic's texts, so a failure ends the test here.
  ASSERT_TRUE(kelvor::TopicPanelTexts(static_cast<USHORT>(kelvor::HelpTopic::Support), texts));
  const SeenPanel seen = Show(texts);
  // Row 9 must be as high as row 8, and row 10 must start where row 9 ends. A layout that dropped
  // the row for having no text would fail here.
  EXPECT_EQ(Height(seen.rows[9]), Height(seen.rows[8]));
  EXPECT_EQ(seen.rows[10].yTop, seen.rows[9].yBottom);
  EXPECT_TRUE(seen.rowFits[10]);
  ExpectNoBand(seen, seen.rows[10].yBottom, "support");
}

TEST_F(PanelLayout, ThePanelLiesInsideTheScreen) {
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  kelvor::PanelTexts texts;
  // Thirteen long rows put both the width and the height to the test; index 12 is then the last
  // row with a text.
  for (int row = 0; row < 13; ++row)
    texts.rows[row] = "DRIVE C   Volume label = KELVOR_C   Clusters = 10208 (20905984 bytes)";
  const SeenPanel seen = Show(texts);
  EXPECT_GE(seen.panel.xLeft, 0);
  EXPECT_GE(seen.panel.yBottom, 0);
  EXPECT_LE(seen.panel.xRight, screenWidth);
  EXPECT_LE(seen.panel.yTop, screenHeight);
  ExpectNoBand(seen, seen.rows[12].yBottom, "thirteen rows");
}

TEST(BoxBand, TheLabelOfAWarningOrNoticeLiesRightAboveTheKeyLine) {
  // This test has no fixture, so it resets the editor itself.
  ResetEditor();
  // The braces give both values the type ULONG, which the list needs to have a single element
  // type.
  for (ULONG templateId : {ULONG{IDD_WARNING_BOX}, ULONG{IDD_NOTICE_BOX}}) {
    // Declared inside the loop, so each kind starts from zeros. If the handler never ran, label
    // and text would both be 0 and the first strict comparison would fail.
    RECTL lower{}, keyLine{}, button{};
    LONG lineHeight = 0;
    dialogs().Clear();
    dialogs().Expect(templateId, [&](HWND box) {
      lower = ScreenRect(WinWindowFromID(box, ID_BOX_LOWER_TEXT));
      keyLine = ScreenRect(WinWindowFromID(box, ID_BOX_KEY_LINE));
      button = ScreenRect(WinWindowFromID(box, ID_BOX_WHOLE_BUTTON));
      // The key line's own font gives the unit for the gaps, as the rows' font does for a panel.
      lineHeight = QFontMetrics(os2::pm::BackingWidget(WinWindowFromID(box, ID_BOX_KEY_LINE))->font()).height();
      PressEscape(box);
    });
    {
      ComposedMessage hold;
      SetMessageTitle("Title");
      SetMessageBody("A body of a few lines, long enough to be broken into more than one of them when shown.");
      if (templateId == IDD_WARNING_BOX)
        ShowWarning(HWND_DESKTOP, 4);
      else
        ShowNotice(HWND_DESKTOP, 4);
    }
    const LONG label = Middle(button);
    // The same order and the same limit of two lines as in a panel, with the lower text in place
    // of the last row.
    EXPECT_LT(label, lower.yBottom) << templateId;
    EXPECT_LE(lower.yBottom - label, 2 * lineHeight) << templateId;
    EXPECT_GT(label, keyLine.yTop) << templateId;
    EXPECT_LE(label - keyLine.yTop, 2 * lineHeight) << templateId;
  }
}

}  // namespace
