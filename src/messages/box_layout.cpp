// Box layout. All sizes are pels, measured at run time: text boxes from the
// presentation space of each text field, icon and button sizes from the
// controls the template made, margins from the dialog units, the border from
// the frame itself. So the box follows the desktop's fonts and screen.
#include "messages/box_layout.h"

#include <algorithm>

#include "messages/layout_measures.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

// Lines are at most this many characters' width, so that a long text reads
// as a paragraph, not as one line across the screen.
constexpr LONG kLongestLineCharacters = 64;

// A text broken into lines: its widest line and its height.
struct TextBlock {
  LONG width = 0;
  LONG height = 0;
};

TextBlock Wrap(const std::string& text, LONG maxWidth, const TextMeasure& measure) {
  TextBlock block;
  const std::vector<std::string> lines =
      BreakAtBlanks(text, maxWidth, [&](std::string_view part) { return measure.Width(part); });
  for (const std::string& line : lines) block.width = std::max(block.width, measure.Width(line));
  block.height = static_cast<LONG>(lines.size()) * measure.LineHeight();
  return block;
}

}  // namespace

std::vector<std::string> BreakAtBlanks(std::string_view text, LONG maxWidth,
                                       const std::function<LONG(std::string_view)>& widthOf) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    bool lineHasWord = false;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      if (paragraph[at] == ' ') {
        ++at;
        continue;
      }
      std::size_t wordEnd = paragraph.find(' ', at);
      if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
      const std::string_view word = paragraph.substr(at, wordEnd - at);
      if (!lineHasWord) {
        line.assign(word);
        lineHasWord = true;
      } else {
        std::string longer = line + ' ';
        longer.append(word);
        if (widthOf(longer) <= maxWidth) {
          line = std::move(longer);
        } else {
          lines.push_back(std::move(line));
          line.assign(word);
        }
      }
      at = wordEnd;
    }
    lines.push_back(std::move(line));
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

void FitBoxToTexts(HWND box, HWND owner, bool question) {
  FrameMeasures measures;
  if (!MeasureFrame(box, measures)) return;
  const RECTL& inside = measures.inside;
  const LONG borderX = measures.borderX, borderY = measures.borderY;
  const LONG margin = measures.margin, gap = measures.gap;
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  const ControlExtent icon = ControlSize(box, ID_BOX_PROGRAM_ICON);
  const ControlExtent systemIcon = ControlSize(box, ID_BOX_SYSTEM_ICON);
  const LONG iconWidth = std::max(icon.cx, systemIcon.cx);
  const LONG iconHeight = std::max(icon.cy, systemIcon.cy);

  const TextMeasure upperMeasure(WinWindowFromID(box, ID_BOX_UPPER_TEXT));
  const TextMeasure lowerMeasure(WinWindowFromID(box, ID_BOX_LOWER_TEXT));
  const LONG lineHeight = std::max(upperMeasure.LineHeight(), lowerMeasure.LineHeight());

  // The widest a text may be: a paragraph's width, and never wider than the screen.
  const LONG screenRoom = screenWidth - borderX - 2 * margin;
  const LONG mostText = std::max<LONG>(
      std::min(lowerMeasure.Width(std::string(kLongestLineCharacters, 'x')), screenRoom), 8 * lineHeight);
  const LONG besideIcons = 2 * (iconWidth + margin);
  const TextBlock upper = Wrap(ItemText(box, ID_BOX_UPPER_TEXT), std::max(mostText - besideIcons, 4 * lineHeight),
                               upperMeasure);
  const TextBlock lower = Wrap(ItemText(box, ID_BOX_LOWER_TEXT), mostText, lowerMeasure);

  // The foot: the Yes and No buttons, or the key line under the whole-box
  // button's label.
  const ControlExtent yes = ControlSize(box, ID_BOX_YES);
  const ControlExtent no = ControlSize(box, ID_BOX_NO);
  const LONG buttonRow = yes.cx + 2 * margin + no.cx;
  LONG footWidth = 0;
  LONG labelWidth = 0;
  if (question) {
    footWidth = buttonRow;
  } else {
    const TextMeasure keyMeasure(WinWindowFromID(box, ID_BOX_KEY_LINE));
    footWidth = keyMeasure.Width(ItemText(box, ID_BOX_KEY_LINE)) + 2 * gap;
    const TextMeasure labelMeasure(WinWindowFromID(box, ID_BOX_WHOLE_BUTTON));
    labelWidth = labelMeasure.Width(ItemText(box, ID_BOX_WHOLE_BUTTON)) + 2 * gap;
  }

  const LONG contentWidth = std::max({besideIcons + upper.width, lower.width, footWidth, labelWidth});
  const LONG width = std::min(contentWidth + 2 * margin, screenWidth - borderX);
  const LONG topRow = std::max(iconHeight, upper.height);
  const LONG textPart = margin + topRow + (lower.height > 0 ? gap + lower.height : 0);
  LONG height = 0;
  if (question) {
    height = textPart + margin + std::max(yes.cy, no.cy) + margin;
  } else {
    // The button's label right below the texts, and the key line right below
    // the label.
    height = textPart + gap + lineHeight + gap + lineHeight + margin;
  }
  height = std::min(height, screenHeight - borderY);

  // Inside coordinates: the controls lie in the frame, above and right of
  // its border.
  const LONG left = inside.xLeft;
  const LONG bottom = inside.yBottom;
  const LONG top = bottom + height;
  const LONG rowBottom = top - margin - topRow;
  PlaceControl(box, ID_BOX_PROGRAM_ICON, left + margin, rowBottom + (topRow - icon.cy) / 2, icon.cx, icon.cy);
  PlaceControl(box, ID_BOX_SYSTEM_ICON, left + width - margin - systemIcon.cx, rowBottom + (topRow - systemIcon.cy) / 2,
        systemIcon.cx, systemIcon.cy);
  PlaceControl(box, ID_BOX_UPPER_TEXT, left + margin + iconWidth + margin, rowBottom + (topRow - upper.height) / 2,
        width - 2 * (margin + iconWidth + margin), upper.height);
  PlaceControl(box, ID_BOX_LOWER_TEXT, left + margin, rowBottom - gap - lower.height, width - 2 * margin, lower.height);
  if (question) {
    const LONG x = left + (width - buttonRow) / 2;
    PlaceControl(box, ID_BOX_YES, x, bottom + margin, yes.cx, yes.cy);
    PlaceControl(box, ID_BOX_NO, x + yes.cx + 2 * margin, bottom + margin, no.cx, no.cy);
  } else {
    const LONG keyLineBottom = bottom + margin;
    PlaceWholeButton(box, ID_BOX_WHOLE_BUTTON, left, bottom, width, height,
                     keyLineBottom + lineHeight + gap + lineHeight / 2);
    PlaceControl(box, ID_BOX_KEY_LINE, left + margin, keyLineBottom, width - 2 * margin, lineHeight);
  }

  CentreOnOwner(box, owner, width + borderX, height + borderY);
}

}  // namespace kelvor
