// Box layout. All sizes are pels, measured at run time: text boxes from the
// presentation space of each text field, icon and button sizes from the
// controls the template made, margins from the dialog units, the border from
// the frame itself. So the box follows the desktop's fonts and screen.
#include "messages/box_layout.h"

#include <algorithm>

#include "resources/resource_ids.h"

namespace kelvor {
namespace {

// Lines are at most this many characters' width, so that a long text reads
// as a paragraph, not as one line across the screen.
constexpr LONG kLongestLineCharacters = 64;

struct Size {
  LONG cx = 0;
  LONG cy = 0;
};

// Measures texts in the presentation space of one window: a field's space
// measures in the font the field shows.
class TextMeasure {
 public:
  explicit TextMeasure(HWND window) : space_(window != NULLHANDLE ? WinGetPS(window) : NULLHANDLE) {
    POINTL box[TXTBOX_COUNT] = {};
    if (space_ && GpiQueryTextBox(space_, 1, "X", TXTBOX_COUNT, box))
      lineHeight_ = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
    if (lineHeight_ <= 0) lineHeight_ = 16;
  }
  ~TextMeasure() {
    if (space_) WinReleasePS(space_);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  LONG Width(std::string_view text) const {
    if (text.empty() || !space_) return 0;
    POINTL box[TXTBOX_COUNT] = {};
    if (!GpiQueryTextBox(space_, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box)) return 0;
    const LONG right = std::max(box[TXTBOX_TOPRIGHT].x, box[TXTBOX_BOTTOMRIGHT].x);
    return std::max(right, box[TXTBOX_CONCAT].x) - std::min(box[TXTBOX_TOPLEFT].x, box[TXTBOX_BOTTOMLEFT].x);
  }
  LONG LineHeight() const { return lineHeight_; }

 private:
  HPS space_;
  LONG lineHeight_ = 0;
};

std::string ItemText(HWND box, ULONG id) {
  char text[512] = {};
  WinQueryDlgItemText(box, id, sizeof text, text);
  return text;
}

// A box kind lacks the controls of the other kinds: those are not asked
// about, so that fitting a box leaves no window-system error behind.
Size ControlSize(HWND box, ULONG id) {
  const HWND control = WinWindowFromID(box, id);
  SWP swp{};
  if (control == NULLHANDLE || !WinQueryWindowPos(control, &swp)) return {};
  return {swp.cx, swp.cy};
}

void Place(HWND box, ULONG id, LONG x, LONG y, LONG cx, LONG cy) {
  const HWND control = WinWindowFromID(box, id);
  if (control == NULLHANDLE) return;
  WinSetWindowPos(control, NULLHANDLE, x, y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0), SWP_MOVE | SWP_SIZE);
}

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

// The centre of the owner on the screen, or of the screen when the owner is
// not shown.
POINTL OwnerCentre(HWND owner, LONG screenWidth, LONG screenHeight) {
  RECTL rect{};
  if (owner && owner != HWND_DESKTOP && WinIsWindowVisible(owner) && WinQueryWindowRect(owner, &rect)) {
    POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}};
    if (WinMapWindowPoints(owner, HWND_DESKTOP, corners, 2))
      return {(corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2};
  }
  return {screenWidth / 2, screenHeight / 2};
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
  SWP frame{};
  if (!WinQueryWindowPos(box, &frame)) return;
  // The inside of the frame, and what the border and the title bar take.
  RECTL inside = {0, 0, frame.cx, frame.cy};
  if (!WinCalcFrameRect(box, &inside, TRUE)) return;
  const LONG borderX = frame.cx - (inside.xRight - inside.xLeft);
  const LONG borderY = frame.cy - (inside.yTop - inside.yBottom);
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  POINTL spacing[1] = {{6, 4}};  // dialog units
  WinMapDlgPoints(box, spacing, 1, TRUE);
  const LONG margin = std::max<LONG>(spacing[0].x, 4);
  const LONG gap = std::max<LONG>(spacing[0].y, 2);

  const Size icon = ControlSize(box, ID_BOX_PROGRAM_ICON);
  const Size systemIcon = ControlSize(box, ID_BOX_SYSTEM_ICON);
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
  const Size yes = ControlSize(box, ID_BOX_YES);
  const Size no = ControlSize(box, ID_BOX_NO);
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
    // The button's label lies in the middle of the box, below the texts, and
    // the key line below the label.
    const LONG aboveLabel = textPart + gap;
    const LONG belowLabel = gap + lineHeight + margin;
    height = 2 * std::max(aboveLabel, belowLabel) + lineHeight;
  }
  height = std::min(height, screenHeight - borderY);

  // Inside coordinates: the controls lie in the frame, above and right of
  // its border.
  const LONG left = inside.xLeft;
  const LONG bottom = inside.yBottom;
  const LONG top = bottom + height;
  const LONG rowBottom = top - margin - topRow;
  Place(box, ID_BOX_PROGRAM_ICON, left + margin, rowBottom + (topRow - icon.cy) / 2, icon.cx, icon.cy);
  Place(box, ID_BOX_SYSTEM_ICON, left + width - margin - systemIcon.cx, rowBottom + (topRow - systemIcon.cy) / 2,
        systemIcon.cx, systemIcon.cy);
  Place(box, ID_BOX_UPPER_TEXT, left + margin + iconWidth + margin, rowBottom + (topRow - upper.height) / 2,
        width - 2 * (margin + iconWidth + margin), upper.height);
  Place(box, ID_BOX_LOWER_TEXT, left + margin, rowBottom - gap - lower.height, width - 2 * margin, lower.height);
  if (question) {
    const LONG x = left + (width - buttonRow) / 2;
    Place(box, ID_BOX_YES, x, bottom + margin, yes.cx, yes.cy);
    Place(box, ID_BOX_NO, x + yes.cx + 2 * margin, bottom + margin, no.cx, no.cy);
  } else {
    Place(box, ID_BOX_WHOLE_BUTTON, left, bottom, width, height);
    Place(box, ID_BOX_KEY_LINE, left + margin, bottom + margin, width - 2 * margin, lineHeight);
  }

  // The frame: centred on the owner, within the screen.
  const LONG frameWidth = width + borderX;
  const LONG frameHeight = height + borderY;
  const POINTL centre = OwnerCentre(owner, screenWidth, screenHeight);
  const LONG x = std::clamp<LONG>(centre.x - frameWidth / 2, 0, std::max<LONG>(0, screenWidth - frameWidth));
  const LONG y = std::clamp<LONG>(centre.y - frameHeight / 2, 0, std::max<LONG>(0, screenHeight - frameHeight));
  WinSetWindowPos(box, NULLHANDLE, x, y, frameWidth, frameHeight, SWP_MOVE | SWP_SIZE);
}

}  // namespace kelvor
