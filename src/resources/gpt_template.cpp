// The template of the GPT view: the header's fields in two columns, four
// entries in two rows of two, the list of faults found, and the buttons.
#include <array>

#include "resources/dialog_templates.h"
#include "resources/gpt_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

// Indexed by field number, the same number that is added to the label and value ids, so a
// reordered label would stand beside another field's value. The first seven fill the left column,
// down to "First usable LBA".
constexpr const char* kHeaderLabels[kGptHeaderRows] = {
    "Signature",   "Revision",   "Header size", "Header CRC32",  "Current LBA", "Backup LBA",    "First usable LBA",
    "Last usable LBA", "Disk GUID", "Entries LBA", "Entries",   "Entry size",  "Entries CRC32", "Backup header"};
constexpr const char* kEntryLabels[kGptEntryLines] = {"",         "Type",     "Type GUID",   "Unique GUID", "First LBA",
                                                      "Last LBA", "Size in Sec", "Attributes", "Name"};

constexpr LONG kMargin = 6;
constexpr LONG kRowStep = 9;
constexpr LONG kRowHeight = 8;
// The header: two columns of seven fields.
constexpr unsigned kHeaderRowsPerColumn = kGptHeaderRows / 2;
constexpr LONG kHeaderLabelWidth = 72;
constexpr LONG kHeaderValueWidth = 196;
// 72 + 196 + 8 = 276 units from one column to the next.
constexpr LONG kHeaderColumnStep = kHeaderLabelWidth + kHeaderValueWidth + 8;
// The entries: two blocks a row.
constexpr LONG kEntryLabelWidth = 56;
constexpr LONG kEntryValueWidth = 206;
constexpr LONG kEntryBlockStep = kEntryLabelWidth + kEntryValueWidth + 8;
// Nine lines of 9 units and a gap of 4 make 85.
constexpr LONG kEntryBlockHeight = kGptEntryLines * kRowStep + 4;
// Rows from the bottom.
constexpr LONG kButtonY = 6;
constexpr LONG kButtonWidth = 52;
constexpr LONG kButtonHeight = 14;
// From here up each band is placed on the one below: findings at 24, entries at 68, the page line
// at 238, the header at 253. A changed height moves everything above it and the dialog's own
// height, 320.
constexpr LONG kFindingsY = kButtonY + kButtonHeight + 4;
constexpr LONG kFindingsHeight = 40;
constexpr LONG kEntriesBottom = kFindingsY + kFindingsHeight + 4;
constexpr LONG kPageY = kEntriesBottom + 2 * kEntryBlockHeight;
constexpr LONG kHeaderBottom = kPageY + kRowStep + 6;
constexpr LONG kEntriesWidth = kEntryBlockStep + kEntryLabelWidth + kEntryValueWidth;
constexpr LONG kHeaderWidth = kHeaderColumnStep + kHeaderLabelWidth + kHeaderValueWidth;
// The wider band sets the width: the header needs 276 + 268 = 544, the entries 270 + 262 = 532, so
// the dialog is 556 wide with its margins.
constexpr LONG kDialogWidth = 2 * kMargin + (kEntriesWidth > kHeaderWidth ? kEntriesWidth : kHeaderWidth);
constexpr LONG kDialogHeight = kHeaderBottom + kHeaderRowsPerColumn * kRowStep + 4;

// Row 0 is the top one although y grows upwards: it lies at 253 + 6 x 9 = 307, row 6 at 253. A row
// above 6 would wrap the unsigned subtraction, so callers pass the row within its column.
constexpr LONG HeaderRowY(unsigned row) { return kHeaderBottom + static_cast<LONG>(kHeaderRowsPerColumn - 1 - row) * kRowStep; }

constexpr LONG EntryLineY(unsigned slot, unsigned line) {
  const LONG blockTop = kEntriesBottom + (slot < 2 ? 2 : 1) * kEntryBlockHeight;
  return blockTop - static_cast<LONG>(line + 1) * kRowStep;
}

// Even slots stand at x 6, odd ones at 276.
constexpr LONG EntryX(unsigned slot) { return kMargin + static_cast<LONG>(slot % 2) * kEntryBlockStep; }

auto GptControls() {
  // 28 header controls, the page line, 17 for each of four entries, the list and three buttons:
  // 101. The count must match the n++ steps below, since the array index is not checked and a
  // surplus place would stay a zeroed control.
  constexpr unsigned count = 2 * kGptHeaderRows + 1 + kGptEntriesShown * (2 * kGptEntryLines - 1) + 1 + 3;
  std::array<KVRCONTROL, count> controls = {};
  unsigned n = 0;
  for (unsigned field = 0; field < kGptHeaderRows; ++field) {
    // Field 7 gives column 1 and row 0, the top of the right column.
    const unsigned column = field / kHeaderRowsPerColumn;
    const LONG x = kMargin + static_cast<LONG>(column) * kHeaderColumnStep;
    const LONG y = HeaderRowY(field % kHeaderRowsPerColumn);
    controls[n++] = {WC_STATIC, static_cast<ULONG>(ID_GPT_HEADER_LABEL + field), kHeaderLabels[field], kTextStyle, x,
                     y, kHeaderLabelWidth, kRowHeight};
    controls[n++] = {WC_STATIC, static_cast<ULONG>(ID_GPT_HEADER_VALUE + field), "", kTextStyle,
                     x + kHeaderLabelWidth, y, kHeaderValueWidth, kRowHeight};
  }
  controls[n++] = {WC_STATIC, ID_GPT_PAGE, "", kTextStyle, kMargin, kPageY, kDialogWidth - 2 * kMargin, kRowHeight};
  for (unsigned slot = 0; slot < kGptEntriesShown; ++slot) {
    const LONG x = EntryX(slot);
    controls[n++] = {WC_STATIC, GptEntryValueId(slot, 0), "", kTextStyle, x, EntryLineY(slot, 0),
                     kEntryLabelWidth + kEntryValueWidth, kRowHeight};
    for (unsigned line = 1; line < kGptEntryLines; ++line) {
      const LONG y = EntryLineY(slot, line);
      controls[n++] = {WC_STATIC, GptEntryLabelId(slot, line), kEntryLabels[line], kTextStyle, x, y,
                       kEntryLabelWidth, kRowHeight};
      controls[n++] = {WC_STATIC, GptEntryValueId(slot, line), "", kTextStyle, x + kEntryLabelWidth, y,
                       kEntryValueWidth, kRowHeight};
    }
  }
  // LS_NOADJUSTPOS keeps the height at exactly 40 instead of letting the list box shrink to whole
  // lines, so the layout above still fits.
  controls[n++] = {WC_LISTBOX, ID_GPT_FINDINGS, "", WS_VISIBLE | WS_TABSTOP | LS_NOADJUSTPOS, kMargin, kFindingsY,
                   kDialogWidth - 2 * kMargin, kFindingsHeight};
  LONG x = kMargin;
  controls[n++] = {WC_BUTTON, ID_GPT_NEXT, "~Next", kButtonStyle | BS_DEFAULT, x, kButtonY, kButtonWidth,
                   kButtonHeight};
  x += kButtonWidth + 3;
  controls[n++] = {WC_BUTTON, ID_GPT_PREVIOUS, "~Previous", kButtonStyle, x, kButtonY, kButtonWidth, kButtonHeight};
  x += kButtonWidth + 3;
  controls[n++] = {WC_BUTTON, DID_CANCEL, "~Cancel", kButtonStyle, x, kButtonY, kButtonWidth, kButtonHeight};
  return controls;
}

// Kept at namespace scope because the template below stores a pointer into it rather than a copy.
const auto gptControls = GptControls();

}  // namespace

const KVRDLGTEMPLATE gptViewTemplate = {
    IDD_GPT_VIEW, "GUID Partition Table", kDialogStyle, kDialogFrame, 10, 10, kDialogWidth, kDialogHeight,
    gptControls.data(), gptControls.size()};

}  // namespace kelvor
