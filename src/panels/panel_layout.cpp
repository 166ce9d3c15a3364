// All sizes are pels, measured at run time as for the message boxes: texts in
// the font of their rows, icons from their controls, margins from the dialog
// units, the border from the frame itself.
#include "panels/panel_layout.h"

#include <algorithm>
#include <string>

#include "messages/layout_measures.h"
#include "resources/resource_ids.h"

namespace kelvor {
namespace {

// The last row is four lines high at most: its own line, a FAT32 volume's two
// lines and, over a drawn map, the legend.
constexpr LONG kMostLinesOfLastRow = 4;

LONG LineCount(const std::string& text) {
  return static_cast<LONG>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

void FitPanelToRows(HWND panel, HWND owner) {
  FrameMeasures measures;
  if (!MeasureFrame(panel, measures)) return;
  const RECTL& inside = measures.inside;
  const LONG borderX = measures.borderX, borderY = measures.borderY;
  const LONG margin = measures.margin, gap = measures.gap;

  // The rows: their widths and heights, up to the last one with a text.
  LONG rowHeights[kPanelRows] = {};
  LONG rowsWidth = 0;
  LONG lineHeight = 0;
  int lastRow = -1;
  for (USHORT row = 0; row < kPanelRows; ++row) {
    const HWND control = WinWindowFromID(panel, ID_PANEL_FIRST_ROW + row);
    const TextMeasure measure(control);
    lineHeight = std::max(lineHeight, measure.LineHeight());
    const std::string text = ItemText(panel, ID_PANEL_FIRST_ROW + row);
    LONG lines = 1;
    if (row + 1 == kPanelRows) lines = std::min(LineCount(text), kMostLinesOfLastRow);
    rowHeights[row] = lines * measure.LineHeight();
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      rowsWidth = std::max(rowsWidth, measure.Width(std::string_view(text).substr(start, end - start)));
      start = end + 1;
    }
    if (!text.empty()) lastRow = row;
  }
  LONG rowsHeight = 0;
  for (int row = 0; row <= lastRow; ++row) rowsHeight += rowHeights[row];

  // The foot: the program icon, the key line and the system icon; above it
  // the label of the whole-panel button.
  const ControlExtent icon = ControlSize(panel, ID_PANEL_PROGRAM_ICON);
  const ControlExtent systemIcon = ControlSize(panel, ID_PANEL_SYSTEM_ICON);
  const TextMeasure keyMeasure(WinWindowFromID(panel, ID_PANEL_KEY_LINE));
  const TextMeasure labelMeasure(WinWindowFromID(panel, ID_PANEL_WHOLE_BUTTON));
  const LONG keyWidth = keyMeasure.Width(ItemText(panel, ID_PANEL_KEY_LINE)) + 2 * gap;
  const LONG labelWidth = labelMeasure.Width(ItemText(panel, ID_PANEL_WHOLE_BUTTON)) + 2 * gap;
  const LONG iconSide = std::max(icon.cx, systemIcon.cx);
  const LONG footWidth = 2 * (iconSide + margin) + keyWidth;
  const LONG footHeight = std::max({icon.cy, systemIcon.cy, lineHeight});

  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const LONG width =
      std::min(std::max({rowsWidth, footWidth, labelWidth}) + 2 * margin, screenWidth - borderX);
  const LONG textPart = rowsHeight > 0 ? rowsHeight + gap : 0;
  const LONG height =
      std::min(margin + textPart + lineHeight + gap + footHeight + margin, screenHeight - borderY);

  const LONG left = inside.xLeft;
  const LONG bottom = inside.yBottom;
  LONG rowTop = bottom + height - margin;
  for (USHORT row = 0; row < kPanelRows; ++row) {
    const LONG rowHeight = row <= lastRow ? rowHeights[row] : 0;
    PlaceControl(panel, ID_PANEL_FIRST_ROW + row, left + margin, rowTop - rowHeight, width - 2 * margin,
                 rowHeight);
    rowTop -= rowHeight;
  }
  const LONG footBottom = bottom + margin;
  PlaceControl(panel, ID_PANEL_PROGRAM_ICON, left + margin, footBottom + (footHeight - icon.cy) / 2, icon.cx,
               icon.cy);
  PlaceControl(panel, ID_PANEL_SYSTEM_ICON, left + width - margin - systemIcon.cx,
               footBottom + (footHeight - systemIcon.cy) / 2, systemIcon.cx, systemIcon.cy);
  PlaceControl(panel, ID_PANEL_KEY_LINE, left + margin + iconSide + margin, footBottom + (footHeight - lineHeight) / 2,
               width - 2 * (margin + iconSide + margin), lineHeight);
  PlaceWholeButton(panel, ID_PANEL_WHOLE_BUTTON, left, bottom, width, height,
                   footBottom + footHeight + gap + lineHeight / 2);

  CentreOnOwner(panel, owner, width + borderX, height + borderY);
}

}  // namespace kelvor
