// Templates of the partition-table dialogs and of their help list.
#include <array>

#include "resources/dialog_templates.h"
#include "resources/gpt_ids.h"
#include "resources/partition_ids.h"

namespace kelvor {
namespace {

constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// The common base of the buttons; a button that is the default, starts disabled or asks for help
// adds its own bit to it.
constexpr ULONG kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kDialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

constexpr const char* kFieldLabels[10] = {"Boot Ind.",   "Start Head",   "Start Sector", "Start Cylinder",
                                          "System Ind",  "Stop Head",    "Stop Sector",  "Stop Cylinder",
                                          "First Sector", "Size in Sec"};
constexpr const char* kDiskButtons[4] = {"DISK ~0", "DISK ~1", "DISK ~2", "DISK ~3"};

// Rows from the top: the column titles, the "Disk #" row, the ten fields.
constexpr LONG kLabelX = 6;
constexpr LONG kLabelWidth = 62;
constexpr LONG kColumnX = 72;
// Two units more than a column's width, which is the gap between columns. The fourth column ends
// at 72 + 3 * 64 + 62 = 326, inside the least width of 336.
constexpr LONG kColumnStep = 64;
constexpr LONG kColumnWidth = 62;
constexpr LONG kTopRowY = 150;
constexpr LONG kRowStep = 10;
constexpr LONG kRowHeight = 8;
constexpr LONG kButtonY = 6;
constexpr LONG kButtonWidth = 44;
constexpr LONG kButtonStep = 47;
constexpr LONG kButtonHeight = 14;
constexpr LONG kNextWidth = 70;
constexpr LONG kGptWidth = 44;
// The free space after a disk button, 47 - 44 = 3, used again after the wider buttons so that the
// whole row is spaced evenly.
constexpr LONG kButtonGap = kButtonStep - kButtonWidth;
constexpr LONG kDialogWidth = 336;
constexpr LONG kDialogHeight = 170;

// Rows count downwards while y counts upwards: row 0 is at 150, row 1 at 140 and the last field,
// row 11, at 40, clear of the buttons, whose tops are at 20.
constexpr LONG RowY(unsigned row) { return kTopRowY - kRowStep * static_cast<LONG>(row); }

// The right end of the button row: the disk buttons, "~Next Partition" or
// "~GPT" when there is one, "~Cancel" and "~Help".
constexpr LONG ButtonRowEnd(bool withNext, bool withGpt) {
  // This sum repeats the steps that x takes in TableControls, so a button added there must be
  // added here too. With "~GPT" it is 6 + 188 + 47 + 47 + 44 = 332, with "~Next Partition" 358.
  return kLabelX + 4 * kButtonStep + (withNext ? kNextWidth + kButtonGap : 0) +
         (withGpt ? kGptWidth + kButtonGap : 0) + kButtonStep + kButtonWidth;
}
// Wide enough for the value columns and for the button row.
constexpr LONG DialogWidth(bool withNext, bool withGpt) {
  // The left margin is repeated on the right. The "~GPT" row needs 332 + 6 = 338 and the "~Next
  // Partition" row 364, so both exceed the 336 that the columns are given.
  return ButtonRowEnd(withNext, withGpt) + kLabelX > kDialogWidth ? ButtonRowEnd(withNext, withGpt) + kLabelX
                                                                  : kDialogWidth;
}

// The controls of a table dialog with `columns` value columns (titled by
// `titles`), "~Next Partition" when `withNext` and "~GPT" (disabled until a
// protective entry is shown) when `withGpt`.
template <unsigned columns, bool withNext, bool withGpt>
constexpr auto TableControls(const char* const (&titles)[columns]) {
  // Must equal the number of entries stored below, because the templates pass the array's size as
  // their control count: 66 for four columns with "~GPT", 42 for two columns with "~Next
  // Partition".
  constexpr unsigned count =
      1 + 10 + columns * (1 + kPartitionValueLines) + 4 + (withNext ? 1 : 0) + (withGpt ? 1 : 0) + 2;
  std::array<KVRCONTROL, count> controls = {};
  unsigned n = 0;
  controls[n++] = {WC_STATIC, ID_PARTITION_DISK_LABEL, "Disk #", kTextStyle, kLabelX, RowY(1), kLabelWidth,
                   kRowHeight};
  for (unsigned row = 0; row < 10; ++row) {
    // Two rows are skipped, the titles and the "Disk #" row, so that label 0 starts on row 2.
    controls[n++] = {WC_STATIC, static_cast<ULONG>(ID_PARTITION_FIELD_LABEL + row), kFieldLabels[row], kTextStyle,
                     kLabelX, RowY(row + 2), kLabelWidth, kRowHeight};
  }
  for (unsigned column = 0; column < columns; ++column) {
    const LONG x = kColumnX + kColumnStep * static_cast<LONG>(column);
    controls[n++] = {WC_STATIC, static_cast<ULONG>(ID_PARTITION_COLUMN_TITLE + column), titles[column], kTextStyle,
                     x, RowY(0), kColumnWidth, kRowHeight};
    for (unsigned line = 0; line < kPartitionValueLines; ++line) {
      controls[n++] = {WC_STATIC, PartitionValueId(column, line), "", kTextStyle, x, RowY(line + 1), kColumnWidth,
                       kRowHeight};
    }
  }
  // The left edge of the next button; each button placed moves it on, so an optional button pushes
  // "~Cancel" and "~Help" to the right.
  LONG x = kLabelX;
  for (unsigned disk = 0; disk < 4; ++disk, x += kButtonStep) {
    controls[n++] = {WC_BUTTON, static_cast<ULONG>(ID_PARTITION_DISK_BUTTON + disk), kDiskButtons[disk],
                     kButtonStyle | (disk == 0 ? ULONG{BS_DEFAULT} : ULONG{0}), x, kButtonY, kButtonWidth, kButtonHeight};
  }
  if (withNext) {
    controls[n++] = {WC_BUTTON, ID_PARTITION_NEXT, "~Next Partition", kButtonStyle, x, kButtonY, kNextWidth,
                     kButtonHeight};
    x += kNextWidth + kButtonGap;
  }
  if (withGpt) {
    controls[n++] = {WC_BUTTON, ID_PARTITION_GPT, "~GPT", kButtonStyle | WS_DISABLED, x, kButtonY, kGptWidth,
                     kButtonHeight};
    x += kGptWidth + kButtonGap;
  }
  controls[n++] = {WC_BUTTON, DID_CANCEL, "~Cancel", kButtonStyle, x, kButtonY, kButtonWidth, kButtonHeight};
  x += kButtonStep;
  // In Presentation Manager a BS_HELP button posts WM_HELP instead of WM_COMMAND.
  controls[n++] = {WC_BUTTON, ID_PARTITION_HELP, "~Help", kButtonStyle | BS_HELP, x, kButtonY, kButtonWidth,
                   kButtonHeight};
  return controls;
}

constexpr const char* kPartitionTitles[4] = {"Partition 1", "Partition 2", "Partition 3", "Partition 4"};
constexpr const char* kExtendedTitles[2] = {"Current", "Next"};

// The templates below keep pointers into these arrays, so they are objects of static lifetime and
// not temporaries. The column count must match the length of the title list.
const auto partitionTableControls = TableControls<4, false, true>(kPartitionTitles);
const auto extendedControls = TableControls<2, true, false>(kExtendedTitles);

// LS_NOADJUSTPOS keeps the list at the height given here instead of one fitted to whole lines.
const KVRCONTROL partitionHelpControls[] = {
    {WC_LISTBOX, ID_PARTITION_HELP_LIST, "", WS_VISIBLE | WS_TABSTOP | LS_NOADJUSTPOS, 6, 26, 248, 140},
    {WC_BUTTON, DID_OK, "~Ok", kButtonStyle | BS_DEFAULT, 106, 6, 48, 14},
};

}  // namespace

const KVRDLGTEMPLATE partitionTableTemplate = {
    IDD_PARTITION_TABLE,          "Master Boot Sector Informations", kDialogStyle, kDialogFrame, 20, 20,
    DialogWidth(false, true),           kDialogHeight,                     partitionTableControls.data(),
    partitionTableControls.size()};

const KVRDLGTEMPLATE extendedPartitionsTemplate = {
    IDD_EXTENDED_PARTITIONS,      "Extended partitions Informations", kDialogStyle, kDialogFrame, 20, 20,
    DialogWidth(true, false),            kDialogHeight,                      extendedControls.data(),
    extendedControls.size()};

const KVRDLGTEMPLATE partitionHelpTemplate = {
    IDD_PARTITION_HELP, "Partition Help", kDialogStyle, kDialogFrame, 40, 20, 260, 172, partitionHelpControls,
    KVR_COUNT(partitionHelpControls)};

}  // namespace kelvor
